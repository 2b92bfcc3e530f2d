// Copyright (c) 2026 The Tessra developers
// SPDX-License-Identifier: MIT
#include "journal/attachmentstore.h"

#include "journal/scopedtransaction.h"
#include "util/imagefile.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <QVariant>

namespace {
QString tr(const char *text)
{
    return QCoreApplication::translate("AttachmentStore", text);
}

// Never a null string: the columns are NOT NULL, and Qt binds a null
// string as NULL.
QString notNull(const QString &text)
{
    return text.isNull() ? QStringLiteral("") : text;
}

QString mediaTypeOfPicture(const QByteArray &format)
{
    return QStringLiteral("image/") + QString::fromLatin1(format);
}

const QString pdfType = QStringLiteral("application/pdf");

// The namespace of the attachments' uuids, so that the same owner and bytes
// make the same uuid on every laptop.
const QUuid attachmentNamespace(QStringLiteral("{6f1c2d4e-8a3b-4c5d-9e7f-0a1b2c3d4e5f}"));

const QString selectAttachment =
    QStringLiteral("SELECT a.uuid, a.owner_kind, a.owner_uuid, a.blob_hash, a.file_name, a.caption, a.kind,"
                   " a.added_ms, b.media_type, b.size FROM attachments a LEFT JOIN blobs b ON b.hash = a.blob_hash");

Attachment attachmentOf(const QSqlQuery &query)
{
    Attachment attachment;
    attachment.uuid = query.value(0).toString();
    attachment.owner = Attachment::Owner(query.value(1).toInt());
    attachment.ownerUuid = query.value(2).toString();
    attachment.hash = query.value(3).toString();
    attachment.fileName = query.value(4).toString();
    attachment.caption = query.value(5).toString();
    attachment.kind = Attachment::Kind(query.value(6).toInt());
    attachment.addedMs = query.value(7).toLongLong();
    attachment.mediaType = query.value(8).toString();
    attachment.size = query.value(9).toLongLong();
    return attachment;
}

QString megabytes(qint64 bytes)
{
    return QString::number(bytes / (1024 * 1024));
}
} // namespace

AttachmentStore::AttachmentStore(QSqlDatabase database) : m_database(std::move(database)) {}

QString AttachmentStore::hashOf(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

QString AttachmentStore::uuidFor(Attachment::Owner owner, const QString &ownerUuid, const QString &hash)
{
    const QByteArray name = QByteArray::number(int(owner)) + '/' + ownerUuid.toLatin1() + '/' + hash.toLatin1();
    return QUuid::createUuidV5(attachmentNamespace, name).toString(QUuid::WithoutBraces);
}

bool AttachmentStore::refuse(const QString &reason) const
{
    m_error = reason;
    return false;
}

std::optional<Attachment> AttachmentStore::addFile(Attachment::Owner owner, const QString &ownerUuid,
                                                   const QString &path, const QString &caption)
{
    const QFileInfo info(path);
    const QString shown = info.fileName();
    if (!info.isFile()) {
        refuse(tr("%1 is no file that can be attached.").arg(QDir::toNativeSeparators(path)));
        return std::nullopt;
    }
    if (info.size() > maximumBytes) {
        refuse(tr("%1 is larger than %2 MB, the most a picture or document may have.")
                   .arg(shown, megabytes(maximumBytes)));
        return std::nullopt;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        refuse(tr("%1 cannot be read: %2").arg(shown, file.errorString()));
        return std::nullopt;
    }
    // One byte past the limit tells a file that grew since it was looked at.
    return add(owner, ownerUuid, shown, file.read(maximumBytes + 1), caption);
}

std::optional<QString> AttachmentStore::mediaTypeOf(const QString &fileName, const QByteArray &bytes) const
{
    if (bytes.startsWith("%PDF-"))
        return pdfType;
    const QByteArray format = ImageFile::formatOf(bytes);
    if (format.isEmpty()) {
        refuse(tr("%1 is neither a picture (JPEG, PNG, GIF, BMP) nor a PDF document.").arg(fileName));
        return std::nullopt;
    }
    // Decoded once, small, so that a picture that cannot be shown is never kept.
    ImageFile::Limits limits;
    limits.maxBytes = maximumBytes;
    limits.maxPixels = maximumPixels;
    limits.fitInto = QSize(64, 64);
    QString error;
    if (ImageFile::decode(bytes, fileName, limits, &error).isNull()) {
        refuse(error);
        return std::nullopt;
    }
    return mediaTypeOfPicture(format);
}

std::optional<Attachment> AttachmentStore::add(Attachment::Owner owner, const QString &ownerUuid,
                                               const QString &fileName, const QByteArray &bytes,
                                               const QString &caption)
{
    if (bytes.size() > maximumBytes) {
        refuse(tr("%1 is larger than %2 MB, the most a picture or document may have.")
                   .arg(fileName, megabytes(maximumBytes)));
        return std::nullopt;
    }
    if (bytes.isEmpty()) {
        refuse(tr("%1 is empty.").arg(fileName));
        return std::nullopt;
    }
    if (ownerUuid.isEmpty()) {
        refuse(tr("The item or test to attach %1 to is not in the journal.").arg(fileName));
        return std::nullopt;
    }
    const std::optional<QString> mediaType = mediaTypeOf(fileName, bytes);
    if (!mediaType)
        return std::nullopt;

    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    Attachment attachment;
    attachment.owner = owner;
    attachment.ownerUuid = ownerUuid;
    attachment.hash = hashOf(bytes);
    attachment.uuid = uuidFor(owner, ownerUuid, attachment.hash);
    attachment.fileName = fileName;
    attachment.caption = caption.trimmed();
    attachment.kind = *mediaType == pdfType ? Attachment::Kind::Document : Attachment::Kind::Picture;
    attachment.addedMs = now;

    ScopedTransaction transaction(m_database);
    if (!transaction.isActive()) {
        refuse(m_database.lastError().text());
        return std::nullopt;
    }
    if (!keepBlob(attachment.hash, bytes, *mediaType, now) || !keepLink(attachment))
        return std::nullopt;
    if (!transaction.commit()) {
        refuse(m_database.lastError().text());
        return std::nullopt;
    }
    return find(attachment.uuid);
}

bool AttachmentStore::keepBlob(const QString &hash, const QByteArray &bytes, const QString &mediaType, qint64 now)
{
    QSqlQuery query(m_database);
    query.prepare(QStringLiteral("INSERT INTO blobs (hash, size, media_type, first_seen_ms, bytes)"
                                 " VALUES (?, ?, ?, ?, ?) ON CONFLICT (hash) DO NOTHING"));
    for (const QVariant &value : {QVariant(hash), QVariant(qint64(bytes.size())), QVariant(mediaType),
                                  QVariant(now), QVariant(bytes)})
        query.addBindValue(value);
    return query.exec() || refuse(query.lastError().text());
}

// Attached again after it was removed, it comes back as its next version;
// attached while it is there, nothing changes.
bool AttachmentStore::keepLink(const Attachment &attachment)
{
    QSqlQuery query(m_database);
    query.prepare(QStringLiteral(
        "INSERT INTO attachments (uuid, owner_kind, owner_uuid, blob_hash, file_name, caption, kind, added_ms,"
        " updated_ms) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT (uuid) DO UPDATE SET removed = 0,"
        " file_name = excluded.file_name, caption = excluded.caption, added_ms = excluded.added_ms,"
        " version = version + 1, updated_ms = excluded.updated_ms WHERE removed <> 0"));
    for (const QVariant &value :
         {QVariant(attachment.uuid), QVariant(int(attachment.owner)), QVariant(attachment.ownerUuid),
          QVariant(attachment.hash), QVariant(notNull(attachment.fileName)), QVariant(notNull(attachment.caption)),
          QVariant(int(attachment.kind)), QVariant(attachment.addedMs), QVariant(attachment.addedMs)})
        query.addBindValue(value);
    return query.exec() || refuse(query.lastError().text());
}

bool AttachmentStore::remove(const QString &uuid)
{
    QSqlQuery query(m_database);
    query.prepare(QStringLiteral("UPDATE attachments SET removed = 1, version = version + 1, updated_ms = ?"
                                 " WHERE uuid = ? AND removed = 0"));
    query.addBindValue(QDateTime::currentMSecsSinceEpoch());
    query.addBindValue(uuid);
    return query.exec() || refuse(query.lastError().text());
}

bool AttachmentStore::setCaption(const QString &uuid, const QString &caption)
{
    QSqlQuery query(m_database);
    query.prepare(QStringLiteral("UPDATE attachments SET caption = ?, version = version + 1, updated_ms = ?"
                                 " WHERE uuid = ? AND caption <> ?"));
    const QString text = notNull(caption.trimmed());
    for (const QVariant &value : {QVariant(text), QVariant(QDateTime::currentMSecsSinceEpoch()), QVariant(uuid),
                                  QVariant(text)})
        query.addBindValue(value);
    return query.exec() || refuse(query.lastError().text());
}

bool AttachmentStore::moveOwner(Attachment::Owner owner, const QString &oldUuid, const QString &newUuid)
{
    QSqlQuery rows(m_database);
    rows.prepare(QStringLiteral("SELECT id, blob_hash, synced_version FROM attachments"
                                " WHERE owner_kind = ? AND owner_uuid = ?"));
    rows.addBindValue(int(owner));
    rows.addBindValue(oldUuid);
    if (!rows.exec())
        return refuse(rows.lastError().text());
    QList<std::tuple<qint64, QString, bool>> found;
    while (rows.next())
        found.append({rows.value(0).toLongLong(), rows.value(1).toString(), rows.value(2).toInt() > 0});
    QSqlQuery query(m_database);
    for (const auto &[id, hash, synced] : qAsConst(found)) {
        if (synced)
            query.prepare(QStringLiteral("UPDATE attachments SET owner_uuid = ?,"
                                         " version = version + CASE WHEN version = synced_version THEN 1 ELSE 0 END"
                                         " WHERE id = ?"));
        else
            query.prepare(QStringLiteral("UPDATE OR IGNORE attachments SET owner_uuid = ?, uuid = ? WHERE id = ?"));
        query.addBindValue(newUuid);
        if (!synced)
            query.addBindValue(uuidFor(owner, newUuid, hash));
        query.addBindValue(id);
        if (!query.exec())
            return refuse(query.lastError().text());
    }
    return true;
}

std::optional<Attachment> AttachmentStore::find(const QString &uuid) const
{
    QSqlQuery query(m_database);
    query.prepare(selectAttachment + QStringLiteral(" WHERE a.uuid = ?"));
    query.addBindValue(uuid);
    if (!query.exec()) {
        refuse(query.lastError().text());
        return std::nullopt;
    }
    if (!query.next())
        return std::nullopt;
    return attachmentOf(query);
}

QList<Attachment> AttachmentStore::list(Attachment::Owner owner, const QString &ownerUuid) const
{
    QList<Attachment> attachments;
    QSqlQuery query(m_database);
    query.setForwardOnly(true);
    query.prepare(selectAttachment
                  + QStringLiteral(" WHERE a.owner_kind = ? AND a.owner_uuid = ? AND a.removed = 0"
                                   " ORDER BY a.added_ms, a.id"));
    query.addBindValue(int(owner));
    query.addBindValue(ownerUuid);
    if (!query.exec()) {
        refuse(query.lastError().text());
        return attachments;
    }
    while (query.next())
        attachments << attachmentOf(query);
    return attachments;
}

QByteArray AttachmentStore::bytes(const QString &hash) const
{
    QSqlQuery query(m_database);
    query.prepare(QStringLiteral("SELECT bytes FROM blobs WHERE hash = ?"));
    query.addBindValue(hash);
    if (!query.exec() || !query.next())
        return QByteArray();
    return query.value(0).toByteArray();
}

QImage AttachmentStore::picture(const Attachment &attachment, const QSize &box) const
{
    if (!attachment.isPicture())
        return QImage();
    ImageFile::Limits limits;
    limits.maxBytes = maximumBytes;
    limits.maxPixels = maximumPixels;
    limits.fitInto = box;
    QString error;
    const QImage image = ImageFile::decode(bytes(attachment.hash), attachment.fileName, limits, &error);
    if (image.isNull())
        m_error = error;
    return image;
}

QString AttachmentStore::uuidOf(const QString &table, qint64 id) const
{
    QSqlQuery query(m_database);
    query.prepare(QStringLiteral("SELECT uuid FROM %1 WHERE id = ?").arg(table));
    query.addBindValue(id);
    if (!query.exec() || !query.next())
        return QString();
    return query.value(0).toString();
}

QString AttachmentStore::itemUuid(qint64 itemId) const
{
    return uuidOf(QStringLiteral("equipment"), itemId);
}

QString AttachmentStore::testUuid(qint64 testId) const
{
    return uuidOf(QStringLiteral("tests"), testId);
}
