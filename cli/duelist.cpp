// Copyright (c) 2026 The Tessra developers
// SPDX-License-Identifier: MIT
#include "cli/duelist.h"

#include "cli/detailsjson.h"
#include "cli/orderedjsonobject.h"
#include "insulation/duedate.h"
#include "insulation/equipmentitem.h"
#include "insulation/testdetails.h"
#include "journal/equipmentstore.h"

#include <QIODevice>
#include <QJsonValue>

#include <algorithm>

namespace {
struct DueItem
{
    EquipmentItem item;
    DueDate::Standing due;
};

bool wantsVisit(const EquipmentItem &item, const DueDate::Standing &due)
{
    return due.state == DueDate::State::Overdue || due.state == DueDate::State::Due
        || (due.state == DueDate::State::NotTested && item.intervalMonths > 0);
}

// Overdue and due by their date, the oldest first; never tested after them.
bool moreUrgent(const DueItem &a, const DueItem &b)
{
    const bool aDated = a.due.next.isValid();
    if (aDated != b.due.next.isValid())
        return aDated;
    if (aDated && a.due.next != b.due.next)
        return a.due.next < b.due.next;
    return a.item.tag.compare(b.item.tag, Qt::CaseInsensitive) < 0;
}

QJsonValue isoDate(const QDate &date)
{
    return date.isValid() ? QJsonValue(date.toString(Qt::ISODate)) : QJsonValue(QJsonValue::Null);
}

QByteArray lineOf(const DueItem &entry)
{
    TestDetails details;
    entry.item.applyTo(details);
    const bool dated = entry.due.next.isValid();
    const bool overdue = entry.due.state == DueDate::State::Overdue;
    OrderedJsonObject line;
    line.add("tag", entry.item.tag);
    line.add("site", entry.item.site);
    line.add("location", entry.item.location);
    line.add("kind", DetailsJson::valueOf(details, QStringLiteral("kind")));
    line.add("intervalMonths", entry.item.intervalMonths > 0 ? QJsonValue(entry.item.intervalMonths)
                                                             : QJsonValue(QJsonValue::Null));
    line.add("lastTested", isoDate(entry.due.lastTested));
    line.add("nextDue", isoDate(entry.due.next));
    line.add("state", DueDate::key(entry.due.state));
    line.add("daysOverdue", dated && overdue ? QJsonValue(-entry.due.daysLeft) : QJsonValue(QJsonValue::Null));
    line.add("daysLeft", dated && !overdue ? QJsonValue(entry.due.daysLeft) : QJsonValue(QJsonValue::Null));
    return line.text() + '\n';
}
} // namespace

DueList::DueList(QSqlDatabase journal)
    : m_journal(std::move(journal))
{
}

bool DueList::write(QIODevice &out)
{
    const EquipmentStore register_(m_journal);
    const QList<EquipmentItem> items = register_.list();
    const QHash<qint64, qint64> lastTested = register_.lastTestedMs();
    if (!register_.errorString().isEmpty()) {
        m_error = register_.errorString();
        return false;
    }
    QList<DueItem> due;
    for (const EquipmentItem &item : items) {
        if (!m_site.isEmpty() && item.site.compare(m_site, Qt::CaseInsensitive) != 0)
            continue;
        const DueDate::Standing standing =
            DueDate::standing(lastTested.value(item.id), item.intervalMonths, m_today, m_warningDays);
        if (wantsVisit(item, standing))
            due.append({item, standing});
    }
    std::stable_sort(due.begin(), due.end(), moreUrgent);
    m_written = 0;
    for (const DueItem &entry : qAsConst(due)) {
        const QByteArray line = lineOf(entry);
        if (out.write(line) != line.size()) {
            m_error = tr("Cannot write the due items: %1").arg(out.errorString());
            return false;
        }
        ++m_written;
    }
    return true;
}
