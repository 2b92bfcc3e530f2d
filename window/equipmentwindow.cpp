// Copyright (c) 2026 The Tessra developers
// SPDX-License-Identifier: MIT
#include "window/equipmentwindow.h"

#include "app/settingskeys.h"
#include "insulation/detailstext.h"
#include "insulation/duedate.h"
#include "insulation/resistancetext.h"
#include "insulation/testdate.h"
#include "meter/dmmdata.h"
#include "report/palette.h"
#include "ui_equipmentwindow.h"
#include "util/datetext.h"
#include "window/dlgequipment.h"
#include "window/dlgreportoptions.h"
#include "window/dlgworklist.h"
#include "window/registerrow.h"
#include "journal/equipmentstore.h"
#include "journal/sessionrecorder.h"
#include "report/reportsource.h"
#include "window/screenfit.h"
#include "window/trendplot.h"

#include <QHeaderView>
#include <QInputDialog>
#include <QLocale>
#include <QMessageBox>
#include <QSettings>
#include <QToolTip>

#include <qcustomplot.h>

#include <algorithm>
#include <cmath>

namespace {
enum ItemColumn {
    ColTag,
    ColDescription,
    ColSite,
    ColLocation,
    ColKind,
    ColRated,
    ColTests,
    ColLastTested,
    ColNextDue,
    ColState
};
enum TestColumn { ColTime, ColPoint, ColMode, ColMegohms, ColPi, ColCelsius, ColVerdict };
enum WarningColumn { ColNumber, ColDate, ColWarning };
constexpr int idRole = Qt::UserRole + 1;
// The row's due state, its kind and site as the filters compare them.
constexpr int stateRole = Qt::UserRole + 3;
constexpr int kindRole = Qt::UserRole + 4;
constexpr int intervalRole = Qt::UserRole + 5;
// What the state filter offers besides one state: both that want a visit.
constexpr int dueOrOverdue = -2;
constexpr int anyValue = -1;
// Rows of warnings the list shows before it scrolls.
constexpr int warningRows = 4;

// "12/09/2025 10:00"; a memory record without a date says so.
QString timeText(const TrendAnalysis::Point &point)
{
    return TestDate::text(point.ms, point.dateKnown, QLocale(), DateText::dateFormat(),
                          DateText::timeFormat(DateText::Seconds::Left));
}

// The order a technician reads the states in: what is late first.
int urgency(DueDate::State state)
{
    switch (state) {
    case DueDate::State::Overdue:
        return 0;
    case DueDate::State::Due:
        return 1;
    case DueDate::State::NotTested:
        return 2;
    case DueDate::State::InOrder:
        return 3;
    case DueDate::State::NoInterval:
        break;
    }
    return 4;
}

QSettings openSettings()
{
    return QSettings(QString::fromLatin1(SettingsKeys::fileName), QSettings::IniFormat);
}

// Keeps the choice by its value when the choices are made again.
void refill(QComboBox &box, const QString &all, const QStringList &values)
{
    const QString chosen = box.currentData().toString();
    const QSignalBlocker blocker(box);
    box.clear();
    box.addItem(all, QString());
    for (const QString &value : values)
        box.addItem(value, value);
    box.setCurrentIndex(qMax(0, box.findData(chosen)));
}
} // namespace

EquipmentWindow::EquipmentWindow(SessionRecorder &recorder, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , ui(new Ui::EquipmentWindow)
    , m_catalogue(recorder.database())
    , m_reports(recorder.database(), *this)
{
    ui->setupUi(this);
    ScreenFit::fit(*this);
    // The trend is what the window is for: it gets the larger side.
    ui->splitter->setSizes({400, 620});
    ui->splitter->setStretchFactor(1, 1);
    ui->dateTo->setDate(QDate::currentDate());
    ui->dateFrom->setDate(QDate::currentDate().addYears(-1));
    on_cbAllDates_toggled(true);
    ui->twItems->sortByColumn(ColTag, Qt::AscendingOrder);
    // When each item is due is what the list is looked at for: beside the
    // tag, in sight without scrolling.
    QHeaderView &header = *ui->twItems->header();
    for (const int column : {ColLastTested, ColNextDue, ColState})
        header.moveSection(header.visualIndex(column), 1);
    setUpFilters();
    setUpPlot();
    connect(ui->twItems, &QTreeWidget::itemSelectionChanged, this, &EquipmentWindow::showItem);
    connect(ui->twItems, &QTreeWidget::itemDoubleClicked, this, &EquipmentWindow::on_btnEdit_clicked);
    connect(&recorder, &SessionRecorder::testKept, this, [this] {
        showItem();
        if (m_workList)
            m_workList->refresh();
    });
    connect(&m_catalogue, &TestCatalogue::edited, this, &EquipmentWindow::edited);
    refresh();
}

EquipmentWindow::~EquipmentWindow()
{
    delete ui;
}

std::optional<EquipmentItem> EquipmentWindow::current() const
{
    const QTreeWidgetItem *row = ui->twItems->currentItem();
    if (!row)
        return std::nullopt;
    const qint64 id = row->data(0, idRole).toLongLong();
    for (const EquipmentItem &item : m_items) {
        if (item.id == id)
            return item;
    }
    return std::nullopt;
}

void EquipmentWindow::refresh()
{
    const std::optional<EquipmentItem> chosen = current();
    m_items = m_catalogue.items();
    const QSignalBlocker blocker(ui->twItems);
    ui->twItems->clear();
    QTreeWidgetItem *select = nullptr;
    const QHash<qint64, qint64> lastTested = m_catalogue.lastTestedMs();
    for (const EquipmentItem &item : qAsConst(m_items)) {
        auto *row = new RegisterRow(ui->twItems);
        row->setText(ColTag, item.tag);
        row->setText(ColDescription, item.description);
        row->setText(ColSite, item.site);
        row->setText(ColLocation, item.location);
        row->setText(ColKind, DetailsText::kind(item.kind));
        row->setText(ColRated, std::isfinite(item.ratedKilovolts)
                                   ? QLocale().toString(item.ratedKilovolts, 'g', 4) + QStringLiteral(" kV")
                                   : QString());
        const int tests = m_catalogue.testsOf(item.id).size();
        row->setText(ColTests, QString::number(tests));
        row->setData(ColTests, RegisterRow::sortRole, tests);
        row->setData(0, idRole, item.id);
        row->setData(0, kindRole, int(item.kind));
        row->setData(0, intervalRole, item.intervalMonths);
        showDue(*row, item, lastTested.value(item.id));
        if ((chosen && chosen->id == item.id) || !select)
            select = row;
    }
    for (int column = 0; column < ui->twItems->columnCount(); ++column)
        ui->twItems->resizeColumnToContents(column);
    if (select)
        ui->twItems->setCurrentItem(select);
    fillFilters();
    applyFilters();
    showItem();
    if (m_workList)
        m_workList->refresh();
}

void EquipmentWindow::showDue(QTreeWidgetItem &row, const EquipmentItem &item, qint64 lastTestedMs) const
{
    const DueDate::Standing due =
        DueDate::standing(lastTestedMs, item.intervalMonths, QDate::currentDate(), m_warningDays);
    row.setText(ColLastTested, due.lastTested.isValid() ? DateText::date(due.lastTested) : QString());
    row.setData(ColLastTested, RegisterRow::sortRole,
                due.lastTested.isValid() ? due.lastTested.toJulianDay() : std::numeric_limits<qint64>::min());
    row.setText(ColNextDue, due.next.isValid() ? DateText::date(due.next) : QString());
    // Items without a due date after every dated one, whichever way it sorts up.
    row.setData(ColNextDue, RegisterRow::sortRole,
                due.next.isValid() ? due.next.toJulianDay() : std::numeric_limits<qint64>::max());
    row.setText(ColState, DueDate::text(due.state));
    row.setData(ColState, RegisterRow::sortRole, urgency(due.state));
    row.setData(ColState, stateRole, int(due.state));
    const QColor colour = due.state == DueDate::State::Overdue ? Palette::fail
                          : due.state == DueDate::State::Due   ? Palette::warning
                                                               : QColor();
    if (colour.isValid()) {
        for (const int column : {ColNextDue, ColState})
            row.setForeground(column, colour);
        if (due.state == DueDate::State::Overdue) {
            row.setToolTip(ColState, tr("%n day(s) overdue", nullptr, -due.daysLeft));
        } else {
            row.setToolTip(ColState, tr("due in %n day(s)", nullptr, due.daysLeft));
        }
    }
}

void EquipmentWindow::setUpFilters()
{
    ui->cbbFilterKind->addItem(tr("All kinds"), anyValue);
    for (const TestDetails::EquipmentKind kind :
         {TestDetails::EquipmentKind::RotatingMachine, TestDetails::EquipmentKind::Transformer,
          TestDetails::EquipmentKind::Cable, TestDetails::EquipmentKind::Other})
        ui->cbbFilterKind->addItem(DetailsText::kind(kind), int(kind));
    ui->cbbFilterState->addItem(tr("All states"), anyValue);
    ui->cbbFilterState->addItem(tr("due or overdue"), dueOrOverdue);
    for (const DueDate::State state : {DueDate::State::Overdue, DueDate::State::Due, DueDate::State::NotTested,
                                       DueDate::State::InOrder, DueDate::State::NoInterval})
        ui->cbbFilterState->addItem(DueDate::text(state), int(state));
    m_warningDays = qBound(0, openSettings().value(QString::fromLatin1(SettingsKeys::dueWarningDays),
                                                   DueDate::defaultWarningDays).toInt(),
                           ui->spinWarningDays->maximum());
    ui->spinWarningDays->setValue(m_warningDays);
    ui->spinWarningDays->setToolTip(tr("An item counts as due this many days before its due date."));
    connect(ui->spinWarningDays, QOverload<int>::of(&QSpinBox::valueChanged), this, &EquipmentWindow::setWarningDays);
    connect(ui->cbbFilterSite, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] {
        fillLocations();
        applyFilters();
    });
    for (QComboBox *box : {ui->cbbFilterLocation, ui->cbbFilterKind, ui->cbbFilterState})
        connect(box, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &EquipmentWindow::applyFilters);
}

void EquipmentWindow::setWarningDays(int days)
{
    m_warningDays = days;
    openSettings().setValue(QString::fromLatin1(SettingsKeys::dueWarningDays), days);
    refresh();
}

void EquipmentWindow::fillFilters()
{
    QStringList sites;
    for (const EquipmentItem &item : qAsConst(m_items)) {
        if (!item.site.isEmpty() && !sites.contains(item.site))
            sites << item.site;
    }
    sites.sort(Qt::CaseInsensitive);
    refill(*ui->cbbFilterSite, tr("All sites"), sites);
    fillLocations();
}

// The locations of the site chosen, or of every site.
void EquipmentWindow::fillLocations()
{
    const QString site = ui->cbbFilterSite->currentData().toString();
    QStringList locations;
    for (const EquipmentItem &item : qAsConst(m_items)) {
        if ((site.isEmpty() || item.site == site) && !item.location.isEmpty() && !locations.contains(item.location))
            locations << item.location;
    }
    locations.sort(Qt::CaseInsensitive);
    refill(*ui->cbbFilterLocation, tr("All locations"), locations);
}

void EquipmentWindow::applyFilters()
{
    const QString site = ui->cbbFilterSite->currentData().toString();
    const QString location = ui->cbbFilterLocation->currentData().toString();
    const int kind = ui->cbbFilterKind->currentData().toInt();
    const int state = ui->cbbFilterState->currentData().toInt();
    for (int i = 0; i < ui->twItems->topLevelItemCount(); ++i) {
        QTreeWidgetItem *row = ui->twItems->topLevelItem(i);
        const int rowState = row->data(ColState, stateRole).toInt();
        const bool stateFits = state == anyValue
            || (state == dueOrOverdue
                    ? rowState == int(DueDate::State::Due) || rowState == int(DueDate::State::Overdue)
                    : rowState == state);
        const bool shown = (site.isEmpty() || row->text(ColSite) == site)
            && (location.isEmpty() || row->text(ColLocation) == location)
            && (kind == anyValue || row->data(0, kindRole).toInt() == kind) && stateFits;
        row->setHidden(!shown);
    }
    QTreeWidgetItem *current = ui->twItems->currentItem();
    if (!current || current->isHidden()) {
        for (int i = 0; i < ui->twItems->topLevelItemCount(); ++i) {
            QTreeWidgetItem *row = ui->twItems->topLevelItem(i);
            if (!row->isHidden()) {
                ui->twItems->setCurrentItem(row);
                return;
            }
        }
        ui->twItems->setCurrentItem(nullptr);
    }
}

void EquipmentWindow::showItem()
{
    const std::optional<EquipmentItem> item = current();
    ui->btnEdit->setEnabled(item.has_value());
    ui->btnDelete->setEnabled(item.has_value());
    ui->btnReport->setEnabled(item.has_value());
    const QString none = m_items.isEmpty() ? tr("The register is empty: New... adds an item, and the tests whose "
                                                "details name a tag join it.")
                                           : tr("No item of the register fits the filter.");
    ui->lblItem->setText(item ? QStringLiteral("<b>%1</b> %2").arg(item->tag.toHtmlEscaped(),
                                                                    item->description.toHtmlEscaped())
                              : none);
    showTrend(item ? ReportSource(m_catalogue.journal()).trendOf(item->id) : QList<TrendAnalysis::Point>());
}

void EquipmentWindow::showTrend(const QList<TrendAnalysis::Point> &trend)
{
    m_trend = trend;
    showTests();
    showWarnings();
    TrendPlot::draw(*ui->plotTrend, m_trend);
}

// The latest first, as a technician looks for them.
void EquipmentWindow::showTests()
{
    ui->twTests->clear();
    for (auto it = m_trend.crbegin(); it != m_trend.crend(); ++it) {
        auto *row = new QTreeWidgetItem(ui->twTests);
        row->setText(ColTime, timeText(*it));
        row->setText(ColPoint, it->testPoint);
        row->setText(ColMode, DMMData::modeTitle(it->mode));
        row->setText(ColMegohms, ResistanceText::megohms(it->megohms, it->overRange));
        row->setText(ColPi, ResistanceText::ratio(it->pi));
        row->setText(ColCelsius, ResistanceText::celsius(it->celsius));
        row->setText(ColVerdict, it->outcomeText.isEmpty() ? Verdict::outcomeText(it->outcome) : it->outcomeText);
        row->setForeground(ColVerdict, Palette::outcome(it->outcome, it->qualified));
        if (!it->warning.isEmpty()) {
            row->setForeground(ColMegohms, Palette::fail);
            row->setToolTip(ColMegohms, it->warning);
        }
    }
    for (int column = 0; column < ui->twTests->columnCount(); ++column)
        ui->twTests->resizeColumnToContents(column);
}

// One line a warning, numbered as the chart numbers its points, the whole
// text in its tooltip: many warnings must not push the chart away.
void EquipmentWindow::showWarnings()
{
    ui->twWarnings->clear();
    int number = 0;
    for (const TrendAnalysis::Point &point : qAsConst(m_trend)) {
        if (point.warning.isEmpty())
            continue;
        auto *row = new QTreeWidgetItem(ui->twWarnings);
        row->setText(ColNumber, QString::number(++number));
        row->setText(ColDate, TestDate::dateText(point.ms, point.dateKnown, QLocale(), DateText::dateFormat()));
        row->setText(ColWarning, point.warning);
        row->setToolTip(ColWarning, point.warning);
        for (int column = 0; column < ui->twWarnings->columnCount(); ++column)
            row->setForeground(column, Palette::fail);
    }
    ui->twWarnings->resizeColumnToContents(ColNumber);
    ui->twWarnings->resizeColumnToContents(ColDate);
    const int rowHeight = ui->twWarnings->sizeHintForRow(0) > 0 ? ui->twWarnings->sizeHintForRow(0)
                                                                : fontMetrics().height() + 4;
    const int rows = std::min(number, warningRows);
    ui->twWarnings->setFixedHeight(ui->twWarnings->header()->sizeHint().height() + rows * rowHeight
                                   + 2 * ui->twWarnings->frameWidth());
    ui->twWarnings->setVisible(number > 0);
}

void EquipmentWindow::setUpPlot()
{
    TrendPlot::setUp(*ui->plotTrend);
    ui->plotTrend->setMouseTracking(true);
    connect(ui->plotTrend, &QCustomPlot::mouseMove, this, &EquipmentWindow::showTooltip);
}

QString EquipmentWindow::pointText(const TrendAnalysis::Point &point)
{
    QStringList lines{point.testPoint.isEmpty() ? timeText(point) : tr("%1, %2").arg(timeText(point), point.testPoint),
                      tr("IR1min %1").arg(ResistanceText::megohms(point.megohms, point.overRange)),
                      tr("PI %1").arg(ResistanceText::ratio(point.pi)),
                      tr("temperature %1").arg(ResistanceText::celsius(point.celsius)),
                      point.outcomeText.isEmpty() ? Verdict::outcomeText(point.outcome) : point.outcomeText};
    if (!point.warning.isEmpty())
        lines << point.warning;
    return lines.join(QLatin1Char('\n'));
}

// The point nearest the pointer, within a few pixels, tells its test.
void EquipmentWindow::showTooltip(QMouseEvent *event)
{
    QCustomPlot *plot = ui->plotTrend;
    const TrendAnalysis::Point *nearest = nullptr;
    double best = 10.0;
    for (const TrendAnalysis::Point &point : qAsConst(m_trend)) {
        if (!std::isfinite(point.megohms) || point.megohms <= 0.0)
            continue;
        const double dx = plot->xAxis->coordToPixel(TrendPlot::key(point)) - event->pos().x();
        const double dy = plot->yAxis->coordToPixel(point.megohms) - event->pos().y();
        const double distance = std::hypot(dx, dy);
        if (distance < best) {
            best = distance;
            nearest = &point;
        }
    }
    if (nearest)
        QToolTip::showText(event->globalPos(), pointText(*nearest), plot);
    else
        QToolTip::hideText();
}

bool EquipmentWindow::edit(EquipmentItem item)
{
    DlgEquipment dialog(
        item,
        [this](EquipmentItem &edited, QString &reason) {
            if (m_catalogue.saveItem(edited))
                return true;
            reason = m_catalogue.errorString();
            return false;
        },
        this);
    dialog.setChoices(m_catalogue.sites(), m_catalogue.locations());
    dialog.setJournal(m_catalogue.journal());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    refresh();
    return true;
}

void EquipmentWindow::on_btnNew_clicked()
{
    edit(EquipmentItem());
}

void EquipmentWindow::on_btnEdit_clicked()
{
    if (const std::optional<EquipmentItem> item = current())
        edit(*item);
}

void EquipmentWindow::on_btnDelete_clicked()
{
    const std::optional<EquipmentItem> item = current();
    if (!item)
        return;
    if (QMessageBox::question(this, QString(),
                              tr("Delete %1 from the register?\nIts tests are kept, and name it still.").arg(item->tag),
                              QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        != QMessageBox::Yes)
        return;
    if (!m_catalogue.removeItem(item->id))
        QMessageBox::warning(this, QString(), m_catalogue.errorString(), QMessageBox::Ok);
    refresh();
}

void EquipmentWindow::on_btnExport_clicked()
{
    m_reports.exportRegister(m_warningDays);
}

void EquipmentWindow::on_btnReportOptions_clicked()
{
    DlgReportOptions dialog(this);
    QString site = ui->cbbFilterSite->currentData().toString();
    if (site.isEmpty()) {
        if (const std::optional<EquipmentItem> item = current())
            site = item->site;
    }
    dialog.setSites(EquipmentStore(m_catalogue.journal()).sites(), site);
    dialog.exec();
}

QString EquipmentWindow::siteForReport()
{
    const QString filtered = ui->cbbFilterSite->currentData().toString();
    if (!filtered.isEmpty())
        return filtered;
    if (const std::optional<EquipmentItem> item = current(); item && !item->site.isEmpty())
        return item->site;
    const QStringList sites = EquipmentStore(m_catalogue.journal()).sites();
    if (sites.isEmpty()) {
        QMessageBox::information(this, QString(), tr("The register names no site yet."), QMessageBox::Ok);
        return QString();
    }
    bool ok = false;
    const QString site =
        QInputDialog::getItem(this, tr("Site report"), tr("The report of which site?"), sites, 0, false, &ok);
    return ok ? site : QString();
}

// Over the period the item's report takes.
void EquipmentWindow::on_btnSiteReport_clicked()
{
    const QString site = siteForReport();
    if (site.isEmpty())
        return;
    const bool allDates = ui->cbAllDates->isChecked();
    ui->btnSiteReport->setEnabled(false);
    m_reports.reportSite(site, allDates ? QDate() : ui->dateFrom->date(), allDates ? QDate() : ui->dateTo->date(),
                         *ui->barSiteReport, *ui->btnCancelSiteReport);
    ui->btnSiteReport->setEnabled(true);
}

void EquipmentWindow::on_btnReport_clicked()
{
    const std::optional<EquipmentItem> item = current();
    if (!item)
        return;
    const bool allDates = ui->cbAllDates->isChecked();
    m_reports.reportItem(item->tag, allDates ? QDate() : ui->dateFrom->date(), allDates ? QDate() : ui->dateTo->date());
}

void EquipmentWindow::on_cbAllDates_toggled(bool checked)
{
    ui->dateFrom->setEnabled(!checked);
    ui->dateTo->setEnabled(!checked);
}

// The site chosen in the filter, else the current item's, on every item.
void EquipmentWindow::on_btnRenameSite_clicked()
{
    QString site = ui->cbbFilterSite->currentData().toString();
    if (site.isEmpty()) {
        if (const std::optional<EquipmentItem> item = current())
            site = item->site;
    }
    if (site.isEmpty()) {
        QMessageBox::information(this, QString(), tr("Choose a site in the list's filter, or an item of the site."),
                                 QMessageBox::Ok);
        return;
    }
    bool ok = false;
    const QString renamed = QInputDialog::getText(this, tr("Rename site"), tr("New name of the site %1:").arg(site),
                                                  QLineEdit::Normal, site, &ok)
                                .trimmed();
    if (!ok || renamed.isEmpty() || renamed == site)
        return;
    if (!m_catalogue.renameSite(site, renamed)) {
        QMessageBox::warning(this, QString(), m_catalogue.errorString(), QMessageBox::Ok);
        return;
    }
    if (ui->cbbFilterSite->currentData().toString() == site) {
        const QSignalBlocker blocker(ui->cbbFilterSite);
        ui->cbbFilterSite->addItem(renamed, renamed);
        ui->cbbFilterSite->setCurrentIndex(ui->cbbFilterSite->count() - 1);
    }
    refresh();
}

DlgWorkList *EquipmentWindow::workList() const
{
    return m_workList;
}

// The items the list shows that want a visit: the filter chooses the site.
void EquipmentWindow::on_btnWorkList_clicked()
{
    QList<qint64> ids;
    for (int i = 0; i < ui->twItems->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *row = ui->twItems->topLevelItem(i);
        const auto state = DueDate::State(row->data(ColState, stateRole).toInt());
        const bool wanted = state == DueDate::State::Overdue || state == DueDate::State::Due
            || (state == DueDate::State::NotTested && row->data(0, intervalRole).toInt() > 0);
        if (!row->isHidden() && wanted)
            ids << row->data(0, idRole).toLongLong();
    }
    if (ids.isEmpty()) {
        QMessageBox::information(this, QString(), tr("No item the list shows is due."), QMessageBox::Ok);
        return;
    }
    if (m_workList)
        m_workList->close();
    m_workList = new DlgWorkList(m_catalogue.journal(), ids, m_warningDays, this);
    m_workList->setAttribute(Qt::WA_DeleteOnClose);
    m_workList->show();
}
