// Copyright (c) 2026 The Tessra developers
// SPDX-License-Identifier: MIT
#include "util/datetext.h"

#include <QLocale>
#include <QTest>

class TestDateText : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void formatsFollowTheProgramsLocale_data();
    void formatsFollowTheProgramsLocale();
};

void TestDateText::cleanup()
{
    QLocale::setDefault(QLocale::c());
}

void TestDateText::formatsFollowTheProgramsLocale_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("month");
    QTest::addColumn<QString>("withSeconds");
    QTest::addColumn<QString>("withoutSeconds");

    // 3 March 2026, 09:05:07: day, month and hour of one digit show whether
    // each is padded as the locale pads it.
    QTest::newRow("Chinese") << QLocale(QLocale::Chinese, QLocale::China) << "2026/3/3" << "2026/3"
                             << "2026/3/3 09:05:07" << "2026/3/3 09:05";
    QTest::newRow("American, two-digit year") << QLocale(QLocale::English, QLocale::UnitedStates) << "3/3/2026"
                                              << "3/2026" << "3/3/2026 09:05:07" << "3/3/2026 09:05";
    QTest::newRow("German, day first") << QLocale(QLocale::German, QLocale::Germany) << "03.03.2026" << "03.2026"
                                       << "03.03.2026 09:05:07" << "03.03.2026 09:05";
    QTest::newRow("ISO order") << QLocale(QLocale::Swedish, QLocale::Sweden) << "2026-03-03" << "2026-03"
                               << "2026-03-03 09:05:07" << "2026-03-03 09:05";
    QTest::newRow("C, whose short format names the month") << QLocale::c() << "2026-03-03" << "2026-03"
                                                           << "2026-03-03 09:05:07" << "2026-03-03 09:05";
}

// Numeric and short enough for a column, the year in full, in the order the
// language writes a date: never an English month name in a Chinese window.
void TestDateText::formatsFollowTheProgramsLocale()
{
    QFETCH(QLocale, locale);
    QLocale::setDefault(locale);
    const QDateTime when(QDate(2026, 3, 3), QTime(9, 5, 7));

    QTEST(DateText::date(when.date()), "date");
    QTEST(QLocale().toString(when.date(), DateText::monthFormat()), "month");
    QTEST(DateText::dateTime(when), "withSeconds");
    QTEST(DateText::dateTime(when, DateText::Seconds::Left), "withoutSeconds");
}

QTEST_GUILESS_MAIN(TestDateText)
#include "tst_datetext.moc"
