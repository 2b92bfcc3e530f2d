// Copyright (c) 2026 The Tessra developers
// SPDX-License-Identifier: MIT
#include "report/pictureblock.h"

#include <QFontMetricsF>

#include <qcustomplot.h>

#include <algorithm>

namespace {
constexpr double columnGap = 0.04; // of the width
} // namespace

PictureBlock::PictureBlock(const QList<ReportContent::Attached::Picture> &pictures, const QFont &font,
                           QPaintDevice *device, double width, double maximumHeight)
    : m_pictures(pictures)
    , m_font(font, device)
    , m_device(device)
    , m_width(width)
    , m_maximumHeight(maximumHeight)
    , m_lineHeight(QFontMetricsF(m_font, device).height())
{
}

double PictureBlock::columnWidth() const
{
    return m_width * (1.0 - columnGap * (columns - 1)) / columns;
}

QSizeF PictureBlock::fitted(const QSize &picture) const
{
    return QSizeF(picture).scaled(QSizeF(columnWidth(), m_maximumHeight), Qt::KeepAspectRatio);
}

// The tallest picture of the row, a line for the captions and half a line
// of room below.
double PictureBlock::rowHeight(int row) const
{
    double tallest = 0.0;
    for (int index = row * columns; index < std::min(int(m_pictures.size()), (row + 1) * columns); ++index)
        tallest = std::max(tallest, fitted(m_pictures.at(index).size).height());
    return tallest + m_lineHeight * 1.5;
}

// A camera's full size only makes the file large: the picture goes in at
// the resolution it is printed at.
QImage PictureBlock::printable(const QImage &image, const QSizeF &fitted) const
{
    const double dotsPerInch = m_device ? m_device->logicalDpiX() : printDpi;
    const QSize printed = (fitted * printDpi / dotsPerInch).toSize().expandedTo(QSize(1, 1));
    if (image.width() <= printed.width() && image.height() <= printed.height())
        return image;
    return image.scaled(printed, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

ReportPaginator::Block PictureBlock::geometry() const
{
    ReportPaginator::Block geometry;
    const int rows = (int(m_pictures.size()) + columns - 1) / columns;
    for (int row = 0; row < rows; ++row) {
        geometry.height += rowHeight(row);
        if (row + 1 < rows)
            geometry.cuts << geometry.height;
    }
    return geometry;
}

void PictureBlock::paint(QCPPainter &painter, double from, double to) const
{
    painter.save();
    painter.translate(0.0, -from);
    painter.setFont(m_font);
    painter.setPen(QPen(Qt::black));
    const QFontMetricsF metrics(m_font, m_device);
    double top = 0.0;
    for (int row = 0; row * columns < m_pictures.size(); ++row) {
        const double height = rowHeight(row);
        if (top + height > from && top < to) {
            for (int column = 0; column < columns; ++column) {
                const int index = row * columns + column;
                if (index >= m_pictures.size())
                    break;
                const ReportContent::Attached::Picture &picture = m_pictures.at(index);
                const QSizeF size = fitted(picture.size);
                const double left = column * (columnWidth() + m_width * columnGap);
                painter.drawImage(QRectF(QPointF(left, top), size), printable(picture.image(), size));
                painter.drawText(QPointF(left, top + size.height() + metrics.ascent() + m_lineHeight * 0.2),
                                 metrics.elidedText(picture.caption, Qt::ElideRight, columnWidth()));
            }
        }
        top += height;
    }
    painter.restore();
}
