// Copyright (c) 2026 The Tessra developers
// SPDX-License-Identifier: MIT
#include "journal/attachmentstore.h"
#include "journal/journaldatabase.h"
#include "support/picturebytes.h"
#include "support/tempworkdir.h"

#include <QFile>
#include <QSqlQuery>
#include <QTest>

namespace {
const QString item = QStringLiteral("4f7d2a10-1c2b-4d3e-8f90-a1b2c3d4e5f6");
const QString otherItem = QStringLiteral("5e8c3b21-2d3c-4e4f-9a01-b2c3d4e5f6a7");

class Journal
{
public:
    Journal() : m_database(m_dir.filePath(QStringLiteral("journal.sqlite"))) { m_open = m_database.open(); }

    bool isOpen() const { return m_open; }
    QSqlDatabase database() const { return m_database.connection(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }
    int count(const QString &sql) const
    {
        QSqlQuery query(database());
        return query.exec(sql) && query.next() ? query.value(0).toInt() : -1;
    }

private:
    TempWorkDir m_dir;
    JournalDatabase m_database;
    bool m_open = false;
};

// A JPEG cut off inside its picture, as a copy from a camera cut short.
QByteArray truncatedJpeg()
{
    const QByteArray whole = PictureBytes::picture(640, 480, "JPG", Qt::red);
    return whole.left(whole.size() * 2 / 3);
}
} // namespace

class TestAttachmentStore : public QObject
{
    Q_OBJECT

private slots:
    void takesPicturesAndDocuments_data();
    void takesPicturesAndDocuments();
    void refusesWhatItCannotBound_data();
    void refusesWhatItCannotBound();
    void refusesALargeFileWithoutReadingIt();
    void keepsTheSameBytesOnce();
    void aRemovalIsTheNextVersion();
    void givesThePictureScaled();
};

void TestAttachmentStore::takesPicturesAndDocuments_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("mediaType");
    QTest::addColumn<bool>("picture");

    QTest::newRow("PNG") << PictureBytes::picture(40, 30, "PNG") << "image/png" << true;
    QTest::newRow("JPEG") << PictureBytes::picture(40, 30, "JPG") << "image/jpeg" << true;
    QTest::newRow("PDF") << PictureBytes::pdf() << "application/pdf" << false;
}

void TestAttachmentStore::takesPicturesAndDocuments()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, mediaType);
    QFETCH(bool, picture);
    const Journal journal;
    QVERIFY(journal.isOpen());
    AttachmentStore store(journal.database());

    const std::optional<Attachment> added =
        store.add(Attachment::Owner::Item, item, QStringLiteral("nameplate"), bytes, QStringLiteral(" Plate "));
    QVERIFY2(added, qPrintable(store.errorString()));
    QCOMPARE(added->mediaType, mediaType);
    QCOMPARE(added->isPicture(), picture);
    QCOMPARE(added->size, qint64(bytes.size()));
    QCOMPARE(added->caption, QStringLiteral("Plate"));
    QCOMPARE(added->hash, AttachmentStore::hashOf(bytes));
    QCOMPARE(store.bytes(added->hash), bytes);
    QCOMPARE(store.list(Attachment::Owner::Item, item).size(), 1);
    QVERIFY(store.list(Attachment::Owner::Test, item).isEmpty());
}

void TestAttachmentStore::refusesWhatItCannotBound_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");

    QTest::newRow("one byte past the limit")
        << PictureBytes::pdf() + QByteArray(int(AttachmentStore::maximumBytes) + 1 - PictureBytes::pdf().size(), ' ')
        << "larger than 20 MB";
    QTest::newRow("a PNG header of 100 000 × 100 000") << PictureBytes::pngClaiming(100000, 100000)
                                                        << "million pixels";
    QTest::newRow("a PNG header just past the pixel limit") << PictureBytes::pngClaiming(10000, 5001)
                                                             << "million pixels";
    QTest::newRow("a JPEG cut short") << truncatedJpeg() << "damaged";
    QTest::newRow("a PNG cut short") << PictureBytes::picture(400, 200, "PNG").left(120) << "damaged";
    QTest::newRow("a PNG header with no size") << PictureBytes::pngClaiming(0, 0) << "no picture";
    QTest::newRow("text") << QByteArray("not a picture at all") << "neither a picture";
    QTest::newRow("an SVG") << QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\"/>") << "neither a picture";
    QTest::newRow("empty") << QByteArray() << "empty";
}

// Nothing of a refused file is kept.
void TestAttachmentStore::refusesWhatItCannotBound()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    const Journal journal;
    QVERIFY(journal.isOpen());
    AttachmentStore store(journal.database());

    QVERIFY(!store.add(Attachment::Owner::Test, item, QStringLiteral("photo"), bytes));
    QVERIFY2(store.errorString().contains(reason), qPrintable(store.errorString()));
    QVERIFY2(store.errorString().contains(QLatin1String("photo")) || reason == QLatin1String("larger than 20 MB"),
             qPrintable(store.errorString()));
    QCOMPARE(journal.count(QStringLiteral("SELECT count(*) FROM blobs")), 0);
    QCOMPARE(journal.count(QStringLiteral("SELECT count(*) FROM attachments")), 0);
}

// A file past the limit is refused by its size on disk: a sparse file of
// hundreds of megabytes is never read into memory.
void TestAttachmentStore::refusesALargeFileWithoutReadingIt()
{
    const Journal journal;
    QVERIFY(journal.isOpen());
    const QString name = journal.filePath(QStringLiteral("scan.pdf"));
    QFile file(name);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.write("%PDF-1.4\n") > 0);
    QVERIFY(file.resize(512LL * 1024 * 1024));
    file.close();
    AttachmentStore store(journal.database());

    QVERIFY(!store.addFile(Attachment::Owner::Item, item, name));
    QVERIFY2(store.errorString().contains(QLatin1String("scan.pdf is larger than 20 MB")),
             qPrintable(store.errorString()));
    QVERIFY(!store.addFile(Attachment::Owner::Item, item, journal.filePath(QStringLiteral("missing.png"))));
    QFile picture(journal.filePath(QStringLiteral("plate.png")));
    QVERIFY(picture.open(QIODevice::WriteOnly));
    QVERIFY(picture.write(PictureBytes::picture(40, 30, "PNG")) > 0);
    picture.close();
    const std::optional<Attachment> added = store.addFile(Attachment::Owner::Item, item, picture.fileName());
    QVERIFY2(added, qPrintable(store.errorString()));
    QCOMPARE(added->fileName, QStringLiteral("plate.png"));
}

// The same picture of two items, and attached twice to one, is one blob;
// attached twice to one item it is one attachment, with one uuid on every
// laptop.
void TestAttachmentStore::keepsTheSameBytesOnce()
{
    const Journal journal;
    QVERIFY(journal.isOpen());
    AttachmentStore store(journal.database());
    const QByteArray bytes = PictureBytes::picture(40, 30, "PNG");

    const std::optional<Attachment> first = store.add(Attachment::Owner::Item, item, QStringLiteral("a.png"), bytes);
    const std::optional<Attachment> again = store.add(Attachment::Owner::Item, item, QStringLiteral("b.png"), bytes);
    const std::optional<Attachment> other =
        store.add(Attachment::Owner::Item, otherItem, QStringLiteral("c.png"), bytes);
    QVERIFY(first && again && other);
    QCOMPARE(again->uuid, first->uuid);
    QCOMPARE(again->fileName, QStringLiteral("a.png"));
    QVERIFY(other->uuid != first->uuid);
    QCOMPARE(first->uuid, AttachmentStore::uuidFor(Attachment::Owner::Item, item, AttachmentStore::hashOf(bytes)));
    QCOMPARE(journal.count(QStringLiteral("SELECT count(*) FROM blobs")), 1);
    QCOMPARE(journal.count(QStringLiteral("SELECT count(*) FROM attachments")), 2);
    QCOMPARE(journal.count(QStringLiteral("SELECT max(version) FROM attachments")), 1);
}

// Removed, it is gone from the list as a new version that goes to the
// server; its bytes stay for the other item that has them. Attached again,
// it is back as the version after.
void TestAttachmentStore::aRemovalIsTheNextVersion()
{
    const Journal journal;
    QVERIFY(journal.isOpen());
    AttachmentStore store(journal.database());
    const QByteArray bytes = PictureBytes::picture(40, 30, "PNG");
    const std::optional<Attachment> added = store.add(Attachment::Owner::Test, item, QStringLiteral("a.png"), bytes);
    QVERIFY(added);
    QVERIFY(store.add(Attachment::Owner::Test, otherItem, QStringLiteral("a.png"), bytes));

    QVERIFY(store.remove(added->uuid));
    QVERIFY(store.remove(added->uuid));
    QVERIFY(store.list(Attachment::Owner::Test, item).isEmpty());
    QCOMPARE(journal.count(QStringLiteral("SELECT version FROM attachments WHERE removed = 1")), 2);
    QCOMPARE(store.bytes(added->hash), bytes);

    QVERIFY(store.add(Attachment::Owner::Test, item, QStringLiteral("again.png"), bytes));
    const QList<Attachment> listed = store.list(Attachment::Owner::Test, item);
    QCOMPARE(listed.size(), 1);
    QCOMPARE(listed.first().fileName, QStringLiteral("again.png"));
    QCOMPARE(journal.count(QStringLiteral("SELECT version FROM attachments WHERE uuid = '%1'").arg(added->uuid)), 3);
}

void TestAttachmentStore::givesThePictureScaled()
{
    const Journal journal;
    QVERIFY(journal.isOpen());
    AttachmentStore store(journal.database());
    const std::optional<Attachment> picture = store.add(Attachment::Owner::Test, item, QStringLiteral("wide.jpg"),
                                                        PictureBytes::picture(800, 400, "JPG"));
    const std::optional<Attachment> document =
        store.add(Attachment::Owner::Test, item, QStringLiteral("sheet.pdf"), PictureBytes::pdf());
    QVERIFY(picture && document);
    QCOMPARE(store.picture(*picture, QSize(200, 200)).size(), QSize(200, 100));
    QVERIFY(store.picture(*document, QSize(200, 200)).isNull());
}

QTEST_MAIN(TestAttachmentStore)
#include "tst_attachmentstore.moc"
