// Copyright (c) 2026 The Tessra developers
// SPDX-License-Identifier: MIT
#include "insulation/worklist.h"

#include "insulation/trendanalysis.h"

#include <algorithm>

namespace {
bool names(const QList<WorkList::Point> &points, const QString &testPoint)
{
    return std::any_of(points.cbegin(), points.cend(), [&testPoint](const WorkList::Point &point) {
        return TrendAnalysis::sameTestPoint(point.testPoint, testPoint);
    });
}
} // namespace

bool WorkList::Entry::isDone() const
{
    return std::all_of(points.cbegin(), points.cend(), [](const Point &point) { return point.done; });
}

QList<WorkList::Point> WorkList::pointsOf(const QList<Tested> &tests, const QDate &today)
{
    QList<Point> points;
    for (const Tested &test : tests) {
        if (test.day < today && !names(points, test.testPoint))
            points.append({test.testPoint.trimmed(), false});
    }
    // An item whose tests named no point is tested as a whole: any test of
    // today does.
    const bool whole = points.isEmpty() || (points.size() == 1 && points.first().testPoint.isEmpty());
    if (points.isEmpty())
        points.append({QString(), false});
    for (const Tested &test : tests) {
        if (test.day != today)
            continue;
        points.first().done = points.first().done || whole;
        bool ticked = false;
        for (Point &point : points) {
            if (TrendAnalysis::sameTestPoint(point.testPoint, test.testPoint)) {
                point.done = true;
                ticked = true;
            }
        }
        if (!ticked)
            points.append({test.testPoint.trimmed(), true});
    }
    std::stable_sort(points.begin(), points.end(), [](const Point &a, const Point &b) {
        return TrendAnalysis::compareTestPoints(a.testPoint, b.testPoint) < 0;
    });
    return points;
}

QString WorkList::pointName(const Point &point)
{
    return point.testPoint.isEmpty() ? tr("the whole item") : point.testPoint;
}
