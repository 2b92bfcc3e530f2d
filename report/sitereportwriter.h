// Copyright (c) 2026 The Tessra developers
// SPDX-License-Identifier: MIT
#pragma once

#include "report/reportcontent.h"
#include "report/sitecustomer.h"
#include "report/sitereportcontent.h"

#include <QCoreApplication>
#include <QString>

#include <atomic>
#include <functional>

// Writes a site report as PDF: a cover (customer, site, period, technician,
// the instruments used), the summary of every item tested, then each item's
// section as its own report draws it (register entry, photos, tests with
// their curves, trend, rules), and one signature block at the end; the
// pages framed and numbered as every report's are. Long: it tells its
// progress and can be cancelled, from another thread too. Needs a
// QApplication and runs on its thread (the charts are widgets).
class SiteReportWriter
{
    Q_DECLARE_TR_FUNCTIONS(SiteReportWriter)

public:
    // Parts done of the whole, as often as there is news.
    using Progress = std::function<void(qint64 done, qint64 total)>;

    SiteReportWriter(const SiteReportContent &content, const ReportOptions &options, const SiteCustomer &customer);

    void setProgress(Progress progress) { m_progress = std::move(progress); }
    // Stops the writing at the next part; nothing is written then.
    void cancel() { m_cancelled = true; }
    bool wasCancelled() const { return m_cancelled; }

    // The file is written whole or not at all.
    [[nodiscard]] bool write(const QString &fileName);
    QString errorString() const { return m_error; }
    int pageCount() const { return m_pages; }

private:
    QString technician() const;
    // The number of pages drawn; 0 when cancelled or the device could not be painted on.
    int draw(QIODevice &device);
    bool writeThroughMemory(const QString &fileName);
    bool finished(int pages, const QString &fileName);
    bool tell(qint64 done, qint64 total);

    SiteReportContent m_content;
    ReportOptions m_options;
    SiteCustomer m_customer;
    Progress m_progress;
    std::atomic<bool> m_cancelled{false};
    QString m_error;
    int m_pages = 0;
};
