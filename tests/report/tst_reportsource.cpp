// Copyright (c) 2026 The Tessra developers
// SPDX-License-Identifier: MIT
#include "journal/attachmentstore.h"
#include "journal/equipmentstore.h"
#include "journal/journaldatabase.h"
#include "report/reportsource.h"
#include "support/picturebytes.h"
#include "support/tempworkdir.h"

#include <QSqlQuery>
#include <QTest>

class TestReportSource : public QObject
{
    Q_OBJECT

private slots:
    void gathersTheItemsPicturesAndDocuments();
    void pictureIsKeptSmallAndPrintsOnWhite();
};

// A picture is decoded no larger than print needs; one whose bytes no
// longer decode, or never came down, is named among the documents rather
// than left out.
void TestReportSource::gathersTheItemsPicturesAndDocuments()
{
    TempWorkDir dir;
    JournalDatabase journal(dir.filePath(QStringLiteral("journal.sqlite")));
    QVERIFY(journal.open());
    EquipmentItem motor;
    motor.tag = QStringLiteral("M-1");
    QVERIFY(EquipmentStore(journal.connection()).save(motor));
    AttachmentStore store(journal.connection());
    QVERIFY(store.add(Attachment::Owner::Item, motor.uuid, QStringLiteral("plate.jpg"),
                      PictureBytes::picture(4000, 1000, "JPG"), QStringLiteral("Nameplate")));
    QVERIFY(store.add(Attachment::Owner::Item, motor.uuid, QStringLiteral("sheet.pdf"), PictureBytes::pdf(),
                      QStringLiteral("Datasheet")));
    const std::optional<Attachment> broken = store.add(Attachment::Owner::Item, motor.uuid, QStringLiteral("broken.png"),
                                                       PictureBytes::picture(10, 10, "PNG", Qt::red));
    const std::optional<Attachment> missing = store.add(Attachment::Owner::Item, motor.uuid,
                                                        QStringLiteral("missing.png"),
                                                        PictureBytes::picture(10, 10, "PNG", Qt::blue));
    QVERIFY(broken && missing);
    QSqlQuery query(journal.connection());
    QVERIFY(query.exec(QStringLiteral("UPDATE blobs SET bytes = x'89504E47' WHERE hash = '%1'").arg(broken->hash)));
    QVERIFY(query.exec(QStringLiteral("DELETE FROM blobs WHERE hash = '%1'").arg(missing->hash)));

    ReportSource source(journal.connection());
    const std::optional<ReportContent> content = source.forItem(QStringLiteral("M-1"));
    QVERIFY2(content, qPrintable(source.errorString()));
    QCOMPARE(content->itemAttached.pictures.size(), 1);
    QCOMPARE(content->itemAttached.pictures.first().caption, QStringLiteral("Nameplate"));
    QCOMPARE(content->itemAttached.pictures.first().size, QSize(600, 150));
    QCOMPARE(content->itemAttached.pictures.first().image().size(), QSize(600, 150));
    QCOMPARE(content->itemAttached.documents,
             (QStringList{QStringLiteral("sheet.pdf (Datasheet)"), QStringLiteral("broken.png"),
                          QStringLiteral("missing.png")}));
}

// A site's hundreds of pictures wait for their page compressed; what was
// transparent comes out as the paper's white, not black.
void TestReportSource::pictureIsKeptSmallAndPrintsOnWhite()
{
    QImage drawn(600, 450, QImage::Format_ARGB32);
    drawn.fill(Qt::transparent);
    drawn.setPixelColor(0, 0, Qt::black);
    const ReportContent::Attached::Picture picture(drawn, QStringLiteral("Wiring"));
    QCOMPARE(picture.size, drawn.size());
    QVERIFY2(picture.jpeg.size() < drawn.sizeInBytes() / 20, qPrintable(QString::number(picture.jpeg.size())));
    const QImage printed = picture.image();
    QCOMPARE(printed.size(), drawn.size());
    QVERIFY(qGray(printed.pixel(300, 225)) > 245);

    const ReportContent::Attached::Picture none(QImage(), QStringLiteral("Nothing"));
    QVERIFY(none.image().isNull());
    QVERIFY(!none.size.isValid());
}

QTEST_MAIN(TestReportSource)
#include "tst_reportsource.moc"
