// Copyright (c) 2026 The Tessra developers
// SPDX-License-Identifier: MIT
#include "web/livestate.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>

#include <cmath>

namespace {
// A PI test charging as insulation does, `seconds` long, a reading a second.
InsulationTest piTest(int seconds, InsulationTest::Status status = InsulationTest::Status::Running)
{
    InsulationTest test;
    test.mode = DMMData::dmPI;
    test.status = status;
    test.startedMs = 1'800'000'000'000;
    test.setVolts = 1000;
    test.setSeconds = 60;
    test.setSeconds2 = 600;
    for (int s = 1; s <= seconds; ++s) {
        CurvePoint point;
        point.seconds = s;
        point.megohms = 2000.0 - 1500.0 * std::exp(-s / 120.0);
        point.outputVolts = 1000;
        test.curve.append(point);
    }
    return test;
}

QJsonObject stateOf(const LiveState &state)
{
    return QJsonDocument::fromJson(state.stateJson()).object();
}
} // namespace

class TestLiveState : public QObject
{
    Q_OBJECT

private slots:
    void runningTestCarriesCurveMarksAndPrediction();
    void endedTestCarriesItsVerdictAndTheListIsNewestFirst();
    void everyChangeIsHandedOnWhole();
    void pauseInTheWindowIsSaid();
};

void TestLiveState::runningTestCarriesCurveMarksAndPrediction()
{
    LiveState state;
    state.followTest(piTest(90));
    const QJsonObject test = stateOf(state).value("test").toObject();
    QCOMPARE(test.value("running").toBool(), true);
    QCOMPARE(test.value("curve").toArray().size(), 90);
    const QJsonArray marks = test.value("marks").toArray();
    QCOMPARE(marks.size(), 4);
    // Reached marks have a value, the ten-minute one not yet.
    QVERIFY(marks.at(2).toObject().value("megohms").isDouble());
    QVERIFY(marks.at(3).toObject().value("megohms").isNull());
    QVERIFY(!marks.at(0).toObject().value("label").toString().isEmpty());
    QVERIFY(test.value("prediction").toObject().value("line").toString().startsWith("PI at 10 min"));
    QVERIFY(!test.contains("verdict"));
}

void TestLiveState::endedTestCarriesItsVerdictAndTheListIsNewestFirst()
{
    LiveState state;
    for (int i = 0; i < LiveState::recentTests + 2; ++i) {
        InsulationTest test = piTest(30 + i, InsulationTest::Status::Completed);
        test.startedMs += i * 3'600'000;
        state.followTest(test);
        state.keepTest(test);
    }
    const QJsonObject json = stateOf(state);
    const QJsonObject test = json.value("test").toObject();
    QCOMPARE(test.value("running").toBool(), false);
    QVERIFY(!test.value("verdict").toObject().value("text").toString().isEmpty());
    QVERIFY(!test.value("verdict").toObject().value("reasons").toArray().isEmpty());
    QVERIFY(!test.contains("prediction"));
    const QJsonArray tests = QJsonDocument::fromJson(state.testsJson()).array();
    QCOMPARE(tests.size(), LiveState::recentTests);
    QCOMPARE(json.value("tests").toArray(), tests);
    // Newest first: the last test kept started last.
    QVERIFY(tests.at(0).toObject().value("started").toString()
            != tests.at(1).toObject().value("started").toString());
    QCOMPARE(tests.at(0).toObject().value("mode").toString(), QStringLiteral("PI"));

    // A record from the meter's memory is no test of this run's.
    InsulationTest stored = piTest(20, InsulationTest::Status::Completed);
    stored.origin = InsulationTest::Origin::Memory;
    state.keepTest(stored);
    QCOMPARE(QJsonDocument::fromJson(state.testsJson()).array(), tests);
}

void TestLiveState::everyChangeIsHandedOnWhole()
{
    LiveState state;
    QSignalSpy changed(&state, &LiveState::changed);
    state.setMeterOpen(true);
    state.followTest(piTest(10));
    QCOMPARE(changed.count(), 2);
    const QByteArray last = changed.last().at(0).toByteArray();
    QCOMPARE(last, state.stateJson());
    const QJsonObject json = QJsonDocument::fromJson(last).object();
    QCOMPARE(json.value("meterOpen").toBool(), true);
    QCOMPARE(json.value("paused").toBool(), false);
    QVERIFY(!json.value("texts").toObject().value("lost").toString().isEmpty());
    // One line, as an event's data must be.
    QVERIFY(!last.contains('\n'));
}

// A watcher at a distance learns that what the window shows is not being
// recorded, as the technician at the laptop sees from the Pause button.
void TestLiveState::pauseInTheWindowIsSaid()
{
    LiveState state;
    state.setMeterOpen(true);
    state.setPaused(true);
    QJsonObject json = stateOf(state);
    QCOMPARE(json.value("paused").toBool(), true);
    QVERIFY(!json.value("texts").toObject().value("paused").toString().isEmpty());
    state.setPaused(false);
    json = stateOf(state);
    QCOMPARE(json.value("paused").toBool(), false);
}

QTEST_GUILESS_MAIN(TestLiveState)
#include "tst_livestate.moc"
