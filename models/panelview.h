// Copyright (c) 2026 The Tessra developers
// SPDX-License-Identifier: MIT
#pragma once

#include "meter/dmmdata.h"

#include <QSharedPointer>
#include <QString>

#include <optional>

// Everything the panel writes for one record. Each mode fills its own view
// from this default, and every field is written every time, so no text or
// colour of the previous mode can stay behind.
struct PanelView
{
    // The view of a record, or none when its mode is unknown or its class
    // does not fit its mode.
    static std::optional<PanelView> of(const QSharedPointer<DMMData> &data);

    QString top1;
    QString left1;
    QString vSet;
    QString left2;
    QString vOut;
    QString left3;
    QString lc;
    QString greaterSign = QStringLiteral(" ");
    QString main;
    QString right1;
    QString right11;
    QString right2;
    QString right21;
    QString right21Style;
    QString right3;
    QString right31;
    QString timeSet1 = QStringLiteral(" ");
    QString timeSet11 = QStringLiteral(" ");
    QString timeSet2 = QStringLiteral(" ");
    QString timeSet21 = QStringLiteral(" ");
    QString testingStyle;
};
