// Copyright (c) 2026 The Tessra developers
// SPDX-License-Identifier: MIT
#include "window/templatewindow.h"

#include "export/chartimage.h"
#include "export/spreadsheetcsv.h"
#include "meter/mydmm.h"
#include "models/datamodel.h"
#include "ui_templatewindow.h"
#include "util/savefilename.h"
#include "util/utils.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QUrl>

#include <algorithm>

namespace {
const int pauseBeforeExportMs = 500;
const int eventBudgetMs = 10;
} // namespace

// The meter connection pauses while the user picks a file, and resumes on
// every path out, the cancelled one included. The table written is the one
// in front when the user chose Export: a download arriving while the file
// dialog is open brings another table forward. The type chosen in the
// dialog decides what is written: the table as shown, the table for a
// spreadsheet, or the chart.
void TemplateWindow::on_actionExport_triggered()
{
    DataModel *const chosen = modelShown();
    const DMMData::DataMode mode = chosen == m_storedModel ? m_storedMode : m_liveMode;
    m_dmm->setPause(true);
    Utils::delayMs(pauseBeforeExportMs, eventBudgetMs);
    const QStringList filters = exportFilters();
    QString filter = filters.first();
    const QString typed = QFileDialog::getSaveFileName(this, tr("Save As"), QString(), filters.join(QLatin1String(";;")),
                                                       &filter);
    const auto type = static_cast<ExportType>(std::max(0, filters.indexOf(filter)));
    const QString fileName = SaveFileName::withSuffix(typed, filter, SaveFileName::suffixesOf(filter).value(0));
    if (!fileName.isEmpty()) {
        if (type == ExportType::ChartImage || type == ExportType::ChartPdf)
            saveChart(fileName);
        else
            saveTable(chosen, mode, type == ExportType::Spreadsheet, fileName);
    }
    m_dmm->setPause(false);
}

// In the order of ExportType; the first is what Export always wrote.
QStringList TemplateWindow::exportFilters()
{
    return {tr("Table as shown (*.csv)"), tr("CSV for spreadsheets (*.csv)"), tr("Chart image (*.png *.jpg *.bmp)"),
            tr("Chart as PDF (*.pdf)")};
}

void TemplateWindow::saveTable(DataModel *table, DMMData::DataMode mode, bool forSpreadsheet,
                               const QString &fileName)
{
    QString reason;
    bool written = false;
    if (table && forSpreadsheet)
        written = SpreadsheetCsv::write(*table, mode, fileName, reason);
    else if (table)
        written = Utils::exportToCSV(table, fileName, &reason);
    if (written)
        offerToOpen(fileName, tr("The data is exported successfully.\r\nDo you want to open this file?"));
    else
        reportFailure(tr("The data is exported failed."), reason);
}

void TemplateWindow::on_actionSaveImage_triggered()
{
    const QString filter = QStringLiteral("File(*.jpg *.png *.bmp *.pdf)");
    const QString fileName = SaveFileName::withSuffix(QFileDialog::getSaveFileName(this, tr("Save As"), QString(), filter),
                                                      filter, QStringLiteral("png"));
    if (!fileName.isEmpty())
        saveChart(fileName);
}

void TemplateWindow::saveChart(const QString &fileName)
{
    QString reason;
    if (ChartImage::save(*m_plots.first(), fileName, reason))
        offerToOpen(fileName, tr("The chart is exported successfully.\r\nDo you want to open this file?"));
    else
        reportFailure(tr("The chart is exported failed."), reason);
}

void TemplateWindow::reportFailure(const QString &text, const QString &reason)
{
    QMessageBox box(QMessageBox::Information, QString(), text, QMessageBox::Ok, this);
    box.setInformativeText(reason);
    box.exec();
}

// The desktop's own program opens the file; the window neither waits for it
// nor minds whether it starts.
void TemplateWindow::offerToOpen(const QString &fileName, const QString &question)
{
    const QMessageBox::StandardButton answer =
        QMessageBox::question(this, QString(), question, QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton);
    if (answer == QMessageBox::Yes)
        QDesktopServices::openUrl(QUrl::fromLocalFile(fileName));
}
