// Copyright (c) 2026 The Tessra developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>
#include <QString>

// A QR code to be scanned from a screen.
class QrCodeImage
{
public:
    QrCodeImage() = delete;

    // `text` with a quiet zone of four modules, each module `scale` pixels
    // square; a null image when the text does not fit a QR code.
    static QImage of(const QString &text, int scale = 4);
};
