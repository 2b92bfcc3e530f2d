// Copyright (c) 2026 The Tessra developers
// SPDX-License-Identifier: MIT
#pragma once

#include "insulation/duedate.h"
#include "insulation/equipmentitem.h"

#include <QCoreApplication>
#include <QDate>
#include <QList>
#include <QString>

// What a visit still has to test today: item by item, each test point the
// item was tested at before (a motor's U-E, V-E, W-E), or the item as a
// whole where its tests named none. A test of the item made today at a
// point ticks that point off.
class WorkList
{
    Q_DECLARE_TR_FUNCTIONS(WorkList)

public:
    // One insulation test of an item: where, and the day it was made.
    struct Tested
    {
        QString testPoint;
        QDate day;
    };
    struct Point
    {
        QString testPoint; // empty: the item as a whole, or a test that named no point
        bool done = false;
    };
    struct Entry
    {
        EquipmentItem item;
        DueDate::Standing due;
        QList<Point> points;

        bool isDone() const;
    };

    WorkList() = delete;

    // The points to test on `today`, in the trend's order of test points:
    // those tested before, each done when a test of today names it; a point
    // tested today that none before named is listed, done.
    static QList<Point> pointsOf(const QList<Tested> &tests, const QDate &today);
    // "U-E"; "the whole item" for a point that is none.
    static QString pointName(const Point &point);
};
