// Copyright (c) 2026 The Tessra developers
// SPDX-License-Identifier: MIT
#include "export/testscsvexport.h"
#include "journal/equipmentstore.h"
#include "journal/journalwriter.h"
#include "journal/sessioncutter.h"
#include "journal/teststore.h"
#include "meter/mydmm.h"
#include "sim/democycle.h"
#include "support/csvtext.h"
#include "support/tempworkdir.h"

#include <QDateTime>
#include <QFile>
#include <QTest>

#include <algorithm>

namespace {
// A session of the demonstration meter's round, cut into tests.
QList<InsulationTest> recordRound(JournalWriter &writer)
{
    qint64 time = 1765360000000;
    for (const QByteArray &frame : DemoCycle(1).liveFrames()) {
        JournalReading reading;
        reading.timeMs = time += 300;
        reading.frame = frame;
        writer.write(reading);
    }
    writer.endSession();
    SessionCutter::cutEnded(writer.database());
    QList<InsulationTest> tests = TestStore(writer.database()).list();
    std::reverse(tests.begin(), tests.end());
    return tests;
}
} // namespace

class TestTestsCsvExport : public QObject
{
    Q_OBJECT

private slots:
    void oneRowPerTestWithItsItem();
    void itemsGiveTheirPlateAndWhenTheyAreDue();
};

// Every test a row with its item's fields; an item without tests a row of
// its own; text with commas, quotes and line breaks stays one cell, and
// text that a spreadsheet would run as a formula is kept as text.
void TestTestsCsvExport::oneRowPerTestWithItsItem()
{
    const TempWorkDir dir;
    JournalWriter writer(dir.filePath("journal.sqlite"), QStringLiteral("window"));
    QVERIFY(writer.open());
    const QList<InsulationTest> tests = recordRound(writer);
    QVERIFY(tests.size() > 5);

    EquipmentStore register_(writer.database());
    EquipmentItem pump;
    pump.tag = QStringLiteral("P-101");
    pump.description = QStringLiteral("Feed pump, \"north\" hall, 55 kW");
    pump.kind = TestDetails::EquipmentKind::RotatingMachine;
    pump.ratedKilovolts = 0.4;
    QVERIFY(register_.save(pump));
    EquipmentItem spare;
    spare.tag = QStringLiteral("SPARE-1");
    QVERIFY(register_.save(spare));
    // A tag or note anyone on the team could type, or a server could carry.
    EquipmentItem planted;
    planted.tag = QStringLiteral("=HYPERLINK(\"http://x.example\",\"P-101\")");
    planted.notes = QStringLiteral("@SUM(A1)");
    QVERIFY(register_.save(planted));
    TestStore store(writer.database());
    TestDetails details;
    details.equipment = QStringLiteral("p-101");
    details.notes = QStringLiteral("dry,\nclean");
    details.insulationCelsius = 25;
    details.testPoint = QStringLiteral("U-E");
    for (int i = 0; i < 3; ++i)
        QVERIFY(store.saveDetails(tests.at(i).id, details));

    TestsCsvExport csv(writer.database());
    QVERIFY2(csv.write(dir.filePath("register.csv")), qPrintable(csv.errorString()));
    const QList<QStringList> rows = CsvText::readFile(dir.filePath("register.csv"));
    QCOMPARE(rows.first(), TestsCsvExport::header());
    QCOMPARE(rows.size(), 1 + tests.size() + 2);

    const int tag = 0;
    const int description = 1;
    const int testId = 10;
    const int notes = TestsCsvExport::header().indexOf(QStringLiteral("Notes"));
    const int verdict = TestsCsvExport::header().indexOf(QStringLiteral("Verdict"));
    QStringList pumpTests;
    int neutralised = 0;
    for (const QStringList &row : rows.mid(1)) {
        QCOMPARE(row.size(), TestsCsvExport::header().size());
        if (row.at(tag) == QLatin1String("P-101")) {
            pumpTests << row.at(testId);
            QCOMPARE(row.at(description), pump.description);
            QCOMPARE(row.at(notes), details.notes);
            QCOMPARE(row.at(TestsCsvExport::header().indexOf(QStringLiteral("Test point"))), details.testPoint);
            QCOMPARE(row.at(TestsCsvExport::header().indexOf(QStringLiteral("Tested"))),
                     row.at(TestsCsvExport::header().indexOf(QStringLiteral("Started"))));
            QVERIFY(!row.at(verdict).isEmpty());
        }
        if (row.at(tag) == QLatin1String("SPARE-1"))
            QVERIFY(row.at(testId).isEmpty());
        if (row.at(tag).contains(QLatin1String("HYPERLINK"))) {
            ++neutralised;
            QCOMPARE(row.at(tag), QLatin1Char('\'') + planted.tag);
            QVERIFY(row.contains(QStringLiteral("'@SUM(A1)")));
        }
    }
    QCOMPARE(neutralised, 1);
    QCOMPARE(pumpTests, (QStringList{QString::number(tests.at(0).id), QString::number(tests.at(1).id),
                                     QString::number(tests.at(2).id)}));
    QVERIFY(CsvText::readAll(dir.filePath("register.csv")).startsWith("Tag,Description,"));
}

// The plate and the due columns come after the test's own, on every row of
// the item; a plain voltage reading is no test of the item's insulation and
// does not make its last test, even when it is the newest.
void TestTestsCsvExport::itemsGiveTheirPlateAndWhenTheyAreDue()
{
    const TempWorkDir dir;
    JournalWriter writer(dir.filePath("journal.sqlite"), QStringLiteral("window"));
    QVERIFY(writer.open());
    const QList<InsulationTest> tests = recordRound(writer);
    const auto volt = std::find_if(tests.cbegin(), tests.cend(),
                                   [](const InsulationTest &test) { return test.mode == DMMData::dmVOLT; });
    QVERIFY(volt != tests.cend());
    QCOMPARE(tests.first().mode, int(DMMData::dmIR));

    EquipmentStore register_(writer.database());
    EquipmentItem transformer;
    transformer.tag = QStringLiteral("T-1");
    transformer.kind = TestDetails::EquipmentKind::Transformer;
    transformer.intervalMonths = 12;
    transformer.nameplate.maker = QStringLiteral("TBEA");
    transformer.nameplate.year = 2009;
    transformer.nameplate.power = 1250;
    transformer.nameplate.powerUnit = EquipmentItem::Nameplate::PowerUnit::KilovoltAmperes;
    transformer.nameplate.ratio = QStringLiteral("10/0.4 kV");
    transformer.nameplate.fields = {{QStringLiteral("Vector group"), QStringLiteral("Dyn11")}};
    QVERIFY(register_.save(transformer));
    EquipmentItem spare;
    spare.tag = QStringLiteral("SPARE-1");
    spare.intervalMonths = 6;
    QVERIFY(register_.save(spare));
    TestStore store(writer.database());
    TestDetails details;
    details.equipment = QStringLiteral("T-1");
    QVERIFY(store.saveDetails(tests.first().id, details));
    details.testedMs = QDateTime(QDate(2026, 6, 1), QTime(9, 0)).toMSecsSinceEpoch();
    QVERIFY(store.saveDetails(volt->id, details));

    TestsCsvExport csv(writer.database());
    const QDate testedOn = QDateTime::fromMSecsSinceEpoch(tests.first().startedMs).date();
    csv.setDueDay(testedOn.addYears(1).addDays(1), 30);
    QVERIFY2(csv.write(dir.filePath("register.csv")), qPrintable(csv.errorString()));
    const QList<QStringList> rows = CsvText::readFile(dir.filePath("register.csv"));
    const QStringList header = TestsCsvExport::header();
    QCOMPARE(header.mid(header.indexOf(QStringLiteral("Tested")) + 1),
             (QStringList{QStringLiteral("Test interval (months)"), QStringLiteral("Maker"), QStringLiteral("Model"),
                          QStringLiteral("Serial number"), QStringLiteral("Year of manufacture"),
                          QStringLiteral("Rated power"), QStringLiteral("Power unit"), QStringLiteral("Speed (rpm)"),
                          QStringLiteral("Ratio"), QStringLiteral("Nameplate fields"), QStringLiteral("Last tested"),
                          QStringLiteral("Next due"), QStringLiteral("Due state")}));
    const auto cell = [&header](const QStringList &row, const char *column) {
        return row.at(header.indexOf(QString::fromUtf8(column)));
    };
    int transformerRows = 0;
    for (const QStringList &row : rows.mid(1)) {
        QCOMPARE(row.size(), header.size());
        if (row.first() == QLatin1String("T-1")) {
            ++transformerRows;
            QCOMPARE(cell(row, "Test interval (months)"), QStringLiteral("12"));
            QCOMPARE(cell(row, "Maker"), QStringLiteral("TBEA"));
            QCOMPARE(cell(row, "Year of manufacture"), QStringLiteral("2009"));
            QCOMPARE(cell(row, "Rated power"), QStringLiteral("1250"));
            QCOMPARE(cell(row, "Power unit"), QStringLiteral("kVA"));
            QCOMPARE(cell(row, "Speed (rpm)"), QString());
            QCOMPARE(cell(row, "Ratio"), QStringLiteral("10/0.4 kV"));
            QCOMPARE(cell(row, "Nameplate fields"), QStringLiteral("Vector group: Dyn11"));
            QCOMPARE(cell(row, "Last tested"), testedOn.toString(Qt::ISODate));
            QCOMPARE(cell(row, "Next due"), testedOn.addYears(1).toString(Qt::ISODate));
            QCOMPARE(cell(row, "Due state"), QStringLiteral("overdue"));
        } else if (row.first() == QLatin1String("SPARE-1")) {
            QCOMPARE(cell(row, "Test interval (months)"), QStringLiteral("6"));
            QCOMPARE(cell(row, "Last tested"), QString());
            QCOMPARE(cell(row, "Next due"), QString());
            QCOMPARE(cell(row, "Due state"), QStringLiteral("not tested yet"));
        } else {
            QCOMPARE(cell(row, "Due state"), QString());
        }
    }
    QCOMPARE(transformerRows, 2);
}

QTEST_GUILESS_MAIN(TestTestsCsvExport)
#include "tst_testscsvexport.moc"
