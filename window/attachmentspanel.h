// Copyright (c) 2026 The Tessra developers
// SPDX-License-Identifier: MIT
#pragma once

#include "insulation/attachment.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QWidget>

#include <memory>

class BackgroundJob;
class QListWidgetItem;

namespace Ui {
class AttachmentsPanel;
}

// The pictures and documents of one item or test, each with a thumbnail
// or an icon; files are added from disk, removed, and opened with the
// desktop's own viewer. A file the journal refuses is told with the reason.
class AttachmentsPanel : public QWidget
{
    Q_OBJECT

public:
    explicit AttachmentsPanel(QWidget *parent = nullptr);
    ~AttachmentsPanel() override;

    // An owner without a uuid (an item not saved yet) has no attachments.
    void setOwner(QSqlDatabase journal, Attachment::Owner owner, const QString &ownerUuid);
    // False with errorString() for a file refused.
    bool addFile(const QString &path);
    bool removeCurrent();
    // The attachment as a file of its own name in a folder of the program,
    // for a viewer; empty when it cannot be written.
    QString exportCurrent();
    QList<Attachment> attachments() const { return m_attachments; }
    QString errorString() const { return m_error; }

    Ui::AttachmentsPanel *ui = nullptr;

signals:
    // The pictures' thumbnails replaced their placeholders.
    void thumbnailsShown();

private slots:
    void on_btnAdd_clicked();
    void on_btnOpen_clicked();
    void on_btnRemove_clicked();

private:
    struct Thumbnail
    {
        int row = -1;
        QByteArray bytes;
        QString name;
        QImage image;
    };

    void refresh();
    void decodeThumbnails(const QList<Thumbnail> &thumbnails);
    void updateButtons();
    void takeCaption(QListWidgetItem *row);
    const Attachment *current() const;

    QSqlDatabase m_journal;
    Attachment::Owner m_owner = Attachment::Owner::Item;
    QString m_ownerUuid;
    QList<Attachment> m_attachments;
    QString m_error;
    std::unique_ptr<BackgroundJob> m_thumbnails;
};
