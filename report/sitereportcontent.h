// Copyright (c) 2026 The Tessra developers
// SPDX-License-Identifier: MIT
#pragma once

#include "insulation/instrument.h"
#include "insulation/verdict.h"
#include "report/reportcontent.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// Everything a site report shows, gathered from the journal before a page
// is drawn: each item of the site tested in the period as its own report
// has it, in the order the summary lists them, with what the summary says
// of it; the meters the tests were made with and who made them.
struct SiteReportContent
{
    Q_DECLARE_TR_FUNCTIONS(SiteReportContent)

public:
    // What an item's trend says of the period, the worst first.
    enum class TrendState { EarlyWarning, NoWarning, FirstTest };

    struct Item
    {
        // The item and its tests in the period, the oldest first, and its trend.
        ReportContent report;
        // Early warnings among the period's tests.
        int warnings = 0;
        TrendState trend = TrendState::NoWarning;
        // The worst verdict of the period's insulation tests: a failure
        // during a visit is what the site must hear of, even where a later
        // test passed.
        Verdict::Outcome outcome = Verdict::Outcome::NotAssessed;
        qint64 lastTestedMs = 0;
        bool lastTestedKnown = true;
    };

    struct UsedInstrument
    {
        Instrument instrument;
        // The last day of the period it was used on: it is in calibration
        // for the report when it was on that day.
        QDate lastUsed;
    };

    QString site;
    QDate from; // null: open
    QDate to;
    QDateTime made;
    // In the summary's order: early warnings, then failures, then the rest by tag.
    QList<Item> items;
    // By serial number.
    QList<UsedInstrument> instruments;
    // Whoever ran the period's tests, in the order first met.
    QStringList technicians;

    int testCount() const;
    // An item as the summary sees it.
    static Item summarised(const ReportContent &report);
    static void sortForSummary(QList<Item> &items);
    // The meters of the items' tests, and who made the tests.
    void collectInstrumentsAndTechnicians();

    static QString trendText(TrendState state, int warnings);
};
