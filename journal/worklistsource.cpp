// Copyright (c) 2026 The Tessra developers
// SPDX-License-Identifier: MIT
#include "journal/worklistsource.h"

#include "journal/equipmentstore.h"

#include <QDateTime>

WorkListSource::WorkListSource(QSqlDatabase journal)
    : m_journal(std::move(journal))
{
}

QList<WorkList::Entry> WorkListSource::entries(const QList<EquipmentItem> &items, const QDate &today,
                                               int warningDays) const
{
    const EquipmentStore register_(m_journal);
    const QHash<qint64, qint64> lastTested = register_.lastTestedMs();
    QList<WorkList::Entry> entries;
    for (const EquipmentItem &item : items) {
        QList<WorkList::Tested> tests;
        for (const QPair<QString, qint64> &test : register_.testPointsOf(item.id))
            tests.append({test.first, QDateTime::fromMSecsSinceEpoch(test.second).date()});
        WorkList::Entry entry;
        entry.item = item;
        entry.due = DueDate::standing(lastTested.value(item.id), item.intervalMonths, today, warningDays);
        entry.points = WorkList::pointsOf(tests, today);
        entries.append(entry);
    }
    return entries;
}
