// Copyright (c) 2026 The Tessra developers
// SPDX-License-Identifier: MIT
#pragma once

#include "insulation/instrument.h"

#include <QDialog>
#include <QList>
#include <QSqlDatabase>

namespace Ui {
class DlgInstruments;
}

// The meters the journal has seen and those entered, each with its model
// and calibration, entered once and edited here.
class DlgInstruments : public QDialog
{
    Q_OBJECT

public:
    explicit DlgInstruments(QSqlDatabase journal, QWidget *parent = nullptr);
    ~DlgInstruments() override;

    Ui::DlgInstruments *ui = nullptr;

signals:
    // A meter was entered or edited.
    void edited();

public slots:
    void refresh();

private slots:
    void on_btnNew_clicked();
    void on_btnSave_clicked();
    void showSelected();
    void enableDates(bool recorded);

private:
    Instrument entered() const;
    void select(const QString &serial);

    QSqlDatabase m_journal;
    QList<Instrument> m_instruments;
};
