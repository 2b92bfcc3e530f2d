// Copyright (c) 2026 The Tessra developers
// SPDX-License-Identifier: MIT
#include "report/worklistpdf.h"

#include "report/reportfont.h"
#include "report/reporttext.h"
#include "util/safefile.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QDebug>
#include <QDir>
#include <QPainter>
#include <QPdfWriter>
#include <QTextDocument>

namespace {
constexpr int dotsPerInch = 300;
constexpr double largestPoints = 10.0;
constexpr double smallestPoints = 5.0;
const QMarginsF pageMarginsMm(18.0, 12.0, 14.0, 10.0);

QString box(bool ticked)
{
    return ticked ? QStringLiteral("&#x2611;") : QStringLiteral("&#x2610;");
}

QString cell(const QString &text, const QString &attributes = QString())
{
    return QStringLiteral("<td%1>%2</td>").arg(attributes, text);
}

// The sites the list covers, for its heading.
QStringList sitesOf(const QList<WorkList::Entry> &entries)
{
    QStringList sites;
    for (const WorkList::Entry &entry : entries) {
        if (!entry.item.site.isEmpty() && !sites.contains(entry.item.site))
            sites << entry.item.site;
    }
    return sites;
}

// Set in the largest size that keeps the list on one page.
bool fitToPage(QTextDocument &document, QFont font, const QSizeF &page)
{
    for (double points = largestPoints; points >= smallestPoints; points -= 0.5) {
        font.setPointSizeF(points);
        document.setDefaultFont(font);
        document.setTextWidth(page.width());
        if (document.size().height() <= page.height())
            return true;
    }
    return false;
}
} // namespace

WorkListPdf::WorkListPdf(const QList<WorkList::Entry> &entries, const ReportOptions &options, const QDate &day)
    : m_entries(entries)
    , m_options(options)
    , m_day(day)
{
}

QString WorkListPdf::html() const
{
    const QStringList sites = sitesOf(m_entries);
    QString heading = tr("Work list of %1").arg(ReportText::date(m_day));
    if (!sites.isEmpty())
        heading += QStringLiteral(" · ") + sites.join(QStringLiteral(", "));
    QStringList lines;
    if (!m_options.company.trimmed().isEmpty())
        lines << ReportText::html(m_options.company.trimmed());
    if (!m_options.technician.trimmed().isEmpty())
        lines << tr("Technician: %1").arg(ReportText::html(m_options.technician.trimmed()));
    const QString header = QStringLiteral("<tr>%1%2%3%4%5%6</tr>")
                               .arg(cell(tr("Item")), cell(tr("Location")), cell(tr("Due")), cell(tr("Test point")),
                                    cell(tr("Tested")), cell(tr("Remarks"), QStringLiteral(" width=\"30%\"")));
    return QStringLiteral("<h3>%1</h3><p>%2</p>"
                          "<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"1\">"
                          "<thead>%3</thead>%4</table>")
        .arg(ReportText::html(heading), lines.join(QStringLiteral("<br/>")), header, rows());
}

// An item's first line names it; its other points follow under it.
QString WorkListPdf::rows() const
{
    QString rows;
    for (const WorkList::Entry &entry : m_entries) {
        const QString due = entry.due.next.isValid()
            ? QStringLiteral("%1 %2").arg(DueDate::text(entry.due.state), ReportText::date(entry.due.next))
            : DueDate::text(entry.due.state);
        const QString item = QStringLiteral("<b>%1</b> %2").arg(ReportText::html(entry.item.tag),
                                                                ReportText::html(entry.item.description));
        for (int i = 0; i < entry.points.size(); ++i) {
            const WorkList::Point &point = entry.points.at(i);
            const bool first = i == 0;
            rows += QStringLiteral("<tr>%1%2%3%4%5%6</tr>")
                        .arg(cell(first ? item : QString()),
                             cell(first ? ReportText::html(entry.item.location) : QString()),
                             cell(first ? due : QString()), cell(ReportText::html(WorkList::pointName(point))),
                             cell(box(point.done), QStringLiteral(" align=\"center\"")), cell(QString()));
        }
    }
    return rows;
}

// Drawn in memory first, then written whole.
bool WorkListPdf::write(const QString &fileName)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    bool drawn = false;
    {
        QPdfWriter pdf(&buffer);
        pdf.setResolution(dotsPerInch);
        pdf.setPageSize(QPageSize(m_options.paper));
        pdf.setPageMargins(pageMarginsMm, QPageLayout::Millimeter);
        pdf.setTitle(tr("Work list of %1").arg(ReportText::date(m_day)));
        pdf.setCreator(QCoreApplication::applicationName());
        QTextDocument document;
        // Laid out in the writer's units, so that the page's size holds.
        document.documentLayout()->setPaintDevice(&pdf);
        document.setHtml(html());
        QFont font = ReportFont::forText(document.toPlainText() + QStringLiteral("\u2610\u2611"));
        font.setStyleStrategy(QFont::PreferNoShaping);
        // The page's size in the writer's units, which the painter draws in.
        const QSizeF page(pdf.width(), pdf.height());
        document.setDocumentMargin(0);
        if (fitToPage(document, font, page)) {
            QPainter painter;
            if (painter.begin(&pdf)) {
                document.drawContents(&painter, QRectF(QPointF(0, 0), page));
                drawn = painter.end();
            }
        } else {
            // Smaller would not be read: a list this long goes on over pages.
            qDebug() << "[worklist]" << m_entries.size() << "items take more than one page";
            document.setPageSize(page);
            document.print(&pdf);
            drawn = true;
        }
    }
    buffer.close();
    if (!drawn) {
        m_error = tr("Cannot write %1: the PDF could not be drawn").arg(QDir::toNativeSeparators(fileName));
        return false;
    }
    SafeFile file(fileName);
    if (file.open() && file.write(bytes) && file.commit())
        return true;
    m_error = file.errorString();
    return false;
}
