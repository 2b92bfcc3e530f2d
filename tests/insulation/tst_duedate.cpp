// Copyright (c) 2026 The Tessra developers
// SPDX-License-Identifier: MIT
#include "insulation/duedate.h"

#include <QDateTime>
#include <QTest>

Q_DECLARE_METATYPE(DueDate::State)

class TestDueDate : public QObject
{
    Q_OBJECT

private slots:
    void nextDueCountsCalendarMonths_data();
    void nextDueCountsCalendarMonths();
    void stateAtItsBoundaries_data();
    void stateAtItsBoundaries();
    void standingTakesTheLocalDayOfTheLastTest();
};

void TestDueDate::nextDueCountsCalendarMonths_data()
{
    QTest::addColumn<QDate>("lastTested");
    QTest::addColumn<int>("months");
    QTest::addColumn<QDate>("next"); // invalid: none

    QTest::newRow("mid-month") << QDate(2026, 3, 15) << 1 << QDate(2026, 4, 15);
    QTest::newRow("a year") << QDate(2025, 11, 3) << 12 << QDate(2026, 11, 3);
    QTest::newRow("across the year's end") << QDate(2026, 11, 30) << 3 << QDate(2027, 2, 28);
    QTest::newRow("31 Jan + 1 in a common year: 28 Feb") << QDate(2026, 1, 31) << 1 << QDate(2026, 2, 28);
    QTest::newRow("31 Jan + 1 in a leap year: 29 Feb") << QDate(2028, 1, 31) << 1 << QDate(2028, 2, 29);
    QTest::newRow("31 Mar + 1: 30 Apr") << QDate(2026, 3, 31) << 1 << QDate(2026, 4, 30);
    QTest::newRow("30 Apr + 1 stays the 30th, not May's end") << QDate(2026, 4, 30) << 1 << QDate(2026, 5, 30);
    QTest::newRow("31 Aug + 6: 28 Feb") << QDate(2026, 8, 31) << 6 << QDate(2027, 2, 28);
    QTest::newRow("29 Feb + 12: 28 Feb") << QDate(2028, 2, 29) << 12 << QDate(2029, 2, 28);
    QTest::newRow("29 Feb + 48: 29 Feb") << QDate(2028, 2, 29) << 48 << QDate(2032, 2, 29);
    QTest::newRow("1900 is no leap year") << QDate(1899, 2, 28) << 12 << QDate(1900, 2, 28);
    QTest::newRow("2000 is one") << QDate(1999, 1, 31) << 13 << QDate(2000, 2, 29);
    QTest::newRow("31 Dec + 2: 28 Feb") << QDate(2026, 12, 31) << 2 << QDate(2027, 2, 28);
    QTest::newRow("no interval") << QDate(2026, 3, 15) << 0 << QDate();
    QTest::newRow("a negative interval is none") << QDate(2026, 3, 15) << -6 << QDate();
    QTest::newRow("never tested") << QDate() << 12 << QDate();
}

void TestDueDate::nextDueCountsCalendarMonths()
{
    QFETCH(QDate, lastTested);
    QFETCH(int, months);
    QFETCH(QDate, next);
    QCOMPARE(DueDate::next(lastTested, months), next);
}

void TestDueDate::stateAtItsBoundaries_data()
{
    QTest::addColumn<QDate>("lastTested");
    QTest::addColumn<int>("months");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<int>("warningDays");
    QTest::addColumn<DueDate::State>("state");
    QTest::addColumn<int>("daysLeft");

    // Due on 2026-06-30.
    const QDate last(2025, 12, 31);
    QTest::newRow("a day beyond the warning: in order")
        << last << 6 << QDate(2026, 5, 30) << 30 << DueDate::State::InOrder << 31;
    QTest::newRow("the warning's first day: due") << last << 6 << QDate(2026, 5, 31) << 30 << DueDate::State::Due << 30;
    QTest::newRow("on the day: due") << last << 6 << QDate(2026, 6, 30) << 30 << DueDate::State::Due << 0;
    QTest::newRow("the day after: overdue") << last << 6 << QDate(2026, 7, 1) << 30 << DueDate::State::Overdue << -1;
    QTest::newRow("no warning, the day before: in order")
        << last << 6 << QDate(2026, 6, 29) << 0 << DueDate::State::InOrder << 1;
    QTest::newRow("no warning, on the day: due") << last << 6 << QDate(2026, 6, 30) << 0 << DueDate::State::Due << 0;
    QTest::newRow("a year overdue across a leap day")
        << QDate(2027, 2, 28) << 12 << QDate(2029, 2, 28) << 30 << DueDate::State::Overdue << -366;
    QTest::newRow("never tested") << QDate() << 12 << QDate(2026, 6, 30) << 30 << DueDate::State::NotTested << 0;
    QTest::newRow("never tested, no interval")
        << QDate() << 0 << QDate(2026, 6, 30) << 30 << DueDate::State::NotTested << 0;
    QTest::newRow("tested, no interval") << last << 0 << QDate(2036, 6, 30) << 30 << DueDate::State::NoInterval << 0;
}

void TestDueDate::stateAtItsBoundaries()
{
    QFETCH(QDate, lastTested);
    QFETCH(int, months);
    QFETCH(QDate, today);
    QFETCH(int, warningDays);
    QFETCH(DueDate::State, state);
    QFETCH(int, daysLeft);
    QCOMPARE(DueDate::state(lastTested, months, today, warningDays), state);
    QCOMPARE(DueDate::daysLeft(lastTested, months, today), daysLeft);
}

// A test at 23:30 on the 31st is a test of the 31st where the technician
// works, whatever the hour in UTC.
void TestDueDate::standingTakesTheLocalDayOfTheLastTest()
{
    const qint64 lateEvening = QDateTime(QDate(2026, 1, 31), QTime(23, 30)).toMSecsSinceEpoch();
    const DueDate::Standing standing = DueDate::standing(lateEvening, 1, QDate(2026, 2, 28), 0);
    QCOMPARE(standing.lastTested, QDate(2026, 1, 31));
    QCOMPARE(standing.next, QDate(2026, 2, 28));
    QCOMPARE(standing.state, DueDate::State::Due);
    QCOMPARE(DueDate::standing(0, 1, QDate(2026, 2, 28), 0).state, DueDate::State::NotTested);
}

QTEST_GUILESS_MAIN(TestDueDate)
#include "tst_duedate.moc"
