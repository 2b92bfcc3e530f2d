// Copyright (c) 2026 The Tessra developers
// SPDX-License-Identifier: MIT
#include "insulation/duedate.h"

#include <QDateTime>

namespace {
// What no real interval reaches: keeps the date arithmetic inside QDate's range.
constexpr int longestIntervalMonths = 1200;
} // namespace

QDate DueDate::next(const QDate &lastTested, int intervalMonths)
{
    if (!lastTested.isValid() || intervalMonths <= 0 || intervalMonths > longestIntervalMonths)
        return QDate();
    const QDate firstOfMonth(lastTested.year(), lastTested.month(), 1);
    const QDate month = firstOfMonth.addMonths(intervalMonths);
    return QDate(month.year(), month.month(), qMin(lastTested.day(), month.daysInMonth()));
}

DueDate::State DueDate::state(const QDate &lastTested, int intervalMonths, const QDate &today, int warningDays)
{
    if (!lastTested.isValid())
        return State::NotTested;
    const QDate due = next(lastTested, intervalMonths);
    if (!due.isValid())
        return State::NoInterval;
    const qint64 left = today.daysTo(due);
    if (left < 0)
        return State::Overdue;
    return left <= qMax(0, warningDays) ? State::Due : State::InOrder;
}

int DueDate::daysLeft(const QDate &lastTested, int intervalMonths, const QDate &today)
{
    const QDate due = next(lastTested, intervalMonths);
    return due.isValid() ? int(today.daysTo(due)) : 0;
}

DueDate::Standing DueDate::standing(qint64 lastTestedMs, int intervalMonths, const QDate &today, int warningDays)
{
    Standing standing;
    if (lastTestedMs > 0)
        standing.lastTested = QDateTime::fromMSecsSinceEpoch(lastTestedMs).date();
    standing.next = next(standing.lastTested, intervalMonths);
    standing.state = state(standing.lastTested, intervalMonths, today, warningDays);
    standing.daysLeft = daysLeft(standing.lastTested, intervalMonths, today);
    return standing;
}

QString DueDate::text(State state)
{
    switch (state) {
    case State::NotTested:
        return tr("not tested yet");
    case State::NoInterval:
        return tr("no interval");
    case State::InOrder:
        return tr("in order");
    case State::Due:
        return tr("due");
    case State::Overdue:
        return tr("overdue");
    }
    return QString();
}

QString DueDate::key(State state)
{
    switch (state) {
    case State::NotTested:
        return QStringLiteral("not tested yet");
    case State::NoInterval:
        return QStringLiteral("no interval");
    case State::InOrder:
        return QStringLiteral("in order");
    case State::Due:
        return QStringLiteral("due");
    case State::Overdue:
        return QStringLiteral("overdue");
    }
    return QString();
}
