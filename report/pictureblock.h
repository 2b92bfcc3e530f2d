// Copyright (c) 2026 The Tessra developers
// SPDX-License-Identifier: MIT
#pragma once

#include "report/reportblock.h"
#include "report/reportcontent.h"

#include <QFont>
#include <QList>
#include <QSizeF>

class QPaintDevice;

// An item's or a test's pictures, two to a row, each scaled to fit its
// column and a height of the page, its caption under it. The block may be
// cut between rows.
class PictureBlock : public ReportBlock
{
public:
    PictureBlock(const QList<ReportContent::Attached::Picture> &pictures, const QFont &font, QPaintDevice *device,
                 double width, double maximumHeight);

    void paint(QCPPainter &painter, double from, double to) const override;

    static constexpr int columns = 2;
    // Enough for a photo on paper.
    static constexpr double printDpi = 150.0;

protected:
    ReportPaginator::Block geometry() const override;

private:
    QSizeF fitted(const QSize &picture) const;
    QImage printable(const QImage &image, const QSizeF &fitted) const;
    double rowHeight(int row) const;
    double columnWidth() const;

    QList<ReportContent::Attached::Picture> m_pictures;
    QFont m_font;
    QPaintDevice *m_device;
    double m_width;
    double m_maximumHeight;
    double m_lineHeight;
};
