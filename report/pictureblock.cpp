// Copyright (c) 2026 The Tessra developers
// SPDX-License-Identifier: MIT
#include "report/pictureblock.h"

#include <qcustomplot.h>

namespace {
constexpr double gapOfRow = 0.06;
} // namespace

PictureBlock::PictureBlock(const QList<QImage> &pictures, double width, double rowHeight, double dotsPerInch)
    : m_pictures(pictures)
    , m_width(width)
    , m_rowHeight(rowHeight)
    , m_gap(rowHeight * gapOfRow)
    , m_dotsPerInch(dotsPerInch)
{
}

int PictureBlock::rowCount() const
{
    return (int(m_pictures.size()) + perRow - 1) / perRow;
}

double PictureBlock::rowTop(int row) const
{
    return row * (m_rowHeight + m_gap);
}

QRectF PictureBlock::cell(int index) const
{
    const double cellWidth = (m_width - m_gap * (perRow - 1)) / perRow;
    return QRectF((index % perRow) * (cellWidth + m_gap), rowTop(index / perRow), cellWidth, m_rowHeight);
}

ReportPaginator::Block PictureBlock::geometry() const
{
    ReportPaginator::Block geometry;
    const int rows = rowCount();
    geometry.height = rows > 0 ? rowTop(rows) - m_gap : 0.0;
    for (int row = 1; row < rows; ++row)
        geometry.cuts << rowTop(row) - m_gap / 2.0;
    return geometry;
}

void PictureBlock::paint(QCPPainter &painter, double from, double to) const
{
    painter.save();
    painter.translate(0.0, -from);
    for (int index = 0; index < m_pictures.size(); ++index) {
        const QRectF box = cell(index);
        if (box.top() < from || box.top() >= to)
            continue;
        const QImage &picture = m_pictures.at(index);
        if (picture.isNull())
            continue;
        const QSizeF fitted = QSizeF(picture.size()).scaled(box.size(), Qt::KeepAspectRatio);
        const QSize printed = (fitted * printDpi / m_dotsPerInch).toSize().expandedTo(QSize(1, 1));
        const QImage scaled = picture.size().width() > printed.width()
            ? picture.scaled(printed, Qt::KeepAspectRatio, Qt::SmoothTransformation)
            : picture;
        painter.drawImage(QRectF(box.topLeft(), fitted), scaled);
    }
    painter.restore();
}
