// Copyright (c) 2026 The Tessra developers
// SPDX-License-Identifier: MIT
#include "insulation/worklist.h"

#include <QTest>

namespace {
const QDate today(2026, 12, 12);
const QDate lastYear(2025, 12, 1);

// "U-E done, V-E" as a list of points reads.
QString text(const QList<WorkList::Point> &points)
{
    QStringList parts;
    for (const WorkList::Point &point : points)
        parts << (point.testPoint.isEmpty() ? QStringLiteral("item") : point.testPoint)
                + (point.done ? QStringLiteral(" done") : QString());
    return parts.join(QStringLiteral(", "));
}
} // namespace

Q_DECLARE_METATYPE(QList<WorkList::Tested>)

class TestWorkList : public QObject
{
    Q_OBJECT

private slots:
    void pointsAreTickedOffByTodaysTests_data();
    void pointsAreTickedOffByTodaysTests();
};

void TestWorkList::pointsAreTickedOffByTodaysTests_data()
{
    QTest::addColumn<QList<WorkList::Tested>>("tests");
    QTest::addColumn<QString>("points");

    const QList<WorkList::Tested> phases{{"W-E", lastYear}, {"U-E", lastYear}, {"V-E", lastYear}};
    QTest::newRow("never tested: the item as a whole") << QList<WorkList::Tested>{} << "item";
    QTest::newRow("tested before without points") << QList<WorkList::Tested>{{"", lastYear}} << "item";
    QTest::newRow("the whole item, tested today") << QList<WorkList::Tested>{{"", lastYear}, {"", today}}
                                                  << "item done";
    QTest::newRow("the whole item, tested today at a point")
        << QList<WorkList::Tested>{{"", lastYear}, {"U-E", today}} << "U-E done, item done";
    QTest::newRow("three phases, in order, none yet") << phases << "U-E, V-E, W-E";
    QTest::newRow("one phase today") << phases + QList<WorkList::Tested>{{"V-E", today}} << "U-E, V-E done, W-E";
    QTest::newRow("a point as typed otherwise") << phases + QList<WorkList::Tested>{{" u-e ", today}}
                                                << "U-E done, V-E, W-E";
    QTest::newRow("every phase today") << phases + QList<WorkList::Tested>{{"U-E", today}, {"V-E", today},
                                                                           {"W-E", today}}
                                       << "U-E done, V-E done, W-E done";
    QTest::newRow("a new point today is listed, done")
        << phases + QList<WorkList::Tested>{{"U-V", today}} << "U-E, U-V done, V-E, W-E";
    QTest::newRow("a test today that names no point ticks none")
        << phases + QList<WorkList::Tested>{{"", today}} << "U-E, V-E, W-E, item done";
    QTest::newRow("yesterday's test ticks nothing off")
        << phases + QList<WorkList::Tested>{{"U-E", today.addDays(-1)}} << "U-E, V-E, W-E";
    QTest::newRow("cores, numbers as numbers")
        << QList<WorkList::Tested>{{"core 10-E", lastYear}, {"core 2-E", lastYear}, {"core 1-E", lastYear}}
        << "core 1-E, core 2-E, core 10-E";
}

void TestWorkList::pointsAreTickedOffByTodaysTests()
{
    QFETCH(QList<WorkList::Tested>, tests);
    QFETCH(QString, points);
    QCOMPARE(text(WorkList::pointsOf(tests, today)), points);
}

QTEST_GUILESS_MAIN(TestWorkList)
#include "tst_worklist.moc"
