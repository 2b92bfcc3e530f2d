// Copyright (c) 2026 The Tessra developers
// SPDX-License-Identifier: MIT
#include "window/attachmentspanel.h"
#include "ui_attachmentspanel.h"

#include "journal/attachmentstore.h"
#include "util/backgroundjob.h"
#include "util/imagefile.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QStandardPaths>
#include <QStyle>
#include <QUrl>

#include <memory>

#include "util/safefile.h"

namespace {
constexpr int thumbnailSide = 96;

// The extension the bytes call for, whatever the name says: a viewer is
// chosen by it, and a name from another laptop ("run.desktop") must not
// choose a program. Empty for bytes that are neither.
QString extensionOf(const QByteArray &bytes)
{
    if (bytes.startsWith("%PDF-"))
        return QStringLiteral("pdf");
    const QByteArray format = ImageFile::formatOf(bytes);
    return format == "jpeg" ? QStringLiteral("jpg") : QString::fromLatin1(format);
}

// A name from another laptop is only a name: no folder of it is taken, it
// is never hidden, and it ends as its bytes are.
QString safeFileName(const Attachment &attachment, const QString &extension)
{
    QString name = attachment.fileName;
    name.replace(QLatin1Char('/'), QLatin1Char('_')).replace(QLatin1Char('\\'), QLatin1Char('_'));
    name = name.trimmed();
    if (name.isEmpty() || name.startsWith(QLatin1Char('.')))
        name = attachment.hash.left(16);
    const QString suffix = QFileInfo(name).suffix().toLower();
    const bool fits = suffix == extension || (extension == QLatin1String("jpg") && suffix == QLatin1String("jpeg"));
    return fits ? name : name + QLatin1Char('.') + extension;
}
} // namespace

AttachmentsPanel::AttachmentsPanel(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::AttachmentsPanel)
{
    ui->setupUi(this);
    connect(ui->lwAttachments, &QListWidget::currentRowChanged, this, [this] { updateButtons(); });
    connect(ui->lwAttachments, &QListWidget::itemDoubleClicked, this, [this] { on_btnOpen_clicked(); });
    connect(ui->lwAttachments, &QListWidget::itemChanged, this, &AttachmentsPanel::takeCaption);
    updateButtons();
}

AttachmentsPanel::~AttachmentsPanel()
{
    m_thumbnails.reset();
    delete ui;
}

void AttachmentsPanel::setOwner(QSqlDatabase journal, Attachment::Owner owner, const QString &ownerUuid)
{
    m_journal = std::move(journal);
    m_owner = owner;
    m_ownerUuid = ownerUuid;
    refresh();
}

// The list shows at once, each picture with a placeholder; its thumbnail
// is decoded on a thread of its own, small (a large JPEG is scaled as it
// is read), so that a picture of millions of pixels never holds the window.
void AttachmentsPanel::refresh()
{
    m_thumbnails.reset();
    const QSignalBlocker blocker(ui->lwAttachments);
    ui->lwAttachments->clear();
    m_attachments.clear();
    QList<Thumbnail> thumbnails;
    if (!m_ownerUuid.isEmpty() && m_journal.isOpen()) {
        const AttachmentStore store(m_journal);
        m_attachments = store.list(m_owner, m_ownerUuid);
        for (const Attachment &attachment : qAsConst(m_attachments)) {
            const QStyle::StandardPixmap icon =
                attachment.isPicture() ? QStyle::SP_FileDialogContentsView : QStyle::SP_FileIcon;
            auto *row = new QListWidgetItem(style()->standardIcon(icon), attachment.caption.isEmpty()
                                                                             ? attachment.fileName
                                                                             : attachment.caption);
            row->setToolTip(attachment.fileName);
            row->setFlags(row->flags() | Qt::ItemIsEditable);
            ui->lwAttachments->addItem(row);
            if (attachment.isPicture())
                thumbnails << Thumbnail{ui->lwAttachments->count() - 1, store.bytes(attachment.hash),
                                        attachment.fileName, QImage()};
        }
    }
    ui->lblHint->setText(m_ownerUuid.isEmpty()
                             ? tr("Pictures and documents can be added once the item is saved.")
                             : tr("Pictures (JPEG, PNG, GIF, BMP) and PDF documents of up to %1 MB. Click one "
                                  "that is selected to give it a caption.")
                                   .arg(AttachmentStore::maximumBytes / (1024 * 1024)));
    updateButtons();
    decodeThumbnails(thumbnails);
}

void AttachmentsPanel::decodeThumbnails(const QList<Thumbnail> &thumbnails)
{
    if (thumbnails.isEmpty())
        return;
    auto decoded = std::make_shared<QList<Thumbnail>>(thumbnails);
    m_thumbnails = std::make_unique<BackgroundJob>([decoded](BackgroundJob::Context &context) {
        ImageFile::Limits limits;
        limits.maxBytes = AttachmentStore::maximumBytes;
        limits.maxPixels = AttachmentStore::maximumPixels;
        limits.fitInto = QSize(thumbnailSide, thumbnailSide);
        for (Thumbnail &thumbnail : *decoded) {
            if (context.isCancelled())
                return false;
            thumbnail.image = ImageFile::decode(thumbnail.bytes, thumbnail.name, limits);
            thumbnail.bytes.clear();
        }
        return true;
    });
    connect(m_thumbnails.get(), &BackgroundJob::finished, this, [this, decoded](bool done) {
        if (!done)
            return;
        for (const Thumbnail &thumbnail : qAsConst(*decoded)) {
            QListWidgetItem *row = ui->lwAttachments->item(thumbnail.row);
            if (row && !thumbnail.image.isNull())
                row->setIcon(QIcon(QPixmap::fromImage(thumbnail.image)));
        }
        // A thumbnail lower than the icon it replaces moves its caption up;
        // the view repaints only the new place and leaves the old caption.
        ui->lwAttachments->viewport()->update();
        emit thumbnailsShown();
    });
    m_thumbnails->start();
}

void AttachmentsPanel::updateButtons()
{
    ui->btnAdd->setEnabled(!m_ownerUuid.isEmpty() && m_journal.isOpen());
    ui->btnOpen->setEnabled(current() != nullptr);
    ui->btnRemove->setEnabled(current() != nullptr);
}

const Attachment *AttachmentsPanel::current() const
{
    const int row = ui->lwAttachments->currentRow();
    return row >= 0 && row < m_attachments.size() ? &m_attachments.at(row) : nullptr;
}

bool AttachmentsPanel::addFile(const QString &path)
{
    AttachmentStore store(m_journal);
    const bool added = store.addFile(m_owner, m_ownerUuid, path).has_value();
    m_error = added ? QString() : store.errorString();
    refresh();
    return added;
}

// The caption is what the list shows; a name given back as it was, or
// none, leaves the file's name to show.
void AttachmentsPanel::takeCaption(QListWidgetItem *row)
{
    const int index = ui->lwAttachments->row(row);
    if (index < 0 || index >= m_attachments.size())
        return;
    Attachment &attachment = m_attachments[index];
    const QString text = row->text().trimmed();
    const QString caption = text == attachment.fileName ? QString() : text;
    AttachmentStore store(m_journal);
    if (caption != attachment.caption) {
        if (store.setCaption(attachment.uuid, caption))
            attachment.caption = caption;
        else
            QMessageBox::warning(this, QString(), store.errorString());
    }
    // The row is the signal's sender: set again, not made anew.
    const QSignalBlocker blocker(ui->lwAttachments);
    row->setText(attachment.caption.isEmpty() ? attachment.fileName : attachment.caption);
}

bool AttachmentsPanel::removeCurrent()
{
    const Attachment *attachment = current();
    if (!attachment)
        return false;
    AttachmentStore store(m_journal);
    const bool removed = store.remove(attachment->uuid);
    m_error = removed ? QString() : store.errorString();
    refresh();
    return removed;
}

QString AttachmentsPanel::exportCurrent()
{
    const Attachment *attachment = current();
    if (!attachment)
        return QString();
    const QByteArray bytes = AttachmentStore(m_journal).bytes(attachment->hash);
    if (bytes.isEmpty()) {
        m_error = tr("The file of %1 has not come from the team server yet.").arg(attachment->fileName);
        return QString();
    }
    const QString extension = extensionOf(bytes);
    if (extension.isEmpty()) {
        m_error = tr("%1 is neither a picture nor a PDF document, and is not opened.").arg(attachment->fileName);
        return QString();
    }
    // The user's own cache, not the shared temporary folder, where another
    // login could have put a link by that name first.
    const QString folder = QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation))
                               .filePath(QStringLiteral("attachments/") + attachment->hash.left(16));
    const QString path = QDir(folder).filePath(safeFileName(*attachment, extension));
    SafeFile file(path);
    if (!QDir().mkpath(folder) || !file.open() || !file.write(bytes) || !file.commit()) {
        m_error = tr("%1 cannot be written: %2").arg(QDir::toNativeSeparators(path), file.errorString());
        return QString();
    }
    return path;
}

void AttachmentsPanel::on_btnAdd_clicked()
{
    const QString path = QFileDialog::getOpenFileName(this, tr("Add picture or document"), QString(),
                                                      tr("Pictures and PDF documents (*.jpg *.jpeg *.png *.gif *.bmp "
                                                         "*.pdf);;All files (*)"));
    if (!path.isEmpty() && !addFile(path))
        QMessageBox::warning(this, tr("Add picture or document"), m_error);
}

void AttachmentsPanel::on_btnOpen_clicked()
{
    const QString path = exportCurrent();
    if (path.isEmpty()) {
        if (!m_error.isEmpty())
            QMessageBox::warning(this, QString(), m_error);
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void AttachmentsPanel::on_btnRemove_clicked()
{
    const Attachment *attachment = current();
    if (!attachment)
        return;
    if (QMessageBox::question(this, QString(), tr("Remove %1?").arg(attachment->fileName)) != QMessageBox::Yes)
        return;
    if (!removeCurrent())
        QMessageBox::warning(this, QString(), m_error);
}
