// Copyright (c) 2026 The Tessra developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

// Dates and times as the program's language writes them: the locale the
// language chose (Chinese when the program runs in Chinese, whatever the
// system's), numeric and short enough for a table's column, with the year
// in full so that no date is ambiguous in a record kept for years, and the
// time on a 24-hour clock.
class DateText
{
public:
    enum class Seconds { Shown, Left };

    DateText() = delete;

    // "12/11/2026", "2026/12/11", "11.12.2026"
    static QString dateFormat();
    // The date format without its day: "12/2026", "2026/12".
    static QString monthFormat();
    static QString timeFormat(Seconds seconds);

    static QString date(const QDate &date);
    static QString dateTime(const QDateTime &when, Seconds seconds = Seconds::Shown);
    static QString dateTime(qint64 msSinceEpoch, Seconds seconds = Seconds::Shown);
};
