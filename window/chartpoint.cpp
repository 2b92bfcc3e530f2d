// Copyright (c) 2026 The Tessra developers
// SPDX-License-Identifier: MIT
#include "window/chartpoint.h"

#include "insulation/readingvalues.h"
#include "meter/unittable.h"

#include <qcustomplot.h>

#include <cmath>
#include <limits>

namespace {
template <class Record>
Record *recordAs(const QSharedPointer<DMMData> &data)
{
    return dynamic_cast<Record *>(data.data());
}

// Showing a box whose value was not finite turns it into 0 with the text
// "-" (the panel does so before the chart sees a live reading); that is
// still no value, and drawing it as 0 would show a dead short.
double boxValue(const ValueBox &box)
{
    return box.text == QLatin1String("-") ? std::numeric_limits<double>::quiet_NaN() : box.value;
}

double megohms(const ValueBox &box)
{
    return boxValue(box) * UnitTable::megohmFactor(box.unit);
}

// RES1 until the second set time, which may be held at its value at the
// first; from then on RES2, the reading at the second: always the latest
// resistance the test has.
double ratioTestMegohms(const DMMDataPIDAR &record)
{
    const int second = ReadingValues::seconds(record.setTime2);
    const bool atSecond = second > 0 && ReadingValues::seconds(record.elapsedTime) >= second;
    return megohms(atSecond ? record.resistance2 : record.resistance);
}
} // namespace

double ChartPoint::key(const DMMData &record)
{
    return QCPAxisTickerDateTime::dateTimeToKey(record.dateTime);
}

// An infinite value would leave the axes nothing valid to fit, so every
// non-finite value becomes a gap in the line instead.
double ChartPoint::value(const QSharedPointer<DMMData> &record)
{
    const double value = mainQuantity(record);
    return std::isfinite(value) ? value : std::numeric_limits<double>::quiet_NaN();
}

double ChartPoint::mainQuantity(const QSharedPointer<DMMData> &record)
{
    if (!record)
        return 0.0;
    switch (record->mode) {
    case DMMData::dmIR:
    case DMMData::dmTime:
    case DMMData::dmCOMP:
        if (auto *ir = recordAs<DMMDataIR>(record))
            return megohms(ir->resistance);
        break;
    case DMMData::dmPI:
        if (auto *pi = recordAs<DMMDataPI>(record))
            return ratioTestMegohms(*pi);
        break;
    case DMMData::dmDAR:
        if (auto *dar = recordAs<DMMDataDAR>(record))
            return ratioTestMegohms(*dar);
        break;
    case DMMData::dmCAP:
        if (auto *cap = recordAs<DMMDataCAP>(record))
            return boxValue(cap->capacitance);
        break;
    case DMMData::dmVOLT:
        if (auto *volt = recordAs<DMMDataVOLT>(record))
            return boxValue(volt->voltage);
        break;
    case DMMData::dmRES:
        if (auto *res = recordAs<DMMDataRES>(record))
            return boxValue(res->resistance);
        break;
    }
    return 0.0;
}


QString ChartPoint::axisTitle(int mode)
{
    switch (mode) {
    case DMMData::dmIR:
    case DMMData::dmTime:
    case DMMData::dmPI:
    case DMMData::dmDAR:
    case DMMData::dmCOMP:
        return tr("Resistance (%1)").arg(UnitTable::resistanceUnit(0));
    case DMMData::dmCAP:
        return tr("Capacitance (%1)").arg(UnitTable::microfarad());
    case DMMData::dmVOLT:
        return tr("Voltage (%1)").arg(UnitTable::volt());
    case DMMData::dmRES:
        return tr("Resistance (%1)").arg(UnitTable::ohm());
    default:
        return QString();
    }
}

// The readings the tables keep may be sampled, so neither the reading that
// ended a test nor the seconds between two readings tell where a test ends:
// the meter's own test clock does, where its frames carry one (COMP's do not).
bool ChartPoint::startsNewTest(const DMMData &previous, const DMMData &record)
{
    if (!record.testing)
        return false;
    if (!previous.testing)
        return true;
    const int before = ReadingValues::meterSeconds(previous);
    const int now = ReadingValues::meterSeconds(record);
    if (before >= 0 && now >= 0)
        return now < before;
    return previous.dateTime.msecsTo(record.dateTime) > qint64(silenceSeconds * 1000.0);
}
