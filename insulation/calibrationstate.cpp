// Copyright (c) 2026 The Tessra developers
// SPDX-License-Identifier: MIT
#include "insulation/calibrationstate.h"

#include "util/datetext.h"

CalibrationState::State CalibrationState::of(const std::optional<Instrument> &instrument, const QDate &testDate)
{
    if (!instrument || !instrument->hasCalibration())
        return State::NotRecorded;
    if (testDate.isValid() && testDate > instrument->calibrationDue)
        return State::Overdue;
    return State::Calibrated;
}

QString CalibrationState::text(const std::optional<Instrument> &instrument, const QDate &testDate)
{
    switch (of(instrument, testDate)) {
    case State::NotRecorded:
        break;
    case State::Overdue:
        return tr("calibration overdue since %1").arg(DateText::date(instrument->calibrationDue));
    case State::Calibrated:
        if (!instrument->calibratedOn.isValid())
            return tr("calibration due %1").arg(DateText::date(instrument->calibrationDue));
        return tr("calibrated on %1, due %2")
            .arg(DateText::date(instrument->calibratedOn), DateText::date(instrument->calibrationDue));
    }
    return tr("calibration not recorded");
}

QString CalibrationState::key(State state)
{
    switch (state) {
    case State::Calibrated:
        return QStringLiteral("calibrated");
    case State::Overdue:
        return QStringLiteral("overdue");
    case State::NotRecorded:
        break;
    }
    return QStringLiteral("not recorded");
}

QString CalibrationState::instrumentText(const Instrument &instrument)
{
    if (instrument.model.trimmed().isEmpty())
        return instrument.serial;
    return tr("%1, serial %2").arg(instrument.model.trimmed(), instrument.serial);
}
