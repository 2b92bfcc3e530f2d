// Copyright (c) 2026 The Tessra developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QCoreApplication>
#include <QDate>
#include <QSqlDatabase>
#include <QString>

#include <optional>

class QAbstractButton;
class QProgressBar;
class QWidget;
struct ReportContent;

// The report and export actions of the Tests and Equipment windows: each
// asks where to write, writes the file whole and offers to open it.
class ReportActions
{
    Q_DECLARE_TR_FUNCTIONS(ReportActions)

public:
    // Dialogs and messages open over `parent`.
    ReportActions(QSqlDatabase journal, QWidget &parent);

    void reportTest(qint64 testId);
    void reportItem(const QString &tag, const QDate &from, const QDate &to);
    // The journal is read on a thread of its own, the pages drawn here; the
    // bar follows both and the button cancels, while readings go on being
    // recorded.
    void reportSite(const QString &site, const QDate &from, const QDate &to, QProgressBar &bar,
                    QAbstractButton &cancel);
    // Items count as due `warningDays` before their due date.
    void exportRegister(int warningDays);

private:
    void writeReport(const ReportContent &content, const QString &suggestedName);
    void offerToOpen(const QString &fileName);
    void showFailure(const QString &what, const QString &why);

    QSqlDatabase m_journal;
    QWidget &m_parent;
};
