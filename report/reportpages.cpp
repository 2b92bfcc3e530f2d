// Copyright (c) 2026 The Tessra developers
// SPDX-License-Identifier: MIT
#include "report/reportpages.h"

#include "report/pageframe.h"
#include "report/reportfont.h"

#include <QCoreApplication>
#include <QPdfWriter>

#include <qcustomplot.h>

namespace {
constexpr double millimetresPerInch = 25.4;
// Room for the binding on the left, and for a printer that cannot print to
// the edge everywhere.
const QMarginsF pageMarginsMm(18.0, 12.0, 14.0, 10.0);
constexpr double spacingMm = 4.0;
} // namespace

void ReportPages::setUp(QPdfWriter &pdf, const ReportOptions &options, const QString &title)
{
    pdf.setResolution(dotsPerInch);
    pdf.setPageSize(QPageSize(options.paper));
    pdf.setPageMargins(pageMarginsMm, QPageLayout::Millimeter);
    pdf.setTitle(title);
    pdf.setCreator(QCoreApplication::applicationName());
}

QFont ReportPages::bodyFont(const QString &text)
{
    QFont font = ReportFont::forText(text);
    font.setPointSizeF(bodyPoints);
    // Ligatures would turn "fi" into one character that a search of the
    // PDF for "final" does not find.
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

double ReportPages::units(double millimetres)
{
    return millimetres / millimetresPerInch * dotsPerInch;
}

ReportPages::ReportPages(const PageFrame &frame, QPdfWriter &pdf)
    : m_frame(frame)
    , m_pdf(pdf)
{
}

void ReportPages::add(std::vector<std::unique_ptr<ReportBlock>> blocks)
{
    for (auto &block : blocks) {
        m_geometry << block->placement();
        m_blocks.push_back(std::move(block));
    }
}

int ReportPages::paginate()
{
    const double bodyHeight = m_pdf.height() - bodyTop() - m_frame.footerHeight();
    m_slices = ReportPaginator(bodyHeight, units(spacingMm)).paginate(m_geometry);
    m_pageCount = ReportPaginator::pageCount(m_slices);
    return m_pageCount;
}

double ReportPages::bodyTop() const
{
    return m_frame.headerHeight() + units(spacingMm);
}

void ReportPages::paintSlice(QCPPainter &painter, const ReportPaginator::Slice &slice) const
{
    const ReportBlock &block = *m_blocks.at(size_t(slice.block));
    const ReportPaginator::Block &geometry = m_geometry.at(slice.block);
    painter.save();
    painter.translate(0.0, bodyTop() + slice.y);
    if (slice.repeatsHeader) {
        block.paint(painter, geometry.headerTop, geometry.headerBottom);
        painter.translate(0.0, geometry.headerHeight());
    }
    block.paint(painter, slice.from, slice.to);
    painter.restore();
}

bool ReportPages::paint(const std::function<bool(int done, int total)> &progress)
{
    QCPPainter painter;
    if (!painter.begin(&m_pdf))
        return false;
    painter.setRenderHint(QPainter::Antialiasing);
    int page = 0;
    m_frame.paint(painter, m_pdf.height(), page + 1, m_pageCount);
    const int total = m_slices.size();
    // A block drawn whole is let go: what it made to draw itself is not
    // kept for the rest of a long report.
    QVector<int> lastSlice(int(m_blocks.size()), -1);
    for (int index = 0; index < total; ++index)
        lastSlice[m_slices.at(index).block] = index;
    for (int done = 0; done < total; ++done) {
        const ReportPaginator::Slice &slice = m_slices.at(done);
        while (page < slice.page) {
            m_pdf.newPage();
            ++page;
            m_frame.paint(painter, m_pdf.height(), page + 1, m_pageCount);
        }
        paintSlice(painter, slice);
        if (lastSlice.at(slice.block) == done)
            m_blocks.at(size_t(slice.block)).reset();
        if (progress && !progress(done + 1, total)) {
            painter.end();
            return false;
        }
    }
    return painter.end();
}
