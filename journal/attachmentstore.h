// Copyright (c) 2026 The Tessra developers
// SPDX-License-Identifier: MIT
#pragma once

#include "insulation/attachment.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QSize>
#include <QSqlDatabase>
#include <QString>

#include <optional>

// The pictures and documents of a journal's items and tests. A file is
// taken only within bounds: no larger than maximumBytes, a picture only
// when Qt's readers decode it within a pixel limit, a document only as
// PDF, which is listed and opened but never decoded here.
class AttachmentStore
{
public:
    static constexpr qint64 maximumBytes = 20 * 1024 * 1024;
    // 50 million pixels take 200 MB decoded: the most a picture may cost.
    static constexpr qint64 maximumPixels = 50 * 1000 * 1000;

    explicit AttachmentStore(QSqlDatabase database);

    // The file's bytes, read no further than the limit; false (with the
    // reason) for one refused.
    std::optional<Attachment> addFile(Attachment::Owner owner, const QString &ownerUuid, const QString &path,
                                      const QString &caption = QString());
    std::optional<Attachment> add(Attachment::Owner owner, const QString &ownerUuid, const QString &fileName,
                                  const QByteArray &bytes, const QString &caption = QString());
    // Removal is the attachment's next version, which goes to the team
    // server as an edit does; its bytes stay for whatever else attaches them.
    bool remove(const QString &uuid);
    bool setCaption(const QString &uuid, const QString &caption);
    // The owner is known by another uuid now (an item added here met the
    // team server's of the same tag). Attachments that never went to the
    // server become those the server's owner would have, so that the same
    // file is one attachment there; those that went up move as their next
    // version.
    bool moveOwner(Attachment::Owner owner, const QString &oldUuid, const QString &newUuid);

    // The owner's attachments, in the order they were added.
    QList<Attachment> list(Attachment::Owner owner, const QString &ownerUuid) const;
    // Empty when the journal does not have them (yet).
    QByteArray bytes(const QString &hash) const;
    // The picture scaled to fit `box` as it is decoded; null when the
    // bytes are missing or no longer decode.
    QImage picture(const Attachment &attachment, const QSize &box) const;

    // The uuid by which every laptop knows the item or the test.
    QString itemUuid(qint64 itemId) const;
    QString testUuid(qint64 testId) const;

    QString errorString() const { return m_error; }

    // The lower-case hex SHA-256 the journal and the server key bytes by.
    static QString hashOf(const QByteArray &bytes);
    static QString uuidFor(Attachment::Owner owner, const QString &ownerUuid, const QString &hash);

private:
    bool refuse(const QString &reason) const;
    std::optional<QString> mediaTypeOf(const QString &fileName, const QByteArray &bytes) const;
    bool keepBlob(const QString &hash, const QByteArray &bytes, const QString &mediaType, qint64 now);
    bool keepLink(const Attachment &attachment);
    std::optional<Attachment> find(const QString &uuid) const;
    QString uuidOf(const QString &table, qint64 id) const;

    QSqlDatabase m_database;
    mutable QString m_error;
};
