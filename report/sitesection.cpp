// Copyright (c) 2026 The Tessra developers
// SPDX-License-Identifier: MIT
#include "report/sitesection.h"

#include "insulation/calibrationstate.h"
#include "insulation/testdate.h"
#include "report/htmltable.h"
#include "report/palette.h"
#include "report/reporttext.h"

#include <QLocale>

namespace {
HtmlTable::Cell coloured(const QString &text, const QColor &colour)
{
    return {QStringLiteral("<span style=\"color:%1; font-weight:bold\">%2</span>")
                .arg(colour.name(), ReportText::html(text)),
            HtmlTable::Style::Plain, 1};
}

HtmlTable::Cell columnHead(const QString &text)
{
    return {ReportText::html(text), HtmlTable::Style::ColumnHead, 1};
}

HtmlTable::Cell verdictCell(const SiteReportContent::Item &item)
{
    const QString text = Verdict::outcomeText(item.outcome);
    return item.outcome == Verdict::Outcome::Pass ? HtmlTable::value(text)
                                                  : coloured(text, Palette::outcome(item.outcome));
}

HtmlTable::Cell trendCell(const SiteReportContent::Item &item)
{
    const QString text = SiteReportContent::trendText(item.trend, item.warnings);
    return item.trend == SiteReportContent::TrendState::EarlyWarning ? coloured(text, Palette::fail)
                                                                     : HtmlTable::value(text);
}

QString paragraph(const QString &style, const QString &text)
{
    return QStringLiteral("<p class=\"%1\">%2</p>").arg(style, ReportText::html(text));
}
} // namespace

QString SiteSection::title(const SiteReportContent &content)
{
    return tr("Site report: %1").arg(content.site);
}

QString SiteSection::periodText(const QDate &from, const QDate &to)
{
    if (from.isValid() && to.isValid())
        return tr("From %1 to %2").arg(ReportText::date(from), ReportText::date(to));
    if (from.isValid())
        return tr("From %1").arg(ReportText::date(from));
    if (to.isValid())
        return tr("Up to %1").arg(ReportText::date(to));
    return tr("Every test kept");
}

QString SiteSection::coverHtml(const SiteReportContent &content, const SiteCustomer &customer,
                               const QString &technician)
{
    // Qt's tables keep the widths of their columns only where the first
    // row has a cell in each: no heading row spans these.
    HtmlTable table({30, 70});
    table.addRow({HtmlTable::label(tr("Customer")),
                  HtmlTable::value(customer.name.trimmed().isEmpty() ? tr("not given") : customer.name.trimmed())});
    if (!customer.address.trimmed().isEmpty())
        table.addRow({HtmlTable::label(tr("Address")), HtmlTable::value(customer.address.trimmed())});
    table.addRow({HtmlTable::label(tr("Site")), HtmlTable::value(content.site)});
    table.addRow({HtmlTable::label(tr("Period")), HtmlTable::value(periodText(content.from, content.to))});
    table.addRow({HtmlTable::label(tr("Report date")),
                  HtmlTable::value(ReportText::date((content.made.isValid() ? content.made
                                                                            : QDateTime::currentDateTime())
                                                        .date()))});
    table.addRow({HtmlTable::label(tr("Technician")), HtmlTable::value(technician.isEmpty() ? tr("not given")
                                                                                            : technician)});
    table.addRow({HtmlTable::label(tr("Items tested")), HtmlTable::value(QString::number(content.items.size()))});
    table.addRow({HtmlTable::label(tr("Tests")), HtmlTable::value(QString::number(content.testCount()))});
    return paragraph(QStringLiteral("title"), title(content)) + table.html();
}

// Each meter once, with its calibration on the last day it was used.
QString SiteSection::instrumentsHtml(const SiteReportContent &content)
{
    HtmlTable table({20, 25, 55});
    table.addHeaderRow({columnHead(tr("Serial number")), columnHead(tr("Model")), columnHead(tr("Calibration"))});
    for (const SiteReportContent::UsedInstrument &used : content.instruments) {
        const std::optional<Instrument> instrument = used.instrument;
        const QString state = CalibrationState::text(instrument, used.lastUsed);
        table.addRow({HtmlTable::value(used.instrument.serial),
                      HtmlTable::value(used.instrument.model.isEmpty() ? QStringLiteral("-") : used.instrument.model),
                      CalibrationState::of(instrument, used.lastUsed) == CalibrationState::State::Overdue
                          ? coloured(state, Palette::warning)
                          : HtmlTable::value(state)});
    }
    if (content.instruments.isEmpty())
        table.addRow({HtmlTable::value(tr("The tests do not name the instruments they were made with."), 3)});
    return paragraph(QStringLiteral("heading"), tr("Instruments used")) + table.html();
}

QString SiteSection::summaryHtml(const SiteReportContent &content)
{
    HtmlTable table({5, 12, 20, 15, 7, 12, 13, 16});
    table.addHeaderRow({columnHead(tr("No.")), columnHead(tr("Tag")), columnHead(tr("Description")),
                        columnHead(tr("Location")), columnHead(tr("Tests")), columnHead(tr("Last tested")),
                        columnHead(tr("Verdict")), columnHead(tr("Trend"))});
    int number = 0;
    for (const SiteReportContent::Item &item : content.items) {
        const EquipmentItem equipment = item.report.item.value_or(EquipmentItem());
        table.addRow({HtmlTable::value(QString::number(++number)), HtmlTable::value(equipment.tag),
                      HtmlTable::value(equipment.description), HtmlTable::value(equipment.location),
                      HtmlTable::value(QString::number(item.report.tests.size())),
                      HtmlTable::value(TestDate::dateText(item.lastTestedMs, item.lastTestedKnown, QLocale(),
                                                          ReportText::dateFormat())),
                      verdictCell(item), trendCell(item)});
    }
    return paragraph(QStringLiteral("heading"), tr("Summary"))
        + paragraph(QStringLiteral("caption"),
                     tr("Items with early warnings of their trend come first, the most warnings first, then "
                        "items that failed a test of the period, then the others by tag. The verdict is the "
                        "worst of the period's tests."))
        + table.html();
}
