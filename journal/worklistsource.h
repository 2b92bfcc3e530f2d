// Copyright (c) 2026 The Tessra developers
// SPDX-License-Identifier: MIT
#pragma once

#include "insulation/worklist.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>

// The work list of a visit from what the journal keeps: for each item
// given, its standing and the points still to test today.
class WorkListSource
{
public:
    explicit WorkListSource(QSqlDatabase journal);

    QList<WorkList::Entry> entries(const QList<EquipmentItem> &items, const QDate &today, int warningDays) const;

private:
    QSqlDatabase m_journal;
};
