// Copyright (c) 2026 The Tessra developers
// SPDX-License-Identifier: MIT
#include "export/spreadsheetcsv.h"

#include "insulation/readingvalues.h"
#include "meter/unittable.h"
#include "models/datamodel.h"
#include "util/csvline.h"
#include "util/safefile.h"

#include <QLocale>

#include <cmath>
#include <limits>

namespace {
constexpr double noValue = std::numeric_limits<double>::quiet_NaN();

enum class Unit { None, Megohm, Ohm, Microamp, Volt, Microfarad, Second };

// A column's untranslated name, as the tables have it.
QString nameOf(const DataModel &model, int column)
{
    return model.headerData(column, Qt::Horizontal, DataModel::NameRole).toString();
}

// The unit of a column, the same for every row: the RES mode measures ohms,
// every other resistance is in MΩ.
Unit unitOf(int mode, const QString &name)
{
    if (name == QLatin1String("RES"))
        return mode == DMMData::dmRES ? Unit::Ohm : Unit::Megohm;
    if (name == QLatin1String("RES1") || name == QLatin1String("RES2") || name == QLatin1String("RES-COMP"))
        return Unit::Megohm;
    if (name == QLatin1String("LC"))
        return Unit::Microamp;
    if (name == QLatin1String("V-Set") || name == QLatin1String("V-Out") || name == QLatin1String("VOLT"))
        return Unit::Volt;
    if (name == QLatin1String("CAP"))
        return Unit::Microfarad;
    if (name.startsWith(QLatin1String("Time")))
        return Unit::Second;
    return Unit::None;
}

QString unitText(Unit unit)
{
    switch (unit) {
    case Unit::Megohm:
        return UnitTable::resistanceUnit(0);
    case Unit::Ohm:
        return UnitTable::ohm();
    case Unit::Microamp:
        return QStringLiteral("\u00B5A");
    case Unit::Volt:
        return UnitTable::volt();
    case Unit::Microfarad:
        return UnitTable::microfarad();
    case Unit::Second:
        return QStringLiteral("s");
    case Unit::None:
        break;
    }
    return QString();
}

// Plain, with a point for decimals and no grouping, so that a spreadsheet
// in any language reads it as a number.
QString number(double value, bool beyondRange = false)
{
    if (!std::isfinite(value))
        return QString();
    const QString text = QLocale::c().toString(value, 'g', 10);
    return beyondRange ? QLatin1Char('>') + text : text;
}

// A box shows a status text instead of a number ("-", "OL", "LO") where the
// meter had none; only its unit scales it.
double boxNumber(const ValueBox &box)
{
    return ReadingValues::megohms(ValueBox{box.text, box.value, QString()});
}

QString resistanceCell(const ValueBox &box, bool beyondRange)
{
    return number(ReadingValues::megohms(box), beyondRange);
}

QString secondsCell(quint16 minutesSeconds)
{
    return QString::number(ReadingValues::seconds(minutesSeconds));
}

template <class Record>
const Record *recordAs(const DMMData &record)
{
    return dynamic_cast<const Record *>(&record);
}

QString resistance(const DMMData &record, const QString &name)
{
    if (const auto *res = recordAs<DMMDataRES>(record))
        return name == QLatin1String("RES") ? resistanceCell(res->resistance, res->overRange) : QString();
    if (const auto *comp = recordAs<DMMDataCOMP>(record); comp && name == QLatin1String("RES-COMP"))
        return number(comp->compareLimit.value * UnitTable::megohmFactor(comp->compareLimit.unit));
    if (const auto *ratio = recordAs<DMMDataPIDAR>(record); ratio && name == QLatin1String("RES2"))
        return resistanceCell(ratio->resistance2, ratio->resistance2OverRange);
    if (const auto *ir = recordAs<DMMDataIR>(record))
        return resistanceCell(ir->resistance, ir->resistanceOverRange);
    return QString();
}

// DAR and PI records carry an IR record's ratios too: their own come first.
QString ratio(const DMMData &record, const QString &name)
{
    const bool dar = name == QLatin1String("DAR");
    if (const auto *pi = recordAs<DMMDataPI>(record))
        return dar ? QString() : number(boxNumber(pi->piRatio));
    if (const auto *darRecord = recordAs<DMMDataDAR>(record))
        return dar ? number(boxNumber(darRecord->darRatio)) : QString();
    if (const auto *ir = recordAs<DMMDataIR>(record))
        return number(boxNumber(dar ? ir->dar : ir->pi));
    return QString();
}

QString time(const DMMData &record, const QString &name)
{
    const auto *timed = recordAs<DMMDataTime>(record);
    if (name == QLatin1String("Time")) {
        if (timed)
            return secondsCell(timed->elapsedTime);
        const auto *ir = recordAs<DMMDataIR>(record);
        return ir ? secondsCell(ir->testTime) : QString();
    }
    if (name == QLatin1String("Time-Set2")) {
        const auto *ratio = recordAs<DMMDataPIDAR>(record);
        return ratio ? secondsCell(ratio->setTime2) : QString();
    }
    return timed ? secondsCell(timed->setTime) : QString();
}

QString voltage(const DMMData &record, const QString &name)
{
    if (const auto *volt = recordAs<DMMDataVOLT>(record))
        return number(boxNumber(volt->voltage));
    if (const auto *cap = recordAs<DMMDataCAP>(record))
        return QString::number(cap->setVoltage.value);
    const auto *ir = recordAs<DMMDataIR>(record);
    if (!ir)
        return QString();
    return QString::number(name == QLatin1String("V-Set") ? ir->setVoltage.value : ir->outputVoltage.value);
}

QString quantity(const DMMData &record, const QString &name, Unit unit)
{
    switch (unit) {
    case Unit::Megohm:
    case Unit::Ohm:
        return resistance(record, name);
    case Unit::Microamp: {
        const auto *ir = recordAs<DMMDataIR>(record);
        return ir ? number(ReadingValues::microamps(ir->leakageCurrent)) : QString();
    }
    case Unit::Volt:
        return voltage(record, name);
    case Unit::Microfarad: {
        const auto *cap = recordAs<DMMDataCAP>(record);
        return cap ? number(boxNumber(cap->capacitance)) : QString();
    }
    case Unit::Second:
        return time(record, name);
    case Unit::None:
        break;
    }
    return name == QLatin1String("DAR") || name == QLatin1String("PI") ? ratio(record, name) : QString();
}
} // namespace

QStringList SpreadsheetCsv::header(const DataModel &model, int mode)
{
    QStringList cells = CsvLine::headerCells(model);
    for (int column = DataModel::FirstModeColumn; column < cells.size(); ++column) {
        const QString unit = unitText(unitOf(mode, nameOf(model, column)));
        if (!unit.isEmpty())
            cells[column] = tr("%1 (%2)", "column title and its unit").arg(cells.at(column), unit);
    }
    return cells;
}

// The table's own text where it shows no quantity (its number, mode,
// verdict, AC or DC); an empty cell where it shows a dash for a value it has
// none of, such as the date of a record of the meter's memory.
QStringList SpreadsheetCsv::row(const DataModel &model, int row)
{
    QStringList cells = CsvLine::rowCells(model, row);
    const QSharedPointer<DMMData> record = model.getData().value(row);
    if (!record)
        return cells;
    for (int column = DataModel::ColDateTime; column < cells.size(); ++column) {
        const QString name = nameOf(model, column);
        const Unit unit = unitOf(record->mode, name);
        const bool ratio = name == QLatin1String("DAR") || name == QLatin1String("PI");
        if (cells.at(column).trimmed() == QLatin1String("-"))
            cells[column].clear();
        else if (column == DataModel::ColDateTime)
            cells[column] = record->dateTime.toString(Qt::ISODateWithMs);
        else if (unit != Unit::None || ratio)
            cells[column] = quantity(*record, name, unit);
    }
    return cells;
}

bool SpreadsheetCsv::write(const DataModel &model, int mode, const QString &fileName, QString &reason)
{
    SafeFile file(fileName);
    bool written = file.open() && file.write((CsvLine::join(header(model, mode)) + QLatin1Char('\n')).toUtf8());
    for (int r = 0; written && r < model.rowCount(); ++r)
        written = file.write((CsvLine::join(row(model, r)) + QLatin1Char('\n')).toUtf8());
    if (written && file.commit())
        return true;
    reason = file.errorString();
    return false;
}
