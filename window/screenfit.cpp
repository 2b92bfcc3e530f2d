// Copyright (c) 2026 The Tessra developers
// SPDX-License-Identifier: MIT
#include "window/screenfit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

QRect ScreenFit::fitted(const QRect &frame, const QRect &available)
{
    QRect result(frame.topLeft(), frame.size().boundedTo(available.size()));
    if (result.right() > available.right())
        result.moveRight(available.right());
    if (result.bottom() > available.bottom())
        result.moveBottom(available.bottom());
    if (result.left() < available.left())
        result.moveLeft(available.left());
    if (result.top() < available.top())
        result.moveTop(available.top());
    return result;
}

void ScreenFit::fit(QWidget &window)
{
    const QRect frame = window.frameGeometry();
    const QScreen *screen = QGuiApplication::screenAt(frame.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QSize decorations = frame.size() - window.geometry().size();
    const QRect target = fitted(frame, screen->availableGeometry());
    window.resize(target.size() - decorations);
    // A window cannot be made smaller than its minimum: what is left over
    // goes off the right and bottom, never the title bar off the top.
    window.move(fitted(QRect(target.topLeft(), window.frameGeometry().size()), screen->availableGeometry()).topLeft());
}
