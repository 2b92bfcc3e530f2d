// Copyright (c) 2026 The Tessra developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QRect>

class QWidget;

// A window opens whole on a screen that is there: a size saved on a larger
// screen, or a position on a screen no longer attached, would otherwise
// leave its buttons out of reach.
class ScreenFit
{
public:
    ScreenFit() = delete;

    // `frame` made no larger than `available` and moved inside it.
    static QRect fitted(const QRect &frame, const QRect &available);
    // The window's frame on the screen under its centre, else the primary
    // screen, within what that screen leaves to windows.
    static void fit(QWidget &window);
};
