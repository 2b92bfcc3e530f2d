// Copyright (c) 2026 The Tessra developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QColor>

// Small pictures and documents to attach, made in the test: real ones, and
// those a hostile or damaged file would be.
namespace PictureBytes {
// A picture of one colour, encoded as `format` ("PNG", "JPG").
QByteArray picture(int width, int height, const char *format, const QColor &colour = Qt::darkGreen);
// A PNG whose header claims `width` × `height` pixels with no picture
// behind it: a reader that believed it would allocate it all.
QByteArray pngClaiming(quint32 width, quint32 height);
// The smallest PDF a viewer opens, with `text` on its page.
QByteArray pdf(const QByteArray &text = "Datasheet");
} // namespace PictureBytes
