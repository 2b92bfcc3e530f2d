// Copyright (c) 2026 The Tessra developers
// SPDX-License-Identifier: MIT
#include "export/spreadsheetcsv.h"
#include "models/columnset.h"
#include "models/datamodel.h"
#include "models/modelfactory.h"
#include "support/csvtext.h"
#include "util/csvline.h"
#include "support/samplerecords.h"
#include "support/tempworkdir.h"

#include <QTest>

#include <limits>

namespace {
std::unique_ptr<DataModel> tableOf(const ColumnSet &columns, const QSharedPointer<DMMData> &record, bool stored)
{
    std::unique_ptr<DataModel> model = stored ? ModelFactory::createStoredModel(record->mode, columns.columns(record->mode))
                                              : ModelFactory::createLiveModel(record->mode, columns.columns(record->mode));
    model->addData(record);
    return model;
}

// "header=cell" for every column.
QStringList namedCells(const QStringList &header, const QStringList &row)
{
    QStringList named;
    for (int column = 0; column < header.size(); ++column)
        named << header.at(column) + QLatin1Char('=') + row.value(column);
    return named;
}
} // namespace

class TestSpreadsheetCsv : public QObject
{
    Q_OBJECT

private slots:
    void everyQuantityInTheUnitOfItsColumn_data();
    void everyQuantityInTheUnitOfItsColumn();
    void dashesOfTheTableAreEmptyCells();
    void fileReadsBackAsTheRows();
};

void TestSpreadsheetCsv::everyQuantityInTheUnitOfItsColumn_data()
{
    QTest::addColumn<QSharedPointer<DMMData>>("record");
    QTest::addColumn<QStringList>("expected");

    const QString when = QStringLiteral("Date/Time=2026-03-14T09:26:53.500Z");
    QTest::newRow("IR in GΩ, current in µA")
        << QSharedPointer<DMMData>(SampleRecords::ir())
        << QStringList{"No.=1", when, "Mode=IR", "RES (MΩ)=12300", "LC (µA)=0.04", "V-Set (V)=500", "V-Out (V)=498",
                       "DAR=1.52", "PI=2.31", "Time (s)=65"};
    {
        auto record = SampleRecords::ir();
        record->resistance = ValueBox{"0.50", 0.5, "TΩ"};
        record->resistanceOverRange = true;
        record->leakageCurrent = ValueBox{"35", 35, "nA"};
        record->dar = ValueBox{"----", 0, ""};
        QTest::newRow("beyond the range in TΩ, current in nA, no DAR")
            << QSharedPointer<DMMData>(record)
            << QStringList{"No.=1", when, "Mode=IR", "RES (MΩ)=>500000", "LC (µA)=0.035", "V-Set (V)=500",
                           "V-Out (V)=498", "DAR=", "PI=2.31", "Time (s)=65"};
    }
    {
        auto record = SampleRecords::ir();
        record->resistance = ValueBox{"1", std::numeric_limits<double>::infinity(), "MΩ"};
        record->leakageCurrent = ValueBox{"1.2", 1.2, "mA"};
        QTest::newRow("no resistance, current in mA")
            << QSharedPointer<DMMData>(record)
            << QStringList{"No.=1", when, "Mode=IR", "RES (MΩ)=", "LC (µA)=1200", "V-Set (V)=500", "V-Out (V)=498",
                           "DAR=1.52", "PI=2.31", "Time (s)=65"};
    }
    QTest::newRow("Time") << QSharedPointer<DMMData>(SampleRecords::time())
                          << QStringList{"No.=1",         when,           "Mode=Time",       "RES (MΩ)=12300",
                                         "Time (s)=168",  "Time-Set (s)=600", "LC (µA)=0.04", "V-Set (V)=500",
                                         "V-Out (V)=498"};
    QTest::newRow("PI") << QSharedPointer<DMMData>(SampleRecords::pi())
                        << QStringList{"No.=1",          when,           "Mode=PI",           "RES1 (MΩ)=5200",
                                       "RES2 (MΩ)=11400", "PI=2.19",      "Time (s)=168",      "Time-Set1 (s)=60",
                                       "Time-Set2 (s)=600", "LC (µA)=0.04", "V-Set (V)=500",   "V-Out (V)=498"};
    QTest::newRow("DAR") << QSharedPointer<DMMData>(SampleRecords::dar())
                         << QStringList{"No.=1",          when,           "Mode=DAR",          "RES1 (MΩ)=5200",
                                        "RES2 (MΩ)=11400", "DAR=1.37",     "Time (s)=168",      "Time-Set1 (s)=60",
                                        "Time-Set2 (s)=600", "LC (µA)=0.04", "V-Set (V)=500",   "V-Out (V)=498"};
    QTest::newRow("COMP") << QSharedPointer<DMMData>(SampleRecords::comp())
                          << QStringList{"No.=1",          when,           "Mode=COMP",     "RES-COMP (MΩ)=100",
                                         "RES (MΩ)=12300", "Result=PASS",  "LC (µA)=0.04", "V-Set (V)=500",
                                         "V-Out (V)=498"};
    QTest::newRow("CAP") << QSharedPointer<DMMData>(SampleRecords::cap())
                         << QStringList{"No.=1", when, "Mode=CAP", "CAP (μF)=0.47", "V-Set (V)=1000"};
    QTest::newRow("VOLT") << QSharedPointer<DMMData>(SampleRecords::volt())
                          << QStringList{"No.=1", when, "Mode=VOLT", "VOLT (V)=230", "ACDC=AC"};
    QTest::newRow("RES in Ω") << QSharedPointer<DMMData>(SampleRecords::res())
                              << QStringList{"No.=1", when, "Mode=RES", "RES (Ω)=47.5"};
}

void TestSpreadsheetCsv::everyQuantityInTheUnitOfItsColumn()
{
    QFETCH(QSharedPointer<DMMData>, record);
    QFETCH(QStringList, expected);
    const ColumnSet columns;
    const std::unique_ptr<DataModel> table = tableOf(columns, record, false);
    QCOMPARE(namedCells(SpreadsheetCsv::header(*table, record->mode), SpreadsheetCsv::row(*table, 0)), expected);
}

// The meter's memory keeps no date for a record, nor some of its values:
// the stored tables show a dash there, which is no number.
void TestSpreadsheetCsv::dashesOfTheTableAreEmptyCells()
{
    const ColumnSet columns;
    for (int mode = 0; mode < DMMData::modeCount; ++mode) {
        const std::unique_ptr<DataModel> table =
            tableOf(columns, SampleRecords::ofMode(static_cast<DMMData::DataMode>(mode)), true);
        const QStringList shown = CsvLine::rowCells(*table, 0);
        const QStringList cells = SpreadsheetCsv::row(*table, 0);
        QCOMPARE(cells.size(), shown.size());
        for (int column = 0; column < shown.size(); ++column) {
            if (shown.at(column) == QLatin1String("-"))
                QVERIFY2(cells.at(column).isEmpty(), qPrintable(DMMData::modeName(mode) + QString::number(column)));
            else
                QVERIFY2(!cells.at(column).isEmpty(), qPrintable(DMMData::modeName(mode) + QString::number(column)));
        }
    }
}

void TestSpreadsheetCsv::fileReadsBackAsTheRows()
{
    const TempWorkDir dir;
    const ColumnSet columns;
    const std::unique_ptr<DataModel> table = tableOf(columns, SampleRecords::irAt(0, 2.0, "GΩ"), false);
    table->addData(SampleRecords::irAt(1, 750.0));
    QString reason;
    QVERIFY(SpreadsheetCsv::write(*table, DMMData::dmIR, dir.filePath("sheet.csv"), reason));
    const QList<QStringList> rows = CsvText::readFile(dir.filePath("sheet.csv"));
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows.at(0), SpreadsheetCsv::header(*table, DMMData::dmIR));
    QCOMPARE(rows.at(1).at(3), QStringLiteral("2000"));
    QCOMPARE(rows.at(2).at(3), QStringLiteral("750"));
    QCOMPARE(rows.at(2).at(1), QStringLiteral("2026-03-14T09:26:54.500Z"));

    QVERIFY(!SpreadsheetCsv::write(*table, DMMData::dmIR, dir.filePath("missing/sheet.csv"), reason));
    QVERIFY(!reason.isEmpty());
}

QTEST_MAIN(TestSpreadsheetCsv)
#include "tst_spreadsheetcsv.moc"
