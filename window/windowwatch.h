// Copyright (c) 2026 The Tessra developers
// SPDX-License-Identifier: MIT
#pragma once

#include "web/livestate.h"
#include "web/webserver.h"

#include <QHostAddress>
#include <QObject>

class SessionRecorder;
class QWidget;

// The live view for other devices as the window runs it: what it shows
// follows the journal's readings and tests, the server runs when the
// settings say so, and the options dialog switches it.
class WindowWatch : public QObject
{
    Q_OBJECT

public:
    static constexpr quint16 defaultPort = 8765;

    struct Settings
    {
        bool enabled = false;
        // 127.0.0.1 unless the user chose an address of the local network.
        QHostAddress address = QHostAddress(QHostAddress::LocalHost);
        quint16 port = defaultPort;
        bool keepToken = false;
    };

    explicit WindowWatch(SessionRecorder &recorder, QObject *parent = nullptr);

    LiveState &state() { return m_state; }
    const WebServer &server() const { return m_server; }
    static Settings loadSettings();

    // Serves as `settings` say, keeping them in "options.ini". False, with
    // the server's errorString(), when it cannot serve.
    bool apply(const Settings &settings);
    // Serves when the settings say so; a failure is reported once the
    // window is up.
    void startFromSettings();
    void showOptions(QWidget *parent);

signals:
    void failed(const QString &reason);

private:
    QByteArray tokenFor(const Settings &settings) const;

    LiveState m_state;
    WebServer m_server;
};
