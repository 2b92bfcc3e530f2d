// Copyright (c) 2026 The Tessra developers
// SPDX-License-Identifier: MIT
#pragma once

#include "report/sitecustomer.h"

#include <QDialog>
#include <QMap>
#include <QString>
#include <QStringList>

namespace Ui {
class DlgReportOptions;
}

// What every test report shows of who made it, and on what paper, and the
// customer of each site for its site report. Kept in "options.ini" when
// accepted.
class DlgReportOptions : public QDialog
{
    Q_OBJECT

public:
    explicit DlgReportOptions(QWidget *parent = nullptr);
    ~DlgReportOptions() override;

    Ui::DlgReportOptions *ui = nullptr;

    // The register's sites to enter customers for, `current` chosen.
    void setSites(const QStringList &sites, const QString &current = QString());

    void accept() override;

private slots:
    void on_btnLogo_clicked();

private:
    void showCustomer(int index);
    void keepShownCustomer();

    // As edited, by site; saved when accepted.
    QMap<QString, SiteCustomer> m_customers;
    QString m_shownSite;
};
