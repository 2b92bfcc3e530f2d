// Copyright (c) 2026 The Tessra developers
// SPDX-License-Identifier: MIT
#include "window/dlginstruments.h"

#include "journal/instrumentstore.h"
#include "ui_dlginstruments.h"
#include "util/datetext.h"

#include <QMessageBox>

namespace {
constexpr int serialRole = Qt::UserRole;

QString dateOrNone(const QDate &date)
{
    return date.isValid() ? DateText::date(date) : QStringLiteral("-");
}
} // namespace

DlgInstruments::DlgInstruments(QSqlDatabase journal, QWidget *parent)
    : QDialog(parent), ui(new Ui::DlgInstruments), m_journal(std::move(journal))
{
    ui->setupUi(this);
    for (QDateEdit *edit : {ui->deCalibratedOn, ui->deDue}) {
        edit->setDisplayFormat(DateText::dateFormat());
        edit->setDate(QDate::currentDate());
    }
    connect(ui->twInstruments, &QTreeWidget::itemSelectionChanged, this, &DlgInstruments::showSelected);
    connect(ui->cbCalibration, &QCheckBox::toggled, this, &DlgInstruments::enableDates);
    enableDates(false);
    refresh();
}

DlgInstruments::~DlgInstruments()
{
    delete ui;
}

void DlgInstruments::refresh()
{
    const QString selected = ui->leSerial->text().trimmed();
    m_instruments = InstrumentStore(m_journal).list();
    QSignalBlocker blocker(ui->twInstruments);
    ui->twInstruments->clear();
    for (const Instrument &instrument : qAsConst(m_instruments)) {
        auto *row = new QTreeWidgetItem(ui->twInstruments,
                                        {instrument.serial, instrument.model, dateOrNone(instrument.calibratedOn),
                                         dateOrNone(instrument.calibrationDue)});
        row->setData(0, serialRole, instrument.serial);
    }
    for (int column = 0; column < ui->twInstruments->columnCount(); ++column)
        ui->twInstruments->resizeColumnToContents(column);
    blocker.unblock();
    select(selected);
}

void DlgInstruments::select(const QString &serial)
{
    for (int i = 0; i < ui->twInstruments->topLevelItemCount(); ++i) {
        QTreeWidgetItem *row = ui->twInstruments->topLevelItem(i);
        if (row->data(0, serialRole).toString() == serial) {
            ui->twInstruments->setCurrentItem(row);
            return;
        }
    }
}

// The meter chosen in the list, in the fields below it; its serial number
// is its key and stays.
void DlgInstruments::showSelected()
{
    const QTreeWidgetItem *row = ui->twInstruments->currentItem();
    if (!row)
        return;
    const QString serial = row->data(0, serialRole).toString();
    for (const Instrument &instrument : qAsConst(m_instruments)) {
        if (instrument.serial != serial)
            continue;
        ui->leSerial->setText(instrument.serial);
        ui->leSerial->setReadOnly(true);
        ui->leModel->setText(instrument.model);
        ui->cbCalibration->setChecked(instrument.hasCalibration());
        ui->deCalibratedOn->setDate(instrument.calibratedOn.isValid() ? instrument.calibratedOn
                                                                      : QDate::currentDate());
        ui->deDue->setDate(instrument.hasCalibration() ? instrument.calibrationDue
                                                       : QDate::currentDate().addYears(1));
        return;
    }
}

void DlgInstruments::enableDates(bool recorded)
{
    for (QWidget *widget : {static_cast<QWidget *>(ui->deCalibratedOn), static_cast<QWidget *>(ui->deDue),
                            static_cast<QWidget *>(ui->labelCalibratedOn), static_cast<QWidget *>(ui->labelDue)})
        widget->setEnabled(recorded);
}

void DlgInstruments::on_btnNew_clicked()
{
    ui->twInstruments->clearSelection();
    ui->leSerial->clear();
    ui->leSerial->setReadOnly(false);
    ui->leModel->clear();
    ui->cbCalibration->setChecked(true);
    ui->deCalibratedOn->setDate(QDate::currentDate());
    ui->deDue->setDate(QDate::currentDate().addYears(1));
    ui->leSerial->setFocus();
}

Instrument DlgInstruments::entered() const
{
    Instrument instrument;
    instrument.serial = ui->leSerial->text().trimmed();
    instrument.model = ui->leModel->text().trimmed();
    if (ui->cbCalibration->isChecked()) {
        instrument.calibratedOn = ui->deCalibratedOn->date();
        instrument.calibrationDue = ui->deDue->date();
    }
    return instrument;
}

void DlgInstruments::on_btnSave_clicked()
{
    const Instrument instrument = entered();
    if (instrument.serial.isEmpty()) {
        QMessageBox::warning(this, QString(), tr("Give the meter's serial number."), QMessageBox::Ok);
        return;
    }
    if (instrument.hasCalibration() && instrument.calibrationDue < instrument.calibratedOn) {
        QMessageBox::warning(this, QString(), tr("The calibration due date comes before the calibration."),
                             QMessageBox::Ok);
        return;
    }
    InstrumentStore store(m_journal);
    if (!store.save(instrument)) {
        QMessageBox::warning(this, QString(), tr("The meter could not be saved: %1").arg(store.errorString()),
                             QMessageBox::Ok);
        return;
    }
    ui->leSerial->setReadOnly(true);
    refresh();
    emit edited();
}
