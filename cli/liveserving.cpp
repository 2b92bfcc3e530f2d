// Copyright (c) 2026 The Tessra developers
// SPDX-License-Identifier: MIT
#include "cli/liveserving.h"

#include "web/accesstoken.h"

LiveServing::LiveServing()
{
    QObject::connect(&m_segmenter, &TestSegmenter::testStarted, &m_state, &LiveState::followTest);
    QObject::connect(&m_segmenter, &TestSegmenter::testUpdated, &m_state, &LiveState::followTest);
    QObject::connect(&m_segmenter, &TestSegmenter::testFinished, &m_state, &LiveState::keepTest);
    QObject::connect(&m_state, &LiveState::changed, &m_server, &WebServer::publish);
    m_server.publish(m_state.stateJson(), m_state.testsJson());
}

bool LiveServing::parse(const QString &addressAndPort, QHostAddress *address, quint16 *port)
{
    const int colon = addressAndPort.lastIndexOf(QLatin1Char(':'));
    const QString host = colon < 0 ? QStringLiteral("127.0.0.1") : addressAndPort.left(colon);
    bool isNumber = false;
    const uint number = addressAndPort.mid(colon + 1).toUInt(&isNumber);
    const QHostAddress parsed(host);
    if (!isNumber || number > 65535 || parsed.protocol() != QAbstractSocket::IPv4Protocol)
        return false;
    *address = parsed;
    *port = static_cast<quint16>(number);
    return true;
}

bool LiveServing::start(const QString &addressAndPort)
{
    QHostAddress address;
    quint16 port = 0;
    if (!parse(addressAndPort, &address, &port))
        return m_server.start(QHostAddress(), 0, QByteArray());
    return m_server.start(address, port, AccessToken::generate());
}

void LiveServing::take(const QSharedPointer<DMMData> &record)
{
    if (!record)
        return;
    m_state.showReading(record);
    m_segmenter.addLive(record, ++m_seq);
}

void LiveServing::meterGone()
{
    m_segmenter.finish();
    m_state.setMeterOpen(false);
}
