// Copyright (c) 2026 The Tessra developers
// SPDX-License-Identifier: MIT
#include "support/picturebytes.h"
#include "support/tempworkdir.h"
#include "util/imagefile.h"

#include <QFile>
#include <QTest>

#include <sys/stat.h>

namespace {
bool writeFile(const QString &name, const QByteArray &bytes)
{
    QFile file(name);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}
} // namespace

class TestImageFile : public QObject
{
    Q_OBJECT

private slots:
    void boundsHold_data();
    void boundsHold();
};

void TestImageFile::boundsHold_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QSize>("fitInto");
    QTest::addColumn<QSize>("size"); // 0 × 0: refused
    QTest::addColumn<QString>("reason");

    QTest::newRow("a picture") << "picture.png" << QSize() << QSize(400, 200) << QString();
    QTest::newRow("scaled as it is decoded") << "picture.png" << QSize(100, 100) << QSize(100, 50) << QString();
    QTest::newRow("smaller than the box stays") << "picture.png" << QSize(800, 800) << QSize(400, 200) << QString();
    QTest::newRow("a header of 20 000 × 20 000") << "huge.png" << QSize() << QSize(0, 0) << "million pixels";
    QTest::newRow("larger than the byte limit") << "large.png" << QSize() << QSize(0, 0) << "larger than";
    QTest::newRow("a pipe") << "pipe.png" << QSize() << QSize(0, 0) << "no regular file";
    QTest::newRow("a directory") << "folder.png" << QSize() << QSize(0, 0) << "no regular file";
    QTest::newRow("a device") << "/dev/zero" << QSize() << QSize(0, 0) << "no regular file";
    QTest::newRow("no picture") << "notes.png" << QSize() << QSize(0, 0) << "no picture";
    QTest::newRow("damaged") << "damaged.png" << QSize() << QSize(0, 0) << "damaged";
    QTest::newRow("missing") << "missing.png" << QSize() << QSize(0, 0) << "cannot be read";
}

// A pipe with no writer would block a plain open for ever; refused at once.
void TestImageFile::boundsHold()
{
    QFETCH(QString, file);
    QFETCH(QSize, fitInto);
    QFETCH(QSize, size);
    QFETCH(QString, reason);
    TempWorkDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(writeFile(QStringLiteral("picture.png"), PictureBytes::picture(400, 200, "PNG")));
    QVERIFY(writeFile(QStringLiteral("huge.png"), PictureBytes::pngClaiming(20000, 20000)));
    QVERIFY(writeFile(QStringLiteral("large.png"), PictureBytes::picture(400, 200, "PNG") + QByteArray(300 * 1024, '\0')));
    QVERIFY(writeFile(QStringLiteral("notes.png"), "not a picture at all"));
    QVERIFY(writeFile(QStringLiteral("damaged.png"), PictureBytes::picture(400, 200, "PNG").left(120)));
    QCOMPARE(::mkfifo("pipe.png", 0600), 0);
    QVERIFY(QDir().mkdir(QStringLiteral("folder.png")));

    ImageFile::Limits limits;
    limits.maxBytes = 256 * 1024;
    limits.maxPixels = 4 * 1000 * 1000;
    limits.fitInto = fitInto;
    QString error;
    const QImage image = ImageFile::read(file, limits, &error);
    QCOMPARE(image.size(), size);
    QVERIFY2(error.contains(reason), qPrintable(error));
}

QTEST_MAIN(TestImageFile)
#include "tst_imagefile.moc"
