// Copyright (c) 2026 The Tessra developers
// SPDX-License-Identifier: MIT
#pragma once

#include "report/reportblock.h"

#include <QImage>
#include <QList>

// Photos of an item or a test, side by side in rows of one height, each
// fitted into its cell; a page may be turned between rows. A photo is
// embedded at the resolution it is printed at, not as large as the camera
// took it.
class PictureBlock : public ReportBlock
{
public:
    // `width` and `rowHeight` in device units of a device of `dotsPerInch`.
    PictureBlock(const QList<QImage> &pictures, double width, double rowHeight, double dotsPerInch);

    void paint(QCPPainter &painter, double from, double to) const override;

    static constexpr int perRow = 3;
    // Enough for a photo on paper; a camera's full size only makes the file large.
    static constexpr double printDpi = 150.0;

protected:
    ReportPaginator::Block geometry() const override;

private:
    int rowCount() const;
    double rowTop(int row) const;
    QRectF cell(int index) const;

    QList<QImage> m_pictures;
    double m_width;
    double m_rowHeight;
    double m_gap;
    double m_dotsPerInch;
};
