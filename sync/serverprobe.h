// Copyright (c) 2026 The Tessra developers
// SPDX-License-Identifier: MIT
#pragma once

#include "sync/serverproblem.h"
#include "sync/syncsettings.h"

#include <QMetaType>
#include <QObject>
#include <QString>

// Tries the team server's settings as a sync would use them, on a thread of
// its own, and tells what it found: what kept it from the server, in the
// user's words, or what the server keeps.
class ServerProbe : public QObject
{
    Q_OBJECT

public:
    struct Result
    {
        ServerProblem::Kind problem = ServerProblem::Kind::Other;
        // The user's words; `detail`, what libpq or the server said.
        QString message;
        QString detail;
        // What the server keeps; -1 when it could not be counted.
        qint64 readings = -1;
        qint64 sessions = -1;

        bool ok() const { return problem == ServerProblem::Kind::None; }
    };

    explicit ServerProbe(QObject *parent = nullptr);

    // False while a probe runs. The probe left running when this object
    // goes finishes on its own and tells no one.
    bool start(const SyncSettings &settings);
    bool isRunning() const { return m_running; }

    // On the calling thread; no longer than the connection's time-outs.
    static Result probe(const SyncSettings &settings);
    // How long a statement of the probe may take on the server.
    static constexpr int answerSeconds = 15;

signals:
    void finished(const ServerProbe::Result &result);

private:
    bool m_running = false;
};

Q_DECLARE_METATYPE(ServerProbe::Result)
