// Copyright (c) 2026 The Tessra developers
// SPDX-License-Identifier: MIT
#include "report/sitereportcontent.h"

#include "insulation/testdate.h"
#include "journal/tagkey.h"

#include <QSet>

#include <algorithm>

namespace {
// Fail is the worst, then a test that could not be judged, then a pass.
int badness(Verdict::Outcome outcome)
{
    switch (outcome) {
    case Verdict::Outcome::Fail:
        return 2;
    case Verdict::Outcome::NotAssessed:
        return 1;
    case Verdict::Outcome::Pass:
        break;
    }
    return 0;
}

Verdict::Outcome worstOf(const QList<ReportContent::Test> &tests)
{
    bool any = false;
    Verdict::Outcome worst = Verdict::Outcome::Pass;
    for (const ReportContent::Test &test : tests) {
        if (test.test.isMeasurement())
            continue;
        if (!any || badness(test.verdict.outcome) > badness(worst))
            worst = test.verdict.outcome;
        any = true;
    }
    return any ? worst : Verdict::Outcome::NotAssessed;
}

int warningsAmong(const ReportContent &report)
{
    QSet<qint64> reported;
    for (const ReportContent::Test &test : report.tests)
        reported.insert(test.test.id);
    return int(std::count_if(report.trend.cbegin(), report.trend.cend(), [&reported](const TrendAnalysis::Point &point) {
        return !point.warning.isEmpty() && reported.contains(point.testId);
    }));
}

// Early warnings first, the item with the most of them first; then
// failures; the tag decides between equals.
bool summaryBefore(const SiteReportContent::Item &a, const SiteReportContent::Item &b)
{
    if (a.warnings != b.warnings)
        return a.warnings > b.warnings;
    const bool aFailed = a.outcome == Verdict::Outcome::Fail;
    const bool bFailed = b.outcome == Verdict::Outcome::Fail;
    if (aFailed != bFailed)
        return aFailed;
    const QString aTag = a.report.item ? a.report.item->tag : QString();
    const QString bTag = b.report.item ? b.report.item->tag : QString();
    const int byKey = TagKey::of(aTag).compare(TagKey::of(bTag));
    return byKey != 0 ? byKey < 0 : aTag < bTag;
}
} // namespace

int SiteReportContent::testCount() const
{
    int count = 0;
    for (const Item &item : items)
        count += item.report.tests.size();
    return count;
}

SiteReportContent::Item SiteReportContent::summarised(const ReportContent &report)
{
    Item item;
    item.report = report;
    item.outcome = worstOf(report.tests);
    item.warnings = warningsAmong(report);
    if (item.warnings > 0)
        item.trend = TrendState::EarlyWarning;
    else if (report.trend.size() < 2)
        item.trend = TrendState::FirstTest;
    if (!report.tests.isEmpty()) {
        const ReportContent::Test &last = report.tests.constLast();
        item.lastTestedKnown = TestDate::isKnown(last.test, last.details);
        item.lastTestedMs = item.lastTestedKnown ? TestDate::testedMs(last.test, last.details) : last.test.startedMs;
    }
    return item;
}

void SiteReportContent::sortForSummary(QList<Item> &items)
{
    std::stable_sort(items.begin(), items.end(), summaryBefore);
}

void SiteReportContent::collectInstrumentsAndTechnicians()
{
    instruments.clear();
    technicians.clear();
    for (const Item &item : qAsConst(items)) {
        for (const ReportContent::Test &test : item.report.tests) {
            const QString name = test.details.operatorName.trimmed();
            if (!name.isEmpty() && !technicians.contains(name))
                technicians << name;
            if (!test.instrument)
                continue;
            const QDate day = TestDate::dayOf(test.test, test.details);
            auto used = std::find_if(instruments.begin(), instruments.end(), [&test](const UsedInstrument &known) {
                return known.instrument.serial == test.instrument->serial;
            });
            if (used == instruments.end())
                instruments << UsedInstrument{*test.instrument, day};
            else if (day.isValid() && (!used->lastUsed.isValid() || day > used->lastUsed))
                used->lastUsed = day;
        }
    }
    std::sort(instruments.begin(), instruments.end(), [](const UsedInstrument &a, const UsedInstrument &b) {
        return a.instrument.serial < b.instrument.serial;
    });
}

QString SiteReportContent::trendText(TrendState state, int warnings)
{
    switch (state) {
    case TrendState::EarlyWarning:
        return warnings == 1 ? tr("Early warning") : tr("%1 early warnings").arg(warnings);
    case TrendState::FirstTest:
        return tr("First test: no trend yet");
    case TrendState::NoWarning:
        break;
    }
    return tr("No warning");
}
