// Copyright (c) 2026 The Tessra developers
// SPDX-License-Identifier: MIT
#include "window/dlgequipment.h"

#include "ui_dlgequipment.h"
#include "window/attachmentspanel.h"
#include "window/detailschoices.h"

#include <QMessageBox>
#include <QPushButton>

#include <cmath>

namespace {
// A combo box of choices that also takes a new value, showing `value`.
void fillEditable(QComboBox &box, const QStringList &choices, const QString &value)
{
    box.clear();
    box.addItems(choices);
    box.setCurrentIndex(box.findText(value));
    box.setEditText(value);
}
} // namespace

DlgEquipment::DlgEquipment(const EquipmentItem &item, Save save, QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::DlgEquipment)
    , m_item(item)
    , m_save(std::move(save))
{
    ui->setupUi(this);
    DetailsChoices::fillKinds(*ui->cbbKind);
    DetailsChoices::fillClasses(*ui->cbbClass);
    DetailsChoices::fillWindings(*ui->cbbWinding);
    DetailsChoices::fillMedia(*ui->cbbMedium);
    ui->cbbPowerUnit->addItem(tr("kW"), int(EquipmentItem::Nameplate::PowerUnit::Kilowatts));
    ui->cbbPowerUnit->addItem(tr("kVA"), int(EquipmentItem::Nameplate::PowerUnit::KilovoltAmperes));
    ui->twFields->setHorizontalHeaderLabels({tr("Name"), tr("Value")});
    connect(ui->cbbKind, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &DlgEquipment::showKind);
    connect(ui->btnAddField, &QPushButton::clicked, this, [this] {
        addField(QString(), QString());
        ui->twFields->editItem(ui->twFields->item(ui->twFields->rowCount() - 1, 0));
    });
    connect(ui->btnRemoveField, &QPushButton::clicked, this, [this] {
        if (ui->twFields->currentRow() >= 0)
            ui->twFields->removeRow(ui->twFields->currentRow());
    });
    connect(ui->buttonBox, &QDialogButtonBox::accepted, this, &DlgEquipment::saveOrSay);
    setWindowTitle(m_item.id < 0 ? tr("New item of the register") : tr("Item %1").arg(m_item.tag));
    showItem();
}

DlgEquipment::~DlgEquipment()
{
    delete ui;
}

void DlgEquipment::setChoices(const QStringList &sites, const QStringList &locations)
{
    fillEditable(*ui->cbbSite, sites, m_item.site);
    fillEditable(*ui->cbbLocation, locations, m_item.location);
}

// Attachments are kept as they are added or removed, not with OK: they are
// files, not fields of the item.
void DlgEquipment::setJournal(QSqlDatabase journal)
{
    ui->attachments->setOwner(std::move(journal), Attachment::Owner::Item, m_item.uuid);
}

// Speed is a machine's, ratio a transformer's.
void DlgEquipment::showKind()
{
    const auto kind = TestDetails::EquipmentKind(DetailsChoices::chosen(*ui->cbbKind));
    ui->cbbWinding->setEnabled(kind == TestDetails::EquipmentKind::RotatingMachine);
    ui->spinSpeed->setEnabled(kind == TestDetails::EquipmentKind::RotatingMachine);
    ui->leRatio->setEnabled(kind == TestDetails::EquipmentKind::Transformer);
}

void DlgEquipment::showItem()
{
    ui->leTag->setText(m_item.tag);
    ui->leDescription->setText(m_item.description);
    fillEditable(*ui->cbbSite, {}, m_item.site);
    fillEditable(*ui->cbbLocation, {}, m_item.location);
    DetailsChoices::select(*ui->cbbKind, int(m_item.kind));
    DetailsChoices::setValue(*ui->spinRatedKilovolts, m_item.ratedKilovolts);
    DetailsChoices::select(*ui->cbbClass, int(m_item.insulationClass));
    DetailsChoices::select(*ui->cbbWinding, int(m_item.winding));
    DetailsChoices::setValue(*ui->spinBaseCelsius, m_item.baseCelsius);
    DetailsChoices::select(*ui->cbbMedium, int(m_item.medium));
    DetailsChoices::setValue(*ui->spinMakerMegohms, m_item.makerMinimumMegohms);
    DetailsChoices::setValue(*ui->spinMakerCelsius, m_item.makerMinimumCelsius);
    DetailsChoices::setValue(*ui->spinMakerPi, m_item.makerMinimumPi);
    ui->spinIntervalMonths->setValue(m_item.intervalMonths);
    ui->teNotes->setPlainText(m_item.notes);
    showNameplate();
    showKind();
}

void DlgEquipment::showNameplate()
{
    const EquipmentItem::Nameplate &plate = m_item.nameplate;
    ui->leMaker->setText(plate.maker);
    ui->leModel->setText(plate.model);
    ui->leSerialNumber->setText(plate.serialNumber);
    ui->spinYear->setValue(plate.year > 0 ? plate.year : ui->spinYear->minimum());
    DetailsChoices::setValue(*ui->spinPower, plate.power);
    ui->cbbPowerUnit->setCurrentIndex(ui->cbbPowerUnit->findData(int(plate.powerUnit)));
    DetailsChoices::setValue(*ui->spinSpeed, plate.speedRpm);
    ui->leRatio->setText(plate.ratio);
    ui->twFields->setRowCount(0);
    for (const QPair<QString, QString> &field : plate.fields)
        addField(field.first, field.second);
}

void DlgEquipment::addField(const QString &name, const QString &value)
{
    const int row = ui->twFields->rowCount();
    ui->twFields->insertRow(row);
    ui->twFields->setItem(row, 0, new QTableWidgetItem(name));
    ui->twFields->setItem(row, 1, new QTableWidgetItem(value));
}

void DlgEquipment::takeForm()
{
    m_item.tag = ui->leTag->text().trimmed();
    m_item.description = ui->leDescription->text().trimmed();
    m_item.site = ui->cbbSite->currentText().trimmed();
    m_item.location = ui->cbbLocation->currentText().trimmed();
    m_item.kind = TestDetails::EquipmentKind(DetailsChoices::chosen(*ui->cbbKind));
    m_item.ratedKilovolts = DetailsChoices::value(*ui->spinRatedKilovolts);
    m_item.insulationClass = TestDetails::InsulationClass(DetailsChoices::chosen(*ui->cbbClass));
    m_item.winding = TestDetails::WindingType(DetailsChoices::chosen(*ui->cbbWinding));
    m_item.baseCelsius = DetailsChoices::value(*ui->spinBaseCelsius);
    m_item.medium = TestDetails::InsulationMedium(DetailsChoices::chosen(*ui->cbbMedium));
    m_item.makerMinimumMegohms = DetailsChoices::value(*ui->spinMakerMegohms);
    m_item.makerMinimumCelsius = DetailsChoices::value(*ui->spinMakerCelsius);
    m_item.makerMinimumPi = DetailsChoices::value(*ui->spinMakerPi);
    m_item.intervalMonths = ui->spinIntervalMonths->value();
    m_item.notes = ui->teNotes->toPlainText();
    takeNameplate();
}

// What does not apply to the kind is not kept: a plate's speed on a
// transformer was typed on the wrong item.
void DlgEquipment::takeNameplate()
{
    EquipmentItem::Nameplate &plate = m_item.nameplate;
    plate.maker = ui->leMaker->text().trimmed();
    plate.model = ui->leModel->text().trimmed();
    plate.serialNumber = ui->leSerialNumber->text().trimmed();
    plate.year = ui->spinYear->value() > ui->spinYear->minimum() ? ui->spinYear->value() : 0;
    plate.power = DetailsChoices::value(*ui->spinPower);
    plate.powerUnit = EquipmentItem::Nameplate::PowerUnit(ui->cbbPowerUnit->currentData().toInt());
    plate.speedRpm = ui->spinSpeed->isEnabled() ? DetailsChoices::value(*ui->spinSpeed) : std::nan("");
    plate.ratio = ui->leRatio->isEnabled() ? ui->leRatio->text().trimmed() : QString();
    plate.fields.clear();
    for (int row = 0; row < ui->twFields->rowCount(); ++row) {
        const QTableWidgetItem *name = ui->twFields->item(row, 0);
        const QTableWidgetItem *value = ui->twFields->item(row, 1);
        const QString nameText = name ? name->text().trimmed() : QString();
        const QString valueText = value ? value->text().trimmed() : QString();
        if (!nameText.isEmpty() || !valueText.isEmpty())
            plate.fields.append({nameText, valueText});
    }
}

void DlgEquipment::saveOrSay()
{
    takeForm();
    QString reason;
    if (m_save(m_item, reason)) {
        accept();
        return;
    }
    QMessageBox::warning(this, QString(), reason, QMessageBox::Ok);
}
