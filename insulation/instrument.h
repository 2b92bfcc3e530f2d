// Copyright (c) 2026 The Tessra developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QDate>
#include <QString>

// A meter as the program knows it: by its serial number, with its model
// and calibration as the technician entered them once.
struct Instrument
{
    // The serial number; a meter that gives none is known by its maker and
    // product (keyOf()).
    QString serial;
    QString model;
    // Null when not entered.
    QDate calibratedOn;
    QDate calibrationDue;

    bool hasCalibration() const { return calibrationDue.isValid(); }

    // How the program knows the meter a session was made with.
    static QString keyOf(const QString &serialNumber, const QString &manufacturer, const QString &product);
};
