// Copyright (c) 2026 The Tessra developers
// SPDX-License-Identifier: MIT
#pragma once

#include "report/sitecustomer.h"
#include "report/sitereportcontent.h"

#include <QCoreApplication>
#include <QString>

// The pages a site report opens with: the cover (customer, site, period,
// technicians, the meters used and their calibration) and the summary of
// every item tested, its verdict and its trend.
class SiteSection
{
    Q_DECLARE_TR_FUNCTIONS(SiteSection)

public:
    SiteSection() = delete;

    static QString title(const SiteReportContent &content);
    static QString coverHtml(const SiteReportContent &content, const SiteCustomer &customer,
                             const QString &technician);
    static QString instrumentsHtml(const SiteReportContent &content);
    static QString summaryHtml(const SiteReportContent &content);
    static QString periodText(const QDate &from, const QDate &to);
};
