// Copyright (c) 2026 The Tessra developers
// SPDX-License-Identifier: MIT
#include "insulation/calibrationstate.h"
#include "util/datetext.h"

#include <QTest>

Q_DECLARE_METATYPE(CalibrationState::State)
Q_DECLARE_METATYPE(std::optional<Instrument>)

class TestCalibrationState : public QObject
{
    Q_OBJECT

private slots:
    void judgedByTheTestsDay_data();
    void judgedByTheTestsDay();
    void saysTheDates();
};

namespace {
Instrument calibrated(const QDate &on, const QDate &due)
{
    Instrument meter;
    meter.serial = QStringLiteral("A1B2C3");
    meter.model = QStringLiteral("IR 5kV");
    meter.calibratedOn = on;
    meter.calibrationDue = due;
    return meter;
}
} // namespace

void TestCalibrationState::judgedByTheTestsDay_data()
{
    QTest::addColumn<std::optional<Instrument>>("meter");
    QTest::addColumn<QDate>("tested");
    QTest::addColumn<CalibrationState::State>("state");

    const Instrument meter = calibrated(QDate(2026, 1, 5), QDate(2027, 1, 5));
    QTest::newRow("before the due day") << std::optional<Instrument>(meter) << QDate(2026, 6, 1)
                                        << CalibrationState::State::Calibrated;
    QTest::newRow("on the due day") << std::optional<Instrument>(meter) << QDate(2027, 1, 5)
                                    << CalibrationState::State::Calibrated;
    QTest::newRow("the day after") << std::optional<Instrument>(meter) << QDate(2027, 1, 6)
                                   << CalibrationState::State::Overdue;
    QTest::newRow("years after") << std::optional<Instrument>(meter) << QDate(2031, 1, 1)
                                 << CalibrationState::State::Overdue;
    QTest::newRow("a day not known is not overdue")
        << std::optional<Instrument>(meter) << QDate() << CalibrationState::State::Calibrated;
    QTest::newRow("only a due date entered") << std::optional<Instrument>(calibrated(QDate(), QDate(2026, 2, 28)))
                                             << QDate(2026, 3, 1) << CalibrationState::State::Overdue;
    QTest::newRow("a meter only seen") << std::optional<Instrument>(calibrated(QDate(), QDate()))
                                       << QDate(2026, 6, 1) << CalibrationState::State::NotRecorded;
    QTest::newRow("only the calibration day entered")
        << std::optional<Instrument>(calibrated(QDate(2020, 1, 1), QDate())) << QDate(2026, 6, 1)
        << CalibrationState::State::NotRecorded;
    QTest::newRow("no meter") << std::optional<Instrument>() << QDate(2026, 6, 1)
                              << CalibrationState::State::NotRecorded;
}

// The test's day decides, not today: a test made in calibration stays so.
void TestCalibrationState::judgedByTheTestsDay()
{
    QFETCH(std::optional<Instrument>, meter);
    QFETCH(QDate, tested);
    QFETCH(CalibrationState::State, state);
    QCOMPARE(CalibrationState::of(meter, tested), state);
}

void TestCalibrationState::saysTheDates()
{
    const Instrument meter = calibrated(QDate(2026, 1, 5), QDate(2027, 1, 5));
    const QString on = DateText::date(meter.calibratedOn);
    const QString due = DateText::date(meter.calibrationDue);
    QCOMPARE(CalibrationState::text(meter, QDate(2027, 1, 5)), QStringLiteral("calibrated on %1, due %2").arg(on, due));
    QCOMPARE(CalibrationState::text(meter, QDate(2027, 1, 6)), QStringLiteral("calibration overdue since %1").arg(due));
    QCOMPARE(CalibrationState::text(std::nullopt, QDate(2027, 1, 6)), QStringLiteral("calibration not recorded"));
    QCOMPARE(CalibrationState::instrumentText(meter), QStringLiteral("IR 5kV, serial A1B2C3"));
    QCOMPARE(CalibrationState::key(CalibrationState::State::Overdue), QStringLiteral("overdue"));
}

QTEST_GUILESS_MAIN(TestCalibrationState)
#include "tst_calibrationstate.moc"
