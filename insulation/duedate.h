// Copyright (c) 2026 The Tessra developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QCoreApplication>
#include <QDate>
#include <QString>

// When an item of the register is due to be tested again: its last test
// and its interval in months. A month on from the 31st is the next month's
// last day (31 January + 1 month is 28 or 29 February), never a day of the
// month after.
class DueDate
{
    Q_DECLARE_TR_FUNCTIONS(DueDate)

public:
    enum class State {
        NotTested,  // no test of the item yet
        NoInterval, // tested, but the item has no interval
        InOrder,
        Due,     // within the warning period, or on the day itself
        Overdue, // the day has passed
    };

    static constexpr int defaultWarningDays = 30;

    // An item's standing on a day.
    struct Standing
    {
        QDate lastTested; // invalid: never tested
        QDate next;       // invalid: no interval, or never tested
        State state = State::NotTested;
        int daysLeft = 0; // to `next`; negative when overdue
    };

    DueDate() = delete;

    // Invalid without a last test or an interval.
    static QDate next(const QDate &lastTested, int intervalMonths);
    static State state(const QDate &lastTested, int intervalMonths, const QDate &today, int warningDays);
    // Days from today to the due date: negative when overdue; 0 without one.
    static int daysLeft(const QDate &lastTested, int intervalMonths, const QDate &today);

    // `lastTestedMs` since the epoch, 0 for none; the day is the local one.
    static Standing standing(qint64 lastTestedMs, int intervalMonths, const QDate &today, int warningDays);

    // "overdue", "due", "in order", "not tested yet", "no interval"
    static QString text(State state);
    // The same in English whatever the language, for files and programs.
    static QString key(State state);
};
