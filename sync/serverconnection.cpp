// Copyright (c) 2026 The Tessra developers
// SPDX-License-Identifier: MIT
#include "sync/serverconnection.h"

#include "sync/serverproblem.h"
#include "sync/serverschema.h"
#include "sync/serverwatch.h"

#include <libpq-fe.h>

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDebug>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

namespace {
QString tr(const char *text)
{
    return QCoreApplication::translate("ServerConnection", text);
}

QString uniqueConnectionName()
{
    static QAtomicInt counter;
    return QStringLiteral("tessra-server-%1").arg(counter.fetchAndAddRelaxed(1));
}

const QString driverName = QStringLiteral("QPSQL");

} // namespace

ServerConnection::ServerConnection(const SyncSettings &settings, ServerWatch *watch)
    : m_settings(settings)
    , m_watch(watch)
    , m_connectionName(uniqueConnectionName())
{
}

ServerConnection::~ServerConnection()
{
    if (m_watch)
        m_watch->unwatch();
    if (!QSqlDatabase::contains(m_connectionName))
        return;
    {
        QSqlDatabase database = QSqlDatabase::database(m_connectionName, false);
        database.close();
    }
    QSqlDatabase::removeDatabase(m_connectionName);
}

bool ServerConnection::isDriverAvailable()
{
    return QSqlDatabase::isDriverAvailable(driverName);
}

bool ServerConnection::open()
{
    if (m_open)
        return true;
    if (!isDriverAvailable())
        return fail(ServerProblem::Kind::NoDriver, QString());
    if (!connectToServer())
        return false;
    startWatch();
    if (!prepareSession())
        return false;
    QString error;
    if (!ServerSchema::ensureSchema(database(), error))
        return fail(ServerProblem::Kind::SchemaMissing, error);
    if (!mayChangeSchema())
        return false;
    const SchemaRunner::Result schema = ServerSchema::upgrade(database());
    m_schema = schema.outcome;
    if (!schema.isUsable())
        return fail(schema.outcome == SchemaRunner::Outcome::NewerRefused ? ServerProblem::Kind::SchemaNewer
                                                                          : ServerProblem::Kind::Other,
                    ServerSchema::message(schema));
    m_open = true;
    return true;
}

QSqlDatabase ServerConnection::database() const
{
    return QSqlDatabase::database(m_connectionName, false);
}

// Options go to libpq as they are; a service entry fills in the rest, and a
// password left out is looked up in libpq's password file. A peer gone from
// the network is found by keepalives while the connection waits, and by
// the TCP user time-out while what was sent is not acknowledged.
QString ServerConnection::connectOptions(const SyncSettings &settings)
{
    const QString tls = SyncSettings::tlsModes().contains(settings.tls) ? settings.tls : SyncSettings::tlsModes().first();
    QStringList options = {QStringLiteral("connect_timeout=5"), QStringLiteral("sslmode=") + tls,
                           QStringLiteral("application_name=tessra"), QStringLiteral("keepalives=1"),
                           QStringLiteral("keepalives_idle=15"), QStringLiteral("keepalives_interval=5"),
                           QStringLiteral("keepalives_count=3"), QStringLiteral("tcp_user_timeout=30000")};
    if (!settings.service.isEmpty() && SyncSettings::isServiceName(settings.service))
        options << QStringLiteral("service=") + settings.service;
    return options.join(QLatin1Char(';'));
}

bool ServerConnection::connectToServer()
{
    QSqlDatabase connection = QSqlDatabase::addDatabase(driverName, m_connectionName);
    if (!m_settings.host.isEmpty())
        connection.setHostName(m_settings.host);
    connection.setPort(m_settings.port);
    connection.setDatabaseName(m_settings.database);
    connection.setUserName(m_settings.user);
    if (!m_settings.password.isEmpty())
        connection.setPassword(m_settings.password);
    connection.setConnectOptions(connectOptions(m_settings));
    if (connection.open())
        return true;
    const QString reason = connection.lastError().databaseText().trimmed().isEmpty()
                               ? connection.lastError().text()
                               : connection.lastError().databaseText().trimmed();
    qDebug() << "[sync] connect failed:" << reason;
    return fail(ServerProblem::classify(reason), reason);
}

// The program's tables come first in every name it uses. A statement may
// take so long, and wait for another's lock half as long; a transaction
// left open by a laptop that stopped answering holds nothing for long.
bool ServerConnection::prepareSession()
{
    QSqlQuery query(database());
    query.prepare(QStringLiteral("SELECT set_config('search_path', ?, false)"));
    query.addBindValue(ServerSchema::name());
    if (!query.exec())
        return fail(query.lastError());
    const int seconds = qMax(0, m_settings.answerSeconds);
    for (const auto &[name, ms] : {std::pair<const char *, int>{"statement_timeout", seconds * 1000},
                                   std::pair<const char *, int>{"lock_timeout", seconds * 500},
                                   std::pair<const char *, int>{"idle_in_transaction_session_timeout", 300000}}) {
        query.prepare(QStringLiteral("SELECT set_config(?, ?, false)"));
        query.addBindValue(QString::fromLatin1(name));
        query.addBindValue(QString::number(ms));
        if (!query.exec())
            return fail(query.lastError());
    }
    return true;
}

// The server's socket, from libpq's connection under Qt's driver.
void ServerConnection::startWatch()
{
    if (!m_watch)
        return;
    const QVariant handle = database().driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "PGconn*") != 0)
        return;
    PGconn *connection = *static_cast<PGconn *const *>(handle.constData());
    const int seconds = qMax(0, m_settings.answerSeconds);
    // Past its time-out the server itself ends a statement and says so:
    // silent a while longer, it is taken as gone.
    m_watch->watch(PQsocket(connection), seconds > 0 ? (seconds + 5) * 1000 : 0);
}

// Only the schema's owner (or a role that may act as it) makes or changes
// the tables; a technician's login uses them as the owner made them.
bool ServerConnection::mayChangeSchema()
{
    if (!ServerSchema::mayUse(database()))
        return fail(ServerProblem::Kind::NoRights, QString());
    const int stored = ServerSchema::storedVersion(database());
    if (stored >= ServerSchema::currentVersion())
        return true;
    if (ServerSchema::isOwnedBy(database()))
        return true;
    // The owner's name goes with the words: the administrator is asked for it.
    const QString detail = stored == 0 ? tr("Schema \"%1\" has no tables, and %2 may not make them.")
                                             .arg(ServerSchema::name(), m_settings.user)
                                       : tr("Schema \"%1\" is at revision %2, this version needs revision %3, and "
                                            "%4 may not upgrade it.")
                                             .arg(ServerSchema::name())
                                             .arg(stored)
                                             .arg(ServerSchema::currentVersion())
                                             .arg(m_settings.user);
    return fail(stored == 0 ? ServerProblem::Kind::SchemaMissing : ServerProblem::Kind::SchemaOlder, detail);
}

bool ServerConnection::fail(const QSqlError &error)
{
    const QString reason = error.databaseText().trimmed().isEmpty() ? error.text() : error.databaseText().trimmed();
    if (m_watch && m_watch->wasSilent())
        return fail(ServerProblem::Kind::ConnectionLost,
                    tr("The server answered nothing for %1 seconds; it is taken as gone.")
                        .arg(m_settings.answerSeconds + 5));
    ServerProblem::Kind kind = ServerProblem::classify(reason);
    if (!database().isOpen() || kind == ServerProblem::Kind::Unreachable)
        kind = ServerProblem::Kind::ConnectionLost;
    return fail(kind, reason);
}

// The first line is the user's, in their language; what the server said
// follows on the next, as it said it.
bool ServerConnection::fail(ServerProblem::Kind kind, const QString &detail)
{
    m_problem = kind;
    m_failure = failureOf(kind);
    m_error = ServerProblem::explain(kind, m_settings);
    if (!detail.trimmed().isEmpty())
        m_error += QLatin1Char('\n') + detail.trimmed();
    return false;
}

ServerConnection::Failure ServerConnection::failureOf(ServerProblem::Kind kind)
{
    switch (kind) {
    case ServerProblem::Kind::None:
        return Failure::None;
    case ServerProblem::Kind::NoDriver:
        return Failure::NoDriver;
    case ServerProblem::Kind::Unreachable:
    case ServerProblem::Kind::ConnectionLost:
        return Failure::Unreachable;
    case ServerProblem::Kind::PasswordNeeded:
        return Failure::PasswordNeeded;
    case ServerProblem::Kind::LoginRefused:
        return Failure::Authentication;
    case ServerProblem::Kind::SchemaMissing:
    case ServerProblem::Kind::SchemaOlder:
    case ServerProblem::Kind::SchemaNewer:
    case ServerProblem::Kind::NoRights:
        return Failure::Refused;
    case ServerProblem::Kind::DatabaseMissing:
    case ServerProblem::Kind::EncryptionRequired:
    case ServerProblem::Kind::EncryptionRefused:
    case ServerProblem::Kind::CertificateNotTrusted:
    case ServerProblem::Kind::Other:
        break;
    }
    return Failure::Other;
}
