// Copyright (c) 2026 The Tessra developers
// SPDX-License-Identifier: MIT
#include "window/dlgreportoptions.h"

#include "report/reportsettings.h"
#include "ui_dlgreportoptions.h"

#include <QFileDialog>
#include <QSignalBlocker>
#include <QLocale>

#include <algorithm>

namespace {
enum Paper { FromLocale, A4, Letter };
} // namespace

DlgReportOptions::DlgReportOptions(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::DlgReportOptions)
{
    ui->setupUi(this);
    const bool letterHere = ReportOptions::paperOf(QLocale()) == QPageSize::Letter;
    ui->cbbPaper->addItem(tr("As the language and country have it (%1)").arg(letterHere ? tr("Letter") : tr("A4")),
                          FromLocale);
    ui->cbbPaper->addItem(tr("A4"), A4);
    ui->cbbPaper->addItem(tr("Letter"), Letter);
    const ReportOptions options = ReportSettings::load();
    ui->leCompany->setText(options.company);
    ui->leLogo->setText(options.logoFile);
    ui->leTechnician->setText(options.technician);
    const int paper = !ReportSettings::paperIsChosen() ? FromLocale : options.paper == QPageSize::Letter ? Letter : A4;
    ui->cbbPaper->setCurrentIndex(ui->cbbPaper->findData(paper));
    setSites({});
    connect(ui->cbbCustomerSite, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &DlgReportOptions::showCustomer);
}

void DlgReportOptions::setSites(const QStringList &sites, const QString &current)
{
    m_customers.clear();
    m_shownSite.clear();
    for (const QString &site : sites)
        m_customers.insert(site, ReportSettings::customerOf(site));
    const QSignalBlocker blocker(ui->cbbCustomerSite);
    ui->cbbCustomerSite->clear();
    ui->cbbCustomerSite->addItems(sites);
    ui->gbCustomer->setEnabled(!sites.isEmpty());
    ui->leCustomerName->setPlaceholderText(sites.isEmpty() ? tr("The register names no site yet.") : QString());
    ui->cbbCustomerSite->setCurrentIndex(std::max(0, int(sites.indexOf(current))));
    showCustomer(ui->cbbCustomerSite->currentIndex());
}

void DlgReportOptions::keepShownCustomer()
{
    if (m_shownSite.isEmpty())
        return;
    m_customers[m_shownSite] = {ui->leCustomerName->text().trimmed(), ui->pteCustomerAddress->toPlainText().trimmed()};
}

void DlgReportOptions::showCustomer(int index)
{
    keepShownCustomer();
    m_shownSite = index >= 0 ? ui->cbbCustomerSite->itemText(index) : QString();
    const SiteCustomer customer = m_customers.value(m_shownSite);
    ui->leCustomerName->setText(customer.name);
    ui->pteCustomerAddress->setPlainText(customer.address);
}

DlgReportOptions::~DlgReportOptions()
{
    delete ui;
}

void DlgReportOptions::accept()
{
    ReportOptions options;
    options.company = ui->leCompany->text().trimmed();
    options.logoFile = ui->leLogo->text().trimmed();
    options.technician = ui->leTechnician->text().trimmed();
    const int paper = ui->cbbPaper->currentData().toInt();
    options.paper = paper == Letter ? QPageSize::Letter : QPageSize::A4;
    ReportSettings::save(options, paper == FromLocale);
    keepShownCustomer();
    for (auto it = m_customers.cbegin(); it != m_customers.cend(); ++it)
        ReportSettings::saveCustomer(it.key(), it.value());
    QDialog::accept();
}

void DlgReportOptions::on_btnLogo_clicked()
{
    const QString file = QFileDialog::getOpenFileName(this, tr("The company's logo"), ui->leLogo->text(),
                                                      tr("Images (*.png *.jpg *.jpeg *.bmp *.svg)"));
    if (!file.isEmpty())
        ui->leLogo->setText(file);
}
