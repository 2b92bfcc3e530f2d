// Copyright (c) 2026 The Tessra developers
// SPDX-License-Identifier: MIT
#pragma once

#include "insulation/insulationtest.h"
#include "insulation/runningprediction.h"
#include "insulation/testdetails.h"
#include "meter/dmmdata.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QSharedPointer>

#include <functional>
#include <optional>

// What the watch page shows, gathered on the GUI thread from the readings
// and tests the journal follows: the panel, the running test with its
// curve, marks, ratios and prediction, the verdict of the test that ended,
// the last tests. Every change is handed on as two finished JSON documents,
// which nothing changes afterwards, so the server's thread can send them as
// they are. All texts come translated.
class LiveState : public QObject
{
    Q_OBJECT

public:
    // Tests listed, newest first.
    static constexpr int recentTests = 10;

    using DetailsSource = std::function<TestDetails(const InsulationTest &)>;

    explicit LiveState(QObject *parent = nullptr);

    // The details a test that ended is judged with; none without a source.
    void setDetailsSource(DetailsSource source) { m_details = std::move(source); }

    QByteArray stateJson() const;
    QByteArray testsJson() const;

public slots:
    // The reading the panel shows now.
    void showReading(const QSharedPointer<DMMData> &record);
    // The running test began or grew.
    void followTest(const InsulationTest &test);
    // A test ended.
    void keepTest(const InsulationTest &test);
    void setMeterOpen(bool open);
    // Paused in the window: the meter still reads, nothing is recorded.
    void setPaused(bool paused);

signals:
    void changed(const QByteArray &stateJson, const QByteArray &testsJson);

private:
    void publish();
    QJsonObject texts() const;
    QJsonObject testObject(const InsulationTest &test, bool ended) const;
    QJsonObject summaryOf(const InsulationTest &test) const;

    DetailsSource m_details;
    QJsonObject m_panel;
    std::optional<InsulationTest> m_test;
    bool m_testEnded = false;
    QJsonObject m_prediction;
    RunningPrediction m_runningPrediction;
    QJsonArray m_tests;
    bool m_meterOpen = false;
    bool m_paused = false;
    QByteArray m_stateJson;
    QByteArray m_testsJson;
};
