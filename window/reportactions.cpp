// Copyright (c) 2026 The Tessra developers
// SPDX-License-Identifier: MIT
#include "window/reportactions.h"

#include "export/testscsvexport.h"
#include "journal/journaldatabase.h"
#include "report/reportsettings.h"
#include "report/reportsource.h"
#include "report/reportwriter.h"
#include "report/sitereportwriter.h"
#include "util/backgroundjob.h"
#include "window/jobprogress.h"

#include <QAbstractButton>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QProgressBar>
#include <QUrl>
#include <QWidget>

#include <algorithm>
#include <memory>

ReportActions::ReportActions(QSqlDatabase journal, QWidget &parent)
    : m_journal(journal)
    , m_parent(parent)
{
}

void ReportActions::reportTest(qint64 testId)
{
    if (!m_journal.isOpen())
        return;
    ReportSource source(m_journal);
    const std::optional<ReportContent> content = source.forTest(testId);
    if (!content) {
        QMessageBox::warning(&m_parent, QString(), source.errorString(), QMessageBox::Ok);
        return;
    }
    const QString tag = content->tests.value(0).details.equipment;
    const QString day = QDateTime::fromMSecsSinceEpoch(content->tests.value(0).test.startedMs).toString(QStringLiteral("yyyy-MM-dd"));
    writeReport(*content, tag.isEmpty() ? tr("test %1 %2").arg(testId).arg(day) : QStringLiteral("%1 %2").arg(tag, day));
}

void ReportActions::reportItem(const QString &tag, const QDate &from, const QDate &to)
{
    if (!m_journal.isOpen())
        return;
    ReportSource source(m_journal);
    const std::optional<ReportContent> content = source.forItem(tag, from, to);
    if (!content) {
        QMessageBox::warning(&m_parent, QString(), source.errorString(), QMessageBox::Ok);
        return;
    }
    writeReport(*content, tag);
}

namespace {
std::optional<SiteReportContent> gather(const QString &journalFile, const QString &site, const QDate &from,
                                        const QDate &to, QProgressBar &bar, QAbstractButton &cancel,
                                        QString &error)
{
    auto content = std::make_shared<std::optional<SiteReportContent>>();
    BackgroundJob job([journalFile, site, from, to, content](BackgroundJob::Context &context) {
        JournalDatabase journal(journalFile);
        if (!journal.open()) {
            context.setError(journal.errorString());
            return false;
        }
        ReportSource source(journal.connection());
        *content = source.forSite(site, from, to, [&context](int done, int total) {
            context.setProgress(done, total);
            return !context.isCancelled();
        });
        if (!*content && !context.isCancelled())
            context.setError(source.errorString());
        return content->has_value();
    });
    bar.setFormat(ReportActions::tr("Reading the journal: %p%"));
    const bool gathered = JobProgress::run(job, bar, cancel);
    if (!gathered)
        error = job.wasCancelled() ? QString() : job.errorString();
    return gathered ? *content : std::nullopt;
}

// The charts are widgets: the pages are drawn on this thread, which keeps
// its events turning between parts.
bool draw(SiteReportWriter &writer, const QString &fileName, QProgressBar &bar, QAbstractButton &cancel)
{
    bar.setRange(0, 100);
    bar.setValue(0);
    bar.setFormat(ReportActions::tr("Drawing the pages: %p%"));
    bar.show();
    cancel.show();
    const QMetaObject::Connection cancelling =
        QObject::connect(&cancel, &QAbstractButton::clicked, &bar, [&writer] { writer.cancel(); });
    writer.setProgress([&bar](qint64 done, qint64 total) {
        bar.setValue(int(100 * done / std::max<qint64>(1, total)));
        QCoreApplication::processEvents();
    });
    const bool written = writer.write(fileName);
    QObject::disconnect(cancelling);
    bar.hide();
    cancel.hide();
    return written;
}
} // namespace

void ReportActions::reportSite(const QString &site, const QDate &from, const QDate &to, QProgressBar &bar,
                               QAbstractButton &cancel)
{
    if (!m_journal.isOpen())
        return;
    const QString fileName = QFileDialog::getSaveFileName(&m_parent, tr("Save the site report as"),
                                                          tr("%1 site report").arg(site) + QStringLiteral(".pdf"),
                                                          tr("PDF (*.pdf)"));
    if (fileName.isEmpty())
        return;
    QString error;
    const std::optional<SiteReportContent> content =
        gather(m_journal.databaseName(), site, from, to, bar, cancel, error);
    if (!content) {
        if (!error.isEmpty())
            showFailure(tr("The site report could not be written."), error);
        return;
    }
    if (content->items.isEmpty()) {
        QMessageBox::information(&m_parent, QString(), tr("No item of %1 was tested in this period.").arg(site),
                                 QMessageBox::Ok);
        return;
    }
    SiteReportWriter writer(*content, ReportSettings::load(), ReportSettings::customerOf(site));
    if (draw(writer, fileName, bar, cancel)) {
        offerToOpen(fileName);
        return;
    }
    if (!writer.wasCancelled())
        showFailure(tr("The site report could not be written."), writer.errorString());
}

void ReportActions::showFailure(const QString &what, const QString &why)
{
    QMessageBox box(QMessageBox::Warning, QString(), what, QMessageBox::Ok, &m_parent);
    box.setInformativeText(why);
    box.exec();
}

void ReportActions::writeReport(const ReportContent &content, const QString &suggestedName)
{
    const QString fileName = QFileDialog::getSaveFileName(&m_parent, tr("Save the report as"),
                                                          suggestedName + QStringLiteral(".pdf"), tr("PDF (*.pdf)"));
    if (fileName.isEmpty())
        return;
    ReportWriter writer(content, ReportSettings::load());
    if (!writer.write(fileName)) {
        showFailure(tr("The report could not be written."), writer.errorString());
        return;
    }
    offerToOpen(fileName);
}

void ReportActions::exportRegister(int warningDays)
{
    if (!m_journal.isOpen())
        return;
    const QString fileName = QFileDialog::getSaveFileName(&m_parent, tr("Export the register and its tests as"),
                                                          tr("register.csv"), QStringLiteral("CSV(*.csv)"));
    if (fileName.isEmpty())
        return;
    TestsCsvExport csv(m_journal);
    csv.setDueDay(QDate::currentDate(), warningDays);
    if (!csv.write(fileName)) {
        QMessageBox box(QMessageBox::Warning, QString(), tr("The register could not be exported."), QMessageBox::Ok,
                        &m_parent);
        box.setInformativeText(csv.errorString());
        box.exec();
        return;
    }
    offerToOpen(fileName);
}

void ReportActions::offerToOpen(const QString &fileName)
{
    if (QMessageBox::question(&m_parent, QString(),
                              tr("%1 is written.\nDo you want to open it?").arg(QDir::toNativeSeparators(fileName)),
                              QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        == QMessageBox::Yes)
        QDesktopServices::openUrl(QUrl::fromLocalFile(fileName));
}
