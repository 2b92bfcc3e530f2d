// Copyright (c) 2026 The Tessra developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QCoreApplication>
#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// The equipment register and the tests as one CSV file for a spreadsheet:
// one row per test, with its item's fields beside its own, and one row for
// each item without tests. Numbers are plain (a point for decimals, no
// unit), so that a spreadsheet reads them as numbers; the quoting and UTF-8
// are those of the table export.
class TestsCsvExport
{
    Q_DECLARE_TR_FUNCTIONS(TestsCsvExport)

public:
    explicit TestsCsvExport(QSqlDatabase journal);

    static QStringList header();
    // The day the due columns are reckoned on (today unless set), and the
    // days before a due date that make an item due.
    void setDueDay(const QDate &today, int warningDays);
    // The file is written whole or not at all.
    [[nodiscard]] bool write(const QString &fileName);
    QString errorString() const { return m_error; }

private:
    QSqlDatabase m_journal;
    QDate m_today = QDate::currentDate();
    int m_warningDays = 30;
    QString m_error;
};
