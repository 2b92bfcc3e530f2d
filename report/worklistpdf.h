// Copyright (c) 2026 The Tessra developers
// SPDX-License-Identifier: MIT
#pragma once

#include "insulation/worklist.h"
#include "report/reportcontent.h"

#include <QCoreApplication>
#include <QDate>
#include <QList>
#include <QString>

// The work list of a visit as a one-page checklist to take along: a line
// for each point of each item, with a box to tick and room for a remark.
// A long list is set smaller until it fits the page.
class WorkListPdf
{
    Q_DECLARE_TR_FUNCTIONS(WorkListPdf)

public:
    WorkListPdf(const QList<WorkList::Entry> &entries, const ReportOptions &options, const QDate &day);

    // The file is written whole or not at all.
    [[nodiscard]] bool write(const QString &fileName);
    QString errorString() const { return m_error; }

    // The checklist as HTML, for the page and for tests.
    QString html() const;

private:
    QString rows() const;

    QList<WorkList::Entry> m_entries;
    ReportOptions m_options;
    QDate m_day;
    QString m_error;
};
