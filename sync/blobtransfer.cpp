// Copyright (c) 2026 The Tessra developers
// SPDX-License-Identifier: MIT
#include "sync/blobtransfer.h"

#include "journal/attachmentstore.h"
#include "sync/serverconnection.h"

#include <QCoreApplication>
#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {
QString tr(const char *text)
{
    return QCoreApplication::translate("BlobTransfer", text);
}
} // namespace

BlobTransfer::BlobTransfer(QSqlDatabase journal, ServerConnection &server, std::function<bool(SyncStep)> step)
    : m_journal(std::move(journal))
    , m_server(server)
    , m_step(std::move(step))
{
}

QStringList BlobTransfer::hashes(const QString &sql)
{
    QStringList found;
    QSqlQuery query(m_journal);
    query.setForwardOnly(true);
    if (!query.exec(sql)) {
        failLocal(query.lastError().text());
        return found;
    }
    while (query.next())
        found << query.value(0).toString();
    return found;
}

bool BlobTransfer::upload()
{
    const QStringList waiting = hashes(QStringLiteral(
        "SELECT DISTINCT a.blob_hash FROM attachments a JOIN blobs b ON b.hash = a.blob_hash"
        " WHERE a.version <> a.synced_version"));
    if (!m_error.isEmpty())
        return false;
    for (const QString &hash : waiting) {
        bool ok = true;
        if (serverHas(hash, ok))
            continue;
        if (!ok || !send(hash))
            return false;
        ++m_uploaded;
        if (!m_step(SyncStep::RecordSent))
            return false;
    }
    return true;
}

bool BlobTransfer::serverHas(const QString &hash, bool &ok)
{
    QSqlQuery query(m_server.database());
    query.prepare(QStringLiteral("SELECT 1 FROM blobs WHERE hash = ?"));
    query.addBindValue(hash);
    ok = query.exec() || failServer(query.lastError());
    return ok && query.next();
}

// Sent as hex, as readings are; a colleague's laptop that sent the same
// bytes meanwhile made them the server's already.
bool BlobTransfer::send(const QString &hash)
{
    QSqlQuery local(m_journal);
    local.prepare(QStringLiteral("SELECT size, media_type, first_seen_ms, bytes FROM blobs WHERE hash = ?"));
    local.addBindValue(hash);
    if (!local.exec() || !local.next())
        return failLocal(local.lastError().text());
    QSqlQuery query(m_server.database());
    query.prepare(QStringLiteral("INSERT INTO blobs (hash, size, media_type, first_seen_ms, bytes)"
                                 " VALUES (?, ?, ?, ?, decode(?, 'hex')) ON CONFLICT (hash) DO NOTHING"));
    query.addBindValue(hash);
    query.addBindValue(local.value(0).toLongLong());
    query.addBindValue(local.value(1).toString());
    query.addBindValue(local.value(2).toLongLong());
    query.addBindValue(QString::fromLatin1(local.value(3).toByteArray().toHex()));
    return query.exec() || failServer(query.lastError());
}

// Only what is still attached: the bytes of a removed attachment are of
// no use here.
bool BlobTransfer::download()
{
    const QStringList missing = hashes(QStringLiteral(
        "SELECT DISTINCT blob_hash FROM attachments a WHERE removed = 0 AND NOT EXISTS"
        " (SELECT 1 FROM blobs WHERE blobs.hash = a.blob_hash)"));
    if (!m_error.isEmpty())
        return false;
    for (const QString &hash : missing) {
        if (!receive(hash))
            return false;
    }
    return true;
}

// Bytes that are not what their hash says, or past the limit, are left
// out: the attachment shows as missing its file, and nothing else stops.
bool BlobTransfer::receive(const QString &hash)
{
    QSqlQuery query(m_server.database());
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT size, media_type, first_seen_ms, bytes FROM blobs WHERE hash = ?"));
    query.addBindValue(hash);
    if (!query.exec())
        return failServer(query.lastError());
    if (!query.next())
        return true;
    const QByteArray bytes = query.value(3).toByteArray();
    if (bytes.size() > AttachmentStore::maximumBytes || AttachmentStore::hashOf(bytes) != hash) {
        qDebug() << "[sync] left out blob" << hash;
        m_notices << tr("A picture or document on the server was left out: its bytes are not what its name says.");
        return true;
    }
    QSqlQuery local(m_journal);
    local.prepare(QStringLiteral("INSERT INTO blobs (hash, size, media_type, first_seen_ms, bytes)"
                                 " VALUES (?, ?, ?, ?, ?) ON CONFLICT (hash) DO NOTHING"));
    local.addBindValue(hash);
    local.addBindValue(qint64(bytes.size()));
    local.addBindValue(query.value(1).toString());
    local.addBindValue(query.value(2).toLongLong());
    local.addBindValue(bytes);
    if (!local.exec())
        return failLocal(local.lastError().text());
    ++m_downloaded;
    return m_step(SyncStep::Received);
}

bool BlobTransfer::failLocal(const QString &reason)
{
    m_error = reason;
    return false;
}

bool BlobTransfer::failServer(const QSqlError &error)
{
    m_server.fail(error);
    return failLocal(m_server.errorString());
}
