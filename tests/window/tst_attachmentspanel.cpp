// Copyright (c) 2026 The Tessra developers
// SPDX-License-Identifier: MIT
#include "journal/attachmentstore.h"
#include "journal/journaldatabase.h"
#include "support/modalscript.h"
#include "support/picturebytes.h"
#include "support/tempworkdir.h"
#include "ui_attachmentspanel.h"
#include "window/attachmentspanel.h"

#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {
const QString test = QStringLiteral("4f7d2a10-1c2b-4d3e-8f90-a1b2c3d4e5f6");

bool writeFile(const QString &name, const QByteArray &bytes)
{
    QFile file(name);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}
} // namespace

class TestAttachmentsPanel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void addsShowsAndRemoves();
    void aRefusedFileIsToldAsAMessage();
    void anOwnerNotSavedTakesNothing();
    void opensAFileOfItsOwnNameOnly_data();
    void opensAFileOfItsOwnNameOnly();
    void opensNothingThatIsNeitherPictureNorPdf();

private:
    QTemporaryDir m_cache;
};

// The cache the panel writes opened files to is a folder of the test's own,
// gone when it ends, rather than one that outlives it in the user's home.
void TestAttachmentsPanel::initTestCase()
{
    QVERIFY(m_cache.isValid());
    qputenv("XDG_CACHE_HOME", QFile::encodeName(m_cache.path()));
}

// A picture shows as its thumbnail, a document as an icon; a refused file
// changes nothing and says why.
void TestAttachmentsPanel::addsShowsAndRemoves()
{
    TempWorkDir dir;
    JournalDatabase journal(dir.filePath(QStringLiteral("journal.sqlite")));
    QVERIFY(journal.open());
    QVERIFY(writeFile(QStringLiteral("plate.png"), PictureBytes::picture(200, 100, "PNG")));
    QVERIFY(writeFile(QStringLiteral("sheet.pdf"), PictureBytes::pdf()));
    QVERIFY(writeFile(QStringLiteral("bomb.png"), PictureBytes::pngClaiming(100000, 100000)));
    AttachmentsPanel panel;
    panel.setOwner(journal.connection(), Attachment::Owner::Test, test);
    QVERIFY(panel.ui->btnAdd->isEnabled());
    QVERIFY(!panel.ui->btnRemove->isEnabled());

    QVERIFY2(panel.addFile(dir.filePath(QStringLiteral("plate.png"))), qPrintable(panel.errorString()));
    QVERIFY(panel.addFile(dir.filePath(QStringLiteral("sheet.pdf"))));
    QVERIFY(!panel.addFile(dir.filePath(QStringLiteral("bomb.png"))));
    QVERIFY2(panel.errorString().contains(QLatin1String("million pixels")), qPrintable(panel.errorString()));
    QCOMPARE(panel.ui->lwAttachments->count(), 2);
    QCOMPARE(panel.ui->lwAttachments->item(0)->text(), QStringLiteral("plate.png"));
    QCOMPARE(panel.ui->lwAttachments->item(1)->text(), QStringLiteral("sheet.pdf"));
    QSignalSpy shown(&panel, &AttachmentsPanel::thumbnailsShown);
    QVERIFY(shown.count() > 0 || shown.wait(10000));
    const QSize thumbnail = panel.ui->lwAttachments->item(0)->icon().availableSizes().value(0);
    QCOMPARE(thumbnail, QSize(96, 48));

    // A caption typed over the name is kept, and shown; the name typed
    // back takes it away.
    panel.ui->lwAttachments->item(0)->setText(QStringLiteral(" Damage at W1 "));
    QCOMPARE(panel.ui->lwAttachments->item(0)->text(), QStringLiteral("Damage at W1"));
    QCOMPARE(AttachmentStore(journal.connection()).list(Attachment::Owner::Test, test).first().caption,
             QStringLiteral("Damage at W1"));
    panel.ui->lwAttachments->item(0)->setText(QStringLiteral("plate.png"));
    QCOMPARE(AttachmentStore(journal.connection()).list(Attachment::Owner::Test, test).first().caption, QString());

    panel.ui->lwAttachments->setCurrentRow(0);
    QVERIFY(panel.ui->btnRemove->isEnabled());
    QVERIFY(panel.removeCurrent());
    QCOMPARE(panel.ui->lwAttachments->count(), 1);
    QCOMPARE(AttachmentStore(journal.connection()).list(Attachment::Owner::Test, test).size(), 1);
}

// Chosen through the button, a file the journal refuses is told in a
// warning with the reason.
void TestAttachmentsPanel::aRefusedFileIsToldAsAMessage()
{
    TempWorkDir dir;
    JournalDatabase journal(dir.filePath(QStringLiteral("journal.sqlite")));
    QVERIFY(journal.open());
    QVERIFY(writeFile(QStringLiteral("cut.jpg"), PictureBytes::picture(300, 200, "JPG").left(400)));
    AttachmentsPanel panel;
    panel.setOwner(journal.connection(), Attachment::Owner::Test, test);

    ModalScript script;
    script.fileDialog(dir.filePath(QStringLiteral("cut.jpg")));
    const ModalScript::Seen &warning = script.messageBox(QMessageBox::Ok);
    panel.ui->btnAdd->click();
    QVERIFY(script.finished());
    QCOMPARE(warning.icon, QMessageBox::Warning);
    QVERIFY2(warning.text.contains(QLatin1String("cut.jpg is damaged")), qPrintable(warning.text));
    QCOMPARE(panel.ui->lwAttachments->count(), 0);
}

void TestAttachmentsPanel::anOwnerNotSavedTakesNothing()
{
    TempWorkDir dir;
    JournalDatabase journal(dir.filePath(QStringLiteral("journal.sqlite")));
    QVERIFY(journal.open());
    AttachmentsPanel panel;
    panel.setOwner(journal.connection(), Attachment::Owner::Item, QString());
    QVERIFY(!panel.ui->btnAdd->isEnabled());
    QVERIFY(panel.ui->lblHint->text().contains(QLatin1String("once the item is saved")));
}

void TestAttachmentsPanel::opensAFileOfItsOwnNameOnly_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("written");

    QTest::newRow("a plain name") << "sheet.pdf" << "sheet.pdf";
    QTest::newRow("a name with folders") << "docs/../sheet.pdf" << "docs_.._sheet.pdf";
    QTest::newRow("a name climbing out") << "../../.config/autostart/x.desktop" << QString();
    QTest::newRow("a Windows path") << "C:\\Users\\sheet.pdf" << "C:_Users_sheet.pdf";
    QTest::newRow("a hidden name") << ".profile" << QString();
    QTest::newRow("no name") << "" << QString();
    QTest::newRow("a launcher's name") << "run.desktop" << "run.desktop.pdf";
    QTest::newRow("a script's name") << "setup.sh" << "setup.sh.pdf";
    QTest::newRow("no extension") << "datasheet" << "datasheet.pdf";
    QTest::newRow("the extension in capitals") << "SHEET.PDF" << "SHEET.PDF";
}

// A name that came from another laptop never puts the file outside the
// panel's folder or makes it a hidden file there.
void TestAttachmentsPanel::opensAFileOfItsOwnNameOnly()
{
    QFETCH(QString, fileName);
    QFETCH(QString, written);
    TempWorkDir dir;
    JournalDatabase journal(dir.filePath(QStringLiteral("journal.sqlite")));
    QVERIFY(journal.open());
    const QByteArray bytes = PictureBytes::pdf(fileName.toUtf8());
    QVERIFY(AttachmentStore(journal.connection()).add(Attachment::Owner::Test, test, QStringLiteral("x.pdf"), bytes));
    QSqlQuery rename(journal.connection());
    rename.prepare(QStringLiteral("UPDATE attachments SET file_name = ?"));
    rename.addBindValue(fileName);
    QVERIFY(rename.exec());
    AttachmentsPanel panel;
    panel.setOwner(journal.connection(), Attachment::Owner::Test, test);
    panel.ui->lwAttachments->setCurrentRow(0);

    const QString path = panel.exportCurrent();
    QVERIFY2(!path.isEmpty(), qPrintable(panel.errorString()));
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    QVERIFY2(QFileInfo(path).canonicalFilePath().startsWith(QFileInfo(cache).canonicalFilePath() + QLatin1Char('/')),
             qPrintable(path));
    const QString name = QFileInfo(path).fileName();
    if (written.isEmpty())
        QCOMPARE(name, AttachmentStore::hashOf(bytes).left(16) + QStringLiteral(".pdf"));
    else
        QCOMPARE(name, written);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), bytes);
}

// Bytes that came down as a document but are a program are not handed
// to the desktop to open.
void TestAttachmentsPanel::opensNothingThatIsNeitherPictureNorPdf()
{
    TempWorkDir dir;
    JournalDatabase journal(dir.filePath(QStringLiteral("journal.sqlite")));
    QVERIFY(journal.open());
    QVERIFY(AttachmentStore(journal.connection())
                .add(Attachment::Owner::Test, test, QStringLiteral("sheet.pdf"), PictureBytes::pdf()));
    QSqlQuery swap(journal.connection());
    QVERIFY(swap.exec(QStringLiteral("UPDATE blobs SET bytes = CAST('#!/bin/sh' AS BLOB)")));
    AttachmentsPanel panel;
    panel.setOwner(journal.connection(), Attachment::Owner::Test, test);
    panel.ui->lwAttachments->setCurrentRow(0);

    QVERIFY(panel.exportCurrent().isEmpty());
    QVERIFY2(panel.errorString().contains(QLatin1String("is not opened")), qPrintable(panel.errorString()));
}

QTEST_MAIN(TestAttachmentsPanel)
#include "tst_attachmentspanel.moc"
