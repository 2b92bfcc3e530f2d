// Copyright (c) 2026 The Tessra developers
// SPDX-License-Identifier: MIT
#include "window/chartseries.h"

#include "models/datamodel.h"
#include "window/chartpoint.h"

#include <qcustomplot.h>

#include <algorithm>
#include <cmath>

ChartSeries::ChartSeries(bool recordsAreTests)
    : m_points(QSharedPointer<QCPGraphDataContainer>::create())
    , m_recordsAreTests(recordsAreTests)
{
}

QSharedPointer<QCPGraphDataContainer> ChartSeries::points() const
{
    return m_points;
}

bool ChartSeries::holds(const QCPGraph &graph) const
{
    return graph.data().data() == m_points.data();
}

// Only a series whose every point so far came through here knows its last
// record, and so whether the next one starts a test.
bool ChartSeries::startsNewTest(const DMMData &record) const
{
    if (!m_fromRecords || m_counted == 0 || m_counted != m_points->size())
        return false;
    if (m_recordsAreTests)
        return true;
    const QSharedPointer<DMMData> previous = m_lastRecord.toStrongRef();
    return previous && ChartPoint::startsNewTest(*previous, record);
}

void ChartSeries::gapAdded()
{
    if (!counts(1))
        return;
    m_gaps.append(m_counted);
    ++m_counted;
}

// Whether the points just added can be counted on: the container emptied
// since the last point starts afresh, and points changed behind the chart's
// back are only scanned.
bool ChartSeries::counts(int added)
{
    if (m_counted == m_points->size() - added)
        return true;
    if (m_points->size() == added) {
        forget();
        return true;
    }
    rescan();
    return false;
}

void ChartSeries::pointAdded(double value, const QSharedPointer<DMMData> &record)
{
    if (!counts(1))
        return;
    ++m_counted;
    if (!m_firstRecord)
        m_firstRecord = record;
    m_lastRecord = record;
    if (std::isnan(value))
        return;
    if (!m_haveValue) {
        m_lowest = m_highest = value;
        m_haveValue = true;
        return;
    }
    if (value < m_lowest)
        m_lowest = value;
    if (value > m_highest)
        m_highest = value;
}

bool ChartSeries::valueRange(double &lowest, double &highest)
{
    if (m_counted != m_points->size())
        rescan();
    lowest = m_lowest;
    highest = m_highest;
    return m_haveValue;
}

// The same scan as the library's own rescaling: NaN values are skipped.
void ChartSeries::rescan()
{
    forget();
    m_counted = m_points->size();
    bool found = false;
    const QCPRange values = m_points->valueRange(found);
    m_lowest = values.lower;
    m_highest = values.upper;
    m_haveValue = found;
    m_fromRecords = m_counted == 0;
}

void ChartSeries::forget()
{
    m_gaps.clear();
    m_counted = 0;
    m_haveValue = false;
    m_lowest = m_highest = 0.0;
    m_fromRecords = true;
    m_firstRecord.clear();
    m_lastRecord.clear();
}

int ChartSeries::recordCount() const
{
    return m_points->size() - m_gaps.size();
}

int ChartSeries::rowOf(int index) const
{
    return index - int(std::lower_bound(m_gaps.cbegin(), m_gaps.cend(), index) - m_gaps.cbegin());
}

// The gap j stands in front of row m_gaps[j] - j; those rows only grow.
int ChartSeries::indexOfRow(int row) const
{
    int lower = 0;
    int upper = m_gaps.size();
    while (lower < upper) {
        const int middle = (lower + upper) / 2;
        if (m_gaps.at(middle) - middle <= row)
            lower = middle + 1;
        else
            upper = middle;
    }
    return row + lower;
}

bool ChartSeries::belongsTo(const DataModel &model) const
{
    if (!m_fromRecords || m_counted != m_points->size() || recordCount() != model.rowCount())
        return false;
    if (recordCount() == 0)
        return true;
    const QList<QSharedPointer<DMMData>> rows = model.getData();
    return rows.first() == m_firstRecord && rows.last() == m_lastRecord;
}
