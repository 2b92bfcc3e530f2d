// Copyright (c) 2026 The Tessra developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>

class DataModel;

// A readings table as CSV for a spreadsheet: the table's columns and rows,
// with every quantity a plain number in one unit per column, the unit named
// in the column's header (resistances in MΩ, currents in µA, voltages in V,
// capacitances in μF, times in s), and moments in ISO 8601. A value the
// meter did not give is an empty cell; one beyond the measuring range keeps
// its ">". The quoting, the guard against formulas and UTF-8 are those of
// the table's own CSV.
class SpreadsheetCsv
{
    Q_DECLARE_TR_FUNCTIONS(SpreadsheetCsv)

public:
    SpreadsheetCsv() = delete;

    // `mode` is the table's DMMData::DataMode.
    static QStringList header(const DataModel &model, int mode);
    static QStringList row(const DataModel &model, int row);
    // The file is written whole or not at all; `reason` says why not.
    static bool write(const DataModel &model, int mode, const QString &fileName, QString &reason);
};
