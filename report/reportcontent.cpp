// Copyright (c) 2026 The Tessra developers
// SPDX-License-Identifier: MIT
#include "report/reportcontent.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QLocale>
#include <QPainter>

#include <algorithm>
#include <array>

namespace {
// Enough that a photo on paper shows no compression.
constexpr int jpegQuality = 90;

// JPEG has no transparency: what was transparent is printed on the paper's white.
QImage onWhite(const QImage &image)
{
    if (!image.hasAlphaChannel())
        return image.convertToFormat(QImage::Format_RGB32);
    QImage opaque(image.size(), QImage::Format_RGB32);
    opaque.fill(Qt::white);
    QPainter painter(&opaque);
    painter.drawImage(0, 0, image);
    return opaque;
}
} // namespace

ReportContent::Attached::Picture::Picture(const QImage &image, const QString &caption)
    : size(image.size())
    , caption(caption)
{
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(jpegQuality);
    if (image.isNull() || !writer.write(onWhite(image))) {
        jpeg.clear();
        size = QSize();
    }
}

QImage ReportContent::Attached::Picture::image() const
{
    if (jpeg.isEmpty())
        return QImage();
    QBuffer buffer;
    buffer.setData(jpeg);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "jpeg");
    return reader.read();
}

// The countries whose offices buy US Letter rather than A4, as the Unicode
// locale data lists them.
QPageSize::PageSizeId ReportOptions::paperOf(const QLocale &locale)
{
    static constexpr std::array<QLocale::Country, 14> letterCountries{
        QLocale::UnitedStates, QLocale::Canada,      QLocale::Mexico,     QLocale::Chile,
        QLocale::Colombia,     QLocale::Venezuela,   QLocale::Philippines, QLocale::PuertoRico,
        QLocale::CostaRica,    QLocale::Guatemala,   QLocale::Panama,     QLocale::Nicaragua,
        QLocale::ElSalvador,   QLocale::Belize,
    };
    const bool letter = std::find(letterCountries.cbegin(), letterCountries.cend(), locale.country())
                        != letterCountries.cend();
    return letter ? QPageSize::Letter : QPageSize::A4;
}
