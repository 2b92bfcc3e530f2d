// Copyright (c) 2026 The Tessra developers
// SPDX-License-Identifier: MIT
#pragma once

#include "insulation/instrument.h"

#include <QCoreApplication>
#include <QDate>
#include <QString>

#include <optional>

// Whether the meter a test was made with was in calibration on the day of
// the test: a test keeps the state it was made in, whatever today is.
class CalibrationState
{
    Q_DECLARE_TR_FUNCTIONS(CalibrationState)

public:
    // Due: the due day itself is still in calibration.
    enum class State { NotRecorded, Calibrated, Overdue };

    CalibrationState() = delete;

    // A test whose date is not known (null) is never called overdue: the
    // day it was downloaded says nothing of the day it was made.
    static State of(const std::optional<Instrument> &instrument, const QDate &testDate);
    // "calibrated on 2026-01-05, due 2027-01-05", "calibration overdue since
    // 2027-01-05", "calibration not recorded"; dates as the program's
    // language writes them.
    static QString text(const std::optional<Instrument> &instrument, const QDate &testDate);
    // For JSON and files: "calibrated", "overdue", "not recorded".
    static QString key(State state);
    // "model, serial S", or the serial alone.
    static QString instrumentText(const Instrument &instrument);
};
