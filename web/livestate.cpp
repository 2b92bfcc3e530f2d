// Copyright (c) 2026 The Tessra developers
// SPDX-License-Identifier: MIT
#include "web/livestate.h"

#include "insulation/curveanalysis.h"
#include "insulation/predictiontext.h"
#include "insulation/reasontext.h"
#include "insulation/verdictrules.h"
#include "models/panelview.h"
#include "util/datetext.h"

#include <QCoreApplication>
#include <QJsonDocument>

#include <cmath>

namespace {
// A number JSON can carry; null where there is none.
QJsonValue number(double value)
{
    return std::isfinite(value) ? QJsonValue(value) : QJsonValue(QJsonValue::Null);
}

QString ratioText(double value)
{
    return std::isfinite(value) ? PredictionText::pi(value) : QString();
}

QString outcomeKey(Verdict::Outcome outcome)
{
    switch (outcome) {
    case Verdict::Outcome::Pass:
        return QStringLiteral("pass");
    case Verdict::Outcome::Fail:
        return QStringLiteral("fail");
    case Verdict::Outcome::NotAssessed:
        break;
    }
    return QStringLiteral("none");
}

QJsonArray curveOf(const InsulationTest &test)
{
    QJsonArray points;
    for (const CurvePoint &point : test.curve)
        points.append(QJsonArray{point.seconds, number(point.megohms), point.overRange});
    return points;
}

QJsonArray marksOf(const CurveAnalysis::Values &values)
{
    QJsonArray marks;
    for (const CurveAnalysis::Mark &mark : CurveAnalysis::marks) {
        const double megohms = mark.in(values);
        marks.append(QJsonObject{
            {QStringLiteral("seconds"), mark.seconds},
            {QStringLiteral("label"), QCoreApplication::translate("CurveAnalysis", mark.label)},
            {QStringLiteral("megohms"), number(megohms)},
            {QStringLiteral("text"), std::isfinite(megohms) ? ReasonText::megohms(megohms) : QString()},
        });
    }
    return marks;
}

QJsonObject panelOf(const PanelView &view)
{
    return QJsonObject{
        {QStringLiteral("mode"), view.top1},
        {QStringLiteral("over"), view.greaterSign.trimmed()},
        {QStringLiteral("main"), view.main},
        {QStringLiteral("left"), QJsonArray{QJsonArray{view.left1, view.vSet}, QJsonArray{view.left2, view.vOut},
                                            QJsonArray{view.left3, view.lc}}},
        {QStringLiteral("right"),
         QJsonArray{QJsonArray{view.right1, view.right11}, QJsonArray{view.right2, view.right21},
                    QJsonArray{view.right3, view.right31}, QJsonArray{view.timeSet1.trimmed(), view.timeSet11.trimmed()},
                    QJsonArray{view.timeSet2.trimmed(), view.timeSet21.trimmed()}}},
        {QStringLiteral("testing"), !view.testingStyle.isEmpty()},
    };
}
} // namespace

LiveState::LiveState(QObject *parent)
    : QObject(parent)
{
    publish();
}

QByteArray LiveState::stateJson() const
{
    return m_stateJson;
}

QByteArray LiveState::testsJson() const
{
    return m_testsJson;
}

void LiveState::showReading(const QSharedPointer<DMMData> &record)
{
    if (!record)
        return;
    const std::optional<PanelView> view = PanelView::of(record);
    if (!view)
        return;
    m_panel = panelOf(*view);
    m_meterOpen = true;
    publish();
}

void LiveState::followTest(const InsulationTest &test)
{
    if (test.isMeasurement())
        return;
    const std::optional<PiPrediction> prediction = m_runningPrediction.update(test);
    m_prediction = prediction ? QJsonObject{{QStringLiteral("line"), PredictionText::line(*prediction)},
                                            {QStringLiteral("made"), prediction->isMade()},
                                            {QStringLiteral("pi"), number(prediction->pi)},
                                            {QStringLiteral("low"), number(prediction->piLow)},
                                            {QStringLiteral("high"), number(prediction->piHigh)},
                                            {QStringLiteral("r600"), number(prediction->r600)},
                                            {QStringLiteral("r600Low"), number(prediction->r600Low)},
                                            {QStringLiteral("r600High"), number(prediction->r600High)}}
                              : QJsonObject();
    m_test = test;
    m_testEnded = false;
    publish();
}

void LiveState::keepTest(const InsulationTest &test)
{
    m_runningPrediction.reset();
    if (test.origin != InsulationTest::Origin::Live)
        return;
    m_tests.prepend(summaryOf(test));
    while (m_tests.size() > recentTests)
        m_tests.removeLast();
    if (!test.isMeasurement()) {
        m_test = test;
        m_testEnded = true;
    }
    publish();
}

void LiveState::setMeterOpen(bool open)
{
    m_meterOpen = open;
    publish();
}

void LiveState::setPaused(bool paused)
{
    m_paused = paused;
    publish();
}

QJsonObject LiveState::testObject(const InsulationTest &test, bool ended) const
{
    const CurveAnalysis::Values values = CurveAnalysis::analyse(test);
    QJsonObject object{
        {QStringLiteral("mode"), test.modeTitle()},
        {QStringLiteral("running"), !ended},
        {QStringLiteral("setVolts"), test.setVolts},
        {QStringLiteral("curve"), curveOf(test)},
        {QStringLiteral("marks"), marksOf(values)},
        {QStringLiteral("dar"), ratioText(std::isfinite(test.meterDar) ? test.meterDar : values.dar)},
        {QStringLiteral("pi"), ratioText(std::isfinite(test.meterPi) ? test.meterPi : values.pi)},
    };
    if (!ended && !m_prediction.isEmpty())
        object.insert(QStringLiteral("prediction"), m_prediction);
    if (ended) {
        const TestDetails details = m_details ? m_details(test) : TestDetails();
        const Verdict verdict = VerdictRules::judge(test, values, details);
        object.insert(QStringLiteral("verdict"),
                      QJsonObject{{QStringLiteral("outcome"), outcomeKey(verdict.outcome)},
                                  {QStringLiteral("text"), verdict.outcomeText()},
                                  {QStringLiteral("reasons"), QJsonArray::fromStringList(verdict.reasons)},
                                  {QStringLiteral("warnings"), QJsonArray::fromStringList(verdict.warnings)}});
    }
    return object;
}

QJsonObject LiveState::summaryOf(const InsulationTest &test) const
{
    const CurveAnalysis::Values values = CurveAnalysis::analyse(test);
    const TestDetails details = m_details ? m_details(test) : TestDetails();
    const Verdict verdict = VerdictRules::judge(test, values, details);
    const QString value = test.isMeasurement() ? test.measurementText
                                               : (std::isfinite(test.finalMegohms)
                                                      ? ReasonText::megohms(test.finalMegohms, test.finalOverRange)
                                                      : QString());
    return QJsonObject{
        {QStringLiteral("mode"), test.modeTitle()},
        {QStringLiteral("started"), DateText::dateTime(test.startedMs)},
        {QStringLiteral("value"), value},
        {QStringLiteral("dar"), ratioText(CurveAnalysis::meterDar(test))},
        {QStringLiteral("pi"), ratioText(CurveAnalysis::meterPi(test))},
        {QStringLiteral("outcome"), outcomeKey(verdict.outcome)},
        {QStringLiteral("verdict"), verdict.outcomeText()},
    };
}

QJsonObject LiveState::texts() const
{
    return QJsonObject{
        {QStringLiteral("lang"), tr("en", "the language code of the watch page")},
        {QStringLiteral("title"), tr("Tessra live view")},
        {QStringLiteral("lost"), tr("Connection lost, retrying…")},
        {QStringLiteral("meterClosed"), tr("No meter connected")},
        {QStringLiteral("paused"), tr("Paused in Tessra: the readings shown are not recorded")},
        {QStringLiteral("testing"), tr("Testing")},
        {QStringLiteral("test"), tr("Test")},
        {QStringLiteral("noTest"), tr("No test yet")},
        {QStringLiteral("running"), tr("Running")},
        {QStringLiteral("ended"), tr("Ended")},
        {QStringLiteral("setVoltage"), tr("Set voltage: %1 V")},
        {QStringLiteral("verdict"), tr("Verdict")},
        {QStringLiteral("resistance"), tr("Resistance (MΩ)")},
        {QStringLiteral("seconds"), tr("Test time (s)")},
        {QStringLiteral("tests"), tr("Last tests")},
        {QStringLiteral("noTests"), tr("No test has ended yet")},
        {QStringLiteral("mode"), tr("Mode")},
        {QStringLiteral("started"), tr("Started")},
        {QStringLiteral("value"), tr("Value")},
    };
}

void LiveState::publish()
{
    QJsonObject state{
        {QStringLiteral("texts"), texts()},
        {QStringLiteral("meterOpen"), m_meterOpen},
        {QStringLiteral("paused"), m_paused},
        {QStringLiteral("panel"), m_panel},
        {QStringLiteral("tests"), m_tests},
    };
    if (m_test)
        state.insert(QStringLiteral("test"), testObject(*m_test, m_testEnded));
    m_stateJson = QJsonDocument(state).toJson(QJsonDocument::Compact);
    m_testsJson = QJsonDocument(m_tests).toJson(QJsonDocument::Compact);
    emit changed(m_stateJson, m_testsJson);
}
