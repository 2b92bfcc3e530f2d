// Copyright (c) 2026 The Tessra developers
// SPDX-License-Identifier: MIT
#pragma once

#include "meter/dmmdata.h"

#include <QCoreApplication>
#include <QSharedPointer>
#include <QString>

// Where a record lands on the trend chart: its time as the key, the main
// quantity of its mode as the value. Needs no chart, so anything can ask.
class ChartPoint
{
    Q_DECLARE_TR_FUNCTIONS(ChartPoint)

public:
    ChartPoint() = delete;

    // Seconds of silence after which the meter's next reading belongs to
    // another test, as the test catalogue has it; for frames without a clock.
    static constexpr double silenceSeconds = 5.0;

    // Seconds since the epoch, with fractions.
    static double key(const DMMData &record);
    // The mode's main quantity, insulation resistances in MΩ; NaN (a gap)
    // where that is not finite, or was not and has been shown as "-"; 0 for a mode number outside the eight or a
    // record whose class does not fit its mode. PI and DAR tests plot their
    // resistance: their ratio is 0 until the test ends.
    static double value(const QSharedPointer<DMMData> &record);
    // The value axis's title for a mode: the quantity and its unit.
    static QString axisTitle(int mode);
    // Whether `record`, plotted after `previous` in the same table, is the
    // first of another test: the meter is testing and was not, or its test
    // clock started again, or (without a clock) it fell silent between
    // them. A held result or an idle reading belongs with what came before.
    // A line joins the readings of one test only.
    static bool startsNewTest(const DMMData &previous, const DMMData &record);

private:
    static double mainQuantity(const QSharedPointer<DMMData> &record);
};
