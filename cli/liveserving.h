// Copyright (c) 2026 The Tessra developers
// SPDX-License-Identifier: MIT
#pragma once

#include "insulation/testsegmenter.h"
#include "web/livestate.h"
#include "web/webserver.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QSharedPointer>
#include <QString>

class DMMData;

// The live view of a logged run: the readings cut into tests as the window
// cuts them, served to browsers for as long as the run lasts.
class LiveServing
{
    Q_DECLARE_TR_FUNCTIONS(LiveServing)

public:
    LiveServing();

    // "[ADDRESS:]PORT", the address an IPv4 one (127.0.0.1 when left out).
    static bool parse(const QString &addressAndPort, QHostAddress *address, quint16 *port);

    // False, with errorString(), when the address cannot be served on.
    bool start(const QString &addressAndPort);
    QString errorString() const { return m_server.errorString(); }
    QString url() const { return m_server.url(); }

    void take(const QSharedPointer<DMMData> &record);
    // The meter is gone: the page says so, and the running test ends.
    void meterGone();

private:
    LiveState m_state;
    WebServer m_server;
    TestSegmenter m_segmenter;
    qint64 m_seq = 0;
};
