// Copyright (c) 2026 The Tessra developers
// SPDX-License-Identifier: MIT
#pragma once

#include "insulation/worklist.h"

#include <QDialog>
#include <QList>
#include <QSqlDatabase>

namespace Ui {
class DlgWorkList;
}

// The work list of a visit, kept open beside the tests: each item chosen
// and the test points still to test today, ticked off as tests of them are
// saved; it prints as a one-page checklist.
class DlgWorkList : public QDialog
{
    Q_OBJECT

public:
    DlgWorkList(QSqlDatabase journal, const QList<qint64> &itemIds, int warningDays, QWidget *parent = nullptr);
    ~DlgWorkList() override;

    QList<WorkList::Entry> entries() const { return m_entries; }

    Ui::DlgWorkList *ui = nullptr;

public slots:
    // Reads the items and their tests again.
    void refresh();

private slots:
    void on_btnPrint_clicked();

private:
    void showEntries();

    QSqlDatabase m_journal;
    QList<qint64> m_itemIds;
    int m_warningDays = 30;
    QList<WorkList::Entry> m_entries;
};
