// Copyright (c) 2026 The Tessra developers
// SPDX-License-Identifier: MIT
#pragma once

#include "report/reportblock.h"
#include "report/reportcontent.h"
#include "report/reportpaginator.h"

#include <QFont>
#include <QString>
#include <QVector>

#include <functional>
#include <memory>
#include <vector>

class PageFrame;
class QCPPainter;
class QPdfWriter;

// The pages of a report: its blocks in reading order, placed on pages below
// the frame's header and above its footer, and painted page by page with
// the frame on each. What every report of the program shares: its paper,
// margins, resolution and body font.
class ReportPages
{
public:
    static constexpr int dotsPerInch = 300;
    static constexpr double bodyPoints = 9.0;

    // The resolution, paper and margins of a report, and its title.
    static void setUp(QPdfWriter &pdf, const ReportOptions &options, const QString &title);
    // The body's font, one with the characters of `text`.
    static QFont bodyFont(const QString &text);
    // Device units of the report's resolution.
    static double units(double millimetres);

    ReportPages(const PageFrame &frame, QPdfWriter &pdf);

    void add(std::vector<std::unique_ptr<ReportBlock>> blocks);
    // Places what was added; returns the number of pages.
    int paginate();
    // Paints the pages paginate() made, every one with its frame, the empty
    // first page of a report without blocks too, letting each block go once
    // it is drawn: it paints once. `progress` hears of each
    // part painted and stops the painting when it returns false. False when
    // the device could not be painted on, or when stopped.
    [[nodiscard]] bool paint(const std::function<bool(int done, int total)> &progress = {});

private:
    double bodyTop() const;
    void paintSlice(QCPPainter &painter, const ReportPaginator::Slice &slice) const;

    const PageFrame &m_frame;
    QPdfWriter &m_pdf;
    std::vector<std::unique_ptr<ReportBlock>> m_blocks;
    QVector<ReportPaginator::Block> m_geometry;
    QVector<ReportPaginator::Slice> m_slices;
    int m_pageCount = 1;
};
