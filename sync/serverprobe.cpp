// Copyright (c) 2026 The Tessra developers
// SPDX-License-Identifier: MIT
#include "sync/serverprobe.h"

#include "sync/serverconnection.h"
#include "sync/serverschema.h"

#include <QDebug>
#include <QSqlQuery>
#include <QThread>
#include <QVariant>

#include <memory>

namespace {
// Counting the readings may take a while on a large server: past the
// statement's time-out the probe still says it connected.
void count(const QSqlDatabase &database, ServerProbe::Result &result)
{
    QSqlQuery query(database);
    if (query.exec(QStringLiteral("SELECT (SELECT count(*) FROM sessions), (SELECT count(*) FROM readings)"))
        && query.next()) {
        result.sessions = query.value(0).toLongLong();
        result.readings = query.value(1).toLongLong();
    }
}

ServerProbe::Result failed(const ServerConnection &connection)
{
    ServerProbe::Result result;
    result.problem = connection.problem();
    result.message = connection.errorString().section(QLatin1Char('\n'), 0, 0);
    result.detail = connection.errorString().section(QLatin1Char('\n'), 1).trimmed();
    return result;
}
} // namespace

ServerProbe::ServerProbe(QObject *parent)
    : QObject(parent)
{
    qRegisterMetaType<ServerProbe::Result>();
}

ServerProbe::Result ServerProbe::probe(const SyncSettings &settings)
{
    SyncSettings bounded = settings;
    bounded.answerSeconds = answerSeconds;
    ServerConnection connection(bounded);
    if (!connection.open())
        return failed(connection);
    Result result;
    if (!ServerSchema::mayAdd(connection.database())) {
        result.problem = ServerProblem::Kind::NoRights;
        result.message = ServerProblem::explain(result.problem, bounded);
        return result;
    }
    result.problem = ServerProblem::Kind::None;
    count(connection.database(), result);
    return result;
}

// The thread ends itself; the result crosses to this object's thread by a
// queued signal, and goes nowhere once this object is gone.
bool ServerProbe::start(const SyncSettings &settings)
{
    if (m_running)
        return false;
    m_running = true;
    auto result = std::make_shared<Result>();
    QThread *thread = QThread::create([settings, result] { *result = probe(settings); });
    thread->setObjectName(QStringLiteral("probe"));
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    connect(thread, &QThread::finished, this, [this, result] {
        m_running = false;
        qDebug() << "[probe]" << int(result->problem) << result->detail;
        emit finished(*result);
    }, Qt::QueuedConnection);
    thread->start();
    return true;
}
