// Copyright (c) 2026 The Tessra developers
// SPDX-License-Identifier: MIT
//
// The site report of a large site: 200 items of 10 tests each, every test
// a ten-minute PI curve read every 5 s, each tenth item with three photos
// of its own (two megapixels, kept as the report keeps the journal's: no
// larger than they print), written as one PDF. Measured: the wall-clock time of
// writing it (the report is drawn on the GUI thread while a window waits
// for it), the file's size and the peak resident memory while it is written:
// of the whole process, and above what was resident before the run (which
// after the first run hides what the allocator kept from the one before).
#include "bench/benchfigures.h"
#include "bench/memoryuse.h"
#include "insulation/curveanalysis.h"
#include "insulation/trendanalysis.h"
#include "insulation/verdictrules.h"
#include "meter/dmmdata.h"
#include "report/sitereportwriter.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cmath>

namespace {
constexpr int itemCount = 200;
constexpr int testsPerItem = 10;
constexpr int picturedEvery = 10;
constexpr int picturesPerItem = 3;
const QSize printBox(600, 600);
constexpr double mebibyte = 1024.0 * 1024.0;

qint64 dayMs(int item, int test)
{
    return QDateTime(QDate(2026, 1, 5).addDays(test * 30), QTime(8, 0).addSecs(item * 120)).toMSecsSinceEpoch();
}

// R(t) = R60 × (t / 60)^log10(PI): insulation charging as it does.
InsulationTest piCurve(qint64 startedMs, double r60, double pi)
{
    InsulationTest test;
    test.mode = DMMData::dmPI;
    test.status = InsulationTest::Status::Completed;
    test.startedMs = startedMs;
    test.endedMs = startedMs + 600000;
    test.setVolts = 5000;
    test.setSeconds = 60;
    test.setSeconds2 = 600;
    const double k = std::log10(pi);
    for (double seconds = 5.0; seconds <= 600.0; seconds += 5.0) {
        CurvePoint point;
        point.seconds = seconds;
        point.megohms = r60 * std::pow(seconds / 60.0, k);
        point.outputVolts = test.setVolts;
        test.curve << point;
    }
    test.finalMegohms = test.curve.constLast().megohms;
    test.meterPi = pi;
    return test;
}

QImage photo(int seed)
{
    QImage image(2000, 1500, QImage::Format_RGB32);
    image.fill(QColor::fromHsv((seed * 37) % 360, 90, 200));
    QPainter painter(&image);
    painter.setPen(QPen(Qt::black, 40));
    painter.drawEllipse(image.rect().adjusted(400, 300, -400, -300));
    return image;
}

EquipmentItem itemOf(int index)
{
    EquipmentItem item;
    item.id = index + 1;
    item.tag = QStringLiteral("M-%1").arg(index + 1, 3, 10, QLatin1Char('0'));
    item.description = QStringLiteral("Pump motor %1").arg(index + 1);
    item.site = QStringLiteral("North plant");
    item.location = QStringLiteral("Hall %1").arg(index / 20 + 1);
    item.kind = TestDetails::EquipmentKind::RotatingMachine;
    item.ratedKilovolts = 6.6;
    return item;
}

// Every tenth item falls steeply in its last test: early warnings to sort.
ReportContent itemReport(int index, const Instrument &meter)
{
    ReportContent report;
    report.scope = ReportContent::Scope::ItemTests;
    report.item = itemOf(index);
    for (int test = 0; test < testsPerItem; ++test) {
        const bool falls = index % 10 == 3 && test == testsPerItem - 1;
        ReportContent::Test entry;
        entry.test = piCurve(dayMs(index, test), falls ? 600.0 : 3000.0 - test * 40.0, 2.4);
        entry.test.id = qint64(index) * testsPerItem + test + 1;
        report.item->applyTo(entry.details);
        entry.details.insulationCelsius = 30.0;
        entry.details.operatorName = QStringLiteral("A. Tester");
        entry.values = CurveAnalysis::analyse(entry.test);
        entry.verdict = VerdictRules::judge(entry.test, entry.values, entry.details);
        entry.instrument = meter;
        report.tests << entry;
        report.trend << TrendAnalysis::pointOf(entry.test, entry.values, entry.verdict, entry.details);
    }
    TrendAnalysis::flagFalls(report.trend);
    if (index % picturedEvery == 0) {
        // As the journal's are gathered: decoded no larger than they print.
        for (int picture = 0; picture < picturesPerItem; ++picture)
            report.itemAttached.pictures << ReportContent::Attached::Picture(
                photo(index * picturesPerItem + picture).scaled(printBox, Qt::KeepAspectRatio, Qt::SmoothTransformation),
                QStringLiteral("Photo %1").arg(picture + 1));
    }
    return report;
}

SiteReportContent largeSite()
{
    const Instrument meter{QStringLiteral("S-1"), QStringLiteral("IR 5kV"), QDate(2025, 12, 1), QDate(2026, 12, 1)};
    SiteReportContent content;
    content.site = QStringLiteral("North plant");
    content.from = QDate(2026, 1, 1);
    content.to = QDate(2026, 12, 31);
    content.made = QDateTime::currentDateTime();
    for (int index = 0; index < itemCount; ++index)
        content.items << SiteReportContent::summarised(itemReport(index, meter));
    SiteReportContent::sortForSummary(content.items);
    content.collectInstrumentsAndTechnicians();
    return content;
}

void SiteReport(benchmark::State &state)
{
    const SiteReportContent content = largeSite();
    ReportOptions options;
    options.company = QStringLiteral("Volta Field Services Ltd");
    const SiteCustomer customer{QStringLiteral("Riverside Water Board"), QStringLiteral("12 Mill Lane")};
    const QString file = QStringLiteral("site.pdf");
    for (auto _ : state) {
        MemoryUse::resetPeak();
        const long long before = MemoryUse::resident();
        QElapsedTimer timer;
        timer.start();
        SiteReportWriter writer(content, options, customer);
        if (!writer.write(file)) {
            state.SkipWithError(writer.errorString().toStdString().c_str());
            return;
        }
        state.counters["seconds"] = double(timer.elapsed()) / 1000.0;
        state.counters["pdf_MiB"] = double(QFileInfo(file).size()) / mebibyte;
        state.counters["peak_resident_MiB"] = double(MemoryUse::peakResident()) / mebibyte;
        state.counters["peak_growth_MiB"] = double(MemoryUse::peakResident() - before) / mebibyte;
        state.counters["pages"] = writer.pageCount();
    }
}
} // namespace

BENCHMARK(SiteReport)->Iterations(1)->Repetitions(3)->UseRealTime()->Unit(benchmark::kSecond);

namespace {
[[maybe_unused]] const bool figures =
    BenchFigures::addCounter("site report of 200 items and 2 000 tests: seconds to write", "SiteReport", "seconds",
                             30.0, false)
    && BenchFigures::addCounter("site report: the PDF's size, MiB", "SiteReport", "pdf_MiB", 50.0, false)
    && BenchFigures::addCounter("site report: peak resident memory of the process, content included, MiB",
                                "SiteReport", "peak_resident_MiB", 0.0, false);
} // namespace
