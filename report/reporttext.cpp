// Copyright (c) 2026 The Tessra developers
// SPDX-License-Identifier: MIT
#include "report/reporttext.h"
#include "util/datetext.h"

#include <QDateTime>
#include <QLocale>

#include <cmath>

QString ReportText::dateFormat()
{
    return DateText::dateFormat();
}

QString ReportText::date(const QDate &date)
{
    return QLocale().toString(date, dateFormat());
}

QString ReportText::dateTime(qint64 msSinceEpoch)
{
    const QDateTime when = QDateTime::fromMSecsSinceEpoch(msSinceEpoch);
    return QLocale().toString(when, dateFormat() + QLatin1Char(' ') + timeFormat());
}

// A test's minute is enough.
QString ReportText::timeFormat()
{
    return DateText::timeFormat(DateText::Seconds::Left);
}

QString ReportText::seconds(int seconds)
{
    const int minutes = seconds / 60;
    const int rest = seconds % 60;
    if (minutes == 0)
        return tr("%1 s").arg(rest);
    if (rest == 0)
        return tr("%1 min").arg(minutes);
    return tr("%1 min %2 s").arg(minutes).arg(rest);
}

QString ReportText::volts(int volts)
{
    return volts > 0 ? tr("%1 V").arg(volts) : QStringLiteral("-");
}

QString ReportText::percent(double value)
{
    return std::isfinite(value) ? tr("%1 %").arg(QLocale::c().toString(value, 'f', value == std::floor(value) ? 0 : 1))
                                : QStringLiteral("-");
}

QString ReportText::html(const QString &text)
{
    return text.toHtmlEscaped().replace(QLatin1Char('\n'), QLatin1String("<br>"));
}
