// Copyright (c) 2026 The Tessra developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QCoreApplication>
#include <QDate>
#include <QSqlDatabase>
#include <QString>

class QIODevice;

// The register's items that want a visit, one JSON object per line: those
// overdue, those due within the warning period, and those with an interval
// that were never tested. The most urgent first.
class DueList
{
    Q_DECLARE_TR_FUNCTIONS(DueList)

public:
    explicit DueList(QSqlDatabase journal);

    // Only the items of this site (empty: every site).
    void setSite(const QString &site) { m_site = site; }
    void setWarningDays(int days) { m_warningDays = days; }
    void setToday(const QDate &today) { m_today = today; }

    [[nodiscard]] bool write(QIODevice &out);
    int written() const { return m_written; }
    QString errorString() const { return m_error; }

private:
    QSqlDatabase m_journal;
    QString m_site;
    int m_warningDays = 30;
    QDate m_today = QDate::currentDate();
    int m_written = 0;
    QString m_error;
};
