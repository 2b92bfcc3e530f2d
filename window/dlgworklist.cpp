// Copyright (c) 2026 The Tessra developers
// SPDX-License-Identifier: MIT
#include "window/dlgworklist.h"

#include "journal/equipmentstore.h"
#include "journal/worklistsource.h"
#include "report/palette.h"
#include "report/reportsettings.h"
#include "report/worklistpdf.h"
#include "ui_dlgworklist.h"
#include "util/datetext.h"

#include <QDate>
#include <QFileDialog>
#include <QMessageBox>

#include <algorithm>

namespace {
enum Column { ColItem, ColLocation, ColDue, ColDescription };

QString dueText(const DueDate::Standing &due)
{
    return due.next.isValid() ? QStringLiteral("%1, %2").arg(DueDate::text(due.state), DateText::date(due.next))
                              : DueDate::text(due.state);
}
} // namespace

DlgWorkList::DlgWorkList(QSqlDatabase journal, const QList<qint64> &itemIds, int warningDays, QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::DlgWorkList)
    , m_journal(std::move(journal))
    , m_itemIds(itemIds)
    , m_warningDays(warningDays)
{
    ui->setupUi(this);
    setWindowTitle(tr("Work list of %1").arg(DateText::date(QDate::currentDate())));
    refresh();
}

DlgWorkList::~DlgWorkList()
{
    delete ui;
}

void DlgWorkList::refresh()
{
    const EquipmentStore register_(m_journal);
    QList<EquipmentItem> items;
    for (const qint64 id : qAsConst(m_itemIds)) {
        if (const std::optional<EquipmentItem> item = register_.find(id))
            items << *item;
    }
    m_entries = WorkListSource(m_journal).entries(items, QDate::currentDate(), m_warningDays);
    showEntries();
}

// An item done is ticked as a whole; its points stay in sight, ticked.
void DlgWorkList::showEntries()
{
    ui->twWork->clear();
    for (const WorkList::Entry &entry : qAsConst(m_entries)) {
        auto *row = new QTreeWidgetItem(ui->twWork);
        row->setText(ColItem, entry.item.tag);
        row->setText(ColLocation, entry.item.location);
        row->setText(ColDue, dueText(entry.due));
        row->setText(ColDescription, entry.item.description);
        row->setCheckState(ColItem, entry.isDone() ? Qt::Checked : Qt::Unchecked);
        row->setFlags(Qt::ItemIsEnabled);
        if (entry.due.state == DueDate::State::Overdue)
            row->setForeground(ColDue, Palette::fail);
        for (const WorkList::Point &point : entry.points) {
            auto *child = new QTreeWidgetItem(row);
            child->setText(ColItem, WorkList::pointName(point));
            child->setCheckState(ColItem, point.done ? Qt::Checked : Qt::Unchecked);
            child->setFlags(Qt::ItemIsEnabled);
        }
    }
    ui->twWork->expandAll();
    for (int column = 0; column < ui->twWork->columnCount(); ++column)
        ui->twWork->resizeColumnToContents(column);
    const auto done = std::count_if(m_entries.cbegin(), m_entries.cend(),
                                    [](const WorkList::Entry &entry) { return entry.isDone(); });
    ui->lblSummary->setText(tr("%1 of %2 items tested today. A test saved with an item and a test point ticks "
                               "that point off.")
                                .arg(done)
                                .arg(m_entries.size()));
}

void DlgWorkList::on_btnPrint_clicked()
{
    const QString fileName = QFileDialog::getSaveFileName(this, tr("Save the work list as"), tr("work-list.pdf"),
                                                          QStringLiteral("PDF(*.pdf)"));
    if (fileName.isEmpty())
        return;
    WorkListPdf pdf(m_entries, ReportSettings::load(), QDate::currentDate());
    if (!pdf.write(fileName))
        QMessageBox::warning(this, QString(), pdf.errorString(), QMessageBox::Ok);
}
