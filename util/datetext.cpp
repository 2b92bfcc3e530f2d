// Copyright (c) 2026 The Tessra developers
// SPDX-License-Identifier: MIT
#include "util/datetext.h"

#include <QLocale>
#include <QRegularExpression>

QString DateText::dateFormat()
{
    QString format = QLocale().dateFormat(QLocale::ShortFormat);
    // The C locale (a system with no language set) writes the month's name
    // even in its short format: its dates are written in ISO order instead.
    if (format.contains(QLatin1String("MMM")))
        return QStringLiteral("yyyy-MM-dd");
    if (!format.contains(QLatin1String("yyyy")))
        format.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return format;
}

// The day and one separator beside it go; a weekday would make no sense
// without it either.
QString DateText::monthFormat()
{
    QString format = dateFormat();
    format.remove(QRegularExpression(QStringLiteral("d{3,4}[^A-Za-z]*")));
    const QRegularExpression dayFirst(QStringLiteral("^d{1,2}[^A-Za-z]+"));
    const QRegularExpression dayAfter(QStringLiteral("[^A-Za-z]+d{1,2}(?![A-Za-z])"));
    if (format.contains(dayFirst))
        format.remove(dayFirst);
    else
        format.remove(dayAfter);
    return format.trimmed();
}

QString DateText::timeFormat(Seconds seconds)
{
    QString time = QLocale().timeFormat(QLocale::ShortFormat);
    // An instrument's records are read on a 24-hour clock, which is also
    // shorter in a column than "下午1:05" or "1:05 PM".
    time.remove(QRegularExpression(QStringLiteral("\\s*(AP|ap|A|a)\\s*")));
    time.replace(QRegularExpression(QStringLiteral("h+")), QStringLiteral("HH"));
    const QRegularExpression secondsField(QStringLiteral("[:.]ss?"));
    if (seconds == Seconds::Left) {
        time.remove(secondsField);
        return time;
    }
    if (!time.contains(secondsField)) {
        const int minutes = time.indexOf(QLatin1String("mm"));
        if (minutes >= 0)
            time.insert(minutes + 2, QLatin1String(":ss"));
    }
    return time;
}

QString DateText::date(const QDate &date)
{
    return QLocale().toString(date, dateFormat());
}

QString DateText::dateTime(const QDateTime &when, Seconds seconds)
{
    return QLocale().toString(when, dateFormat() + QLatin1Char(' ') + timeFormat(seconds));
}

QString DateText::dateTime(qint64 msSinceEpoch, Seconds seconds)
{
    return dateTime(QDateTime::fromMSecsSinceEpoch(msSinceEpoch), seconds);
}
