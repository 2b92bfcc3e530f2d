// Copyright (c) 2026 The Tessra developers
// SPDX-License-Identifier: MIT
#include "insulation/verdictrules.h"
#include "meter/mydmm.h"
#include "sim/democycle.h"
#include "support/meterinput.h"
#include "support/modalscript.h"
#include "support/picturebytes.h"
#include "support/plotitems.h"
#include "support/windowfixture.h"
#include "report/reportsettings.h"
#include "ui_dlgequipment.h"
#include "ui_dlgreportoptions.h"
#include "ui_equipmentwindow.h"
#include "ui_testswindow.h"
#include "window/attachmentspanel.h"
#include "window/dlgequipment.h"
#include "window/dlgreportoptions.h"
#include "window/equipmentwindow.h"
#include "window/templatewindow.h"
#include "window/testswindow.h"
#include "journal/attachmentstore.h"
#include "journal/sessionrecorder.h"
#include "journal/testcatalogue.h"
#include "util/datetext.h"

#include "app/settingskeys.h"
#include "report/palette.h"
#include "insulation/duedate.h"
#include "window/dlgworklist.h"
#include "window/registerrow.h"
#include "ui_dlgworklist.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QInputDialog>
#include <QPushButton>
#include <QHeaderView>
#include <QRegularExpression>
#include <QTest>

#include <qcustomplot.h>

#include <cmath>

namespace {
// The list's columns after the item's own and its count of tests.
constexpr int lastTestedColumn = 7;
constexpr int nextDueColumn = 8;
constexpr int stateColumn = 9;

qint64 daysAgo(int days)
{
    return QDateTime(QDate::currentDate().addDays(-days), QTime(10, 0)).toMSecsSinceEpoch();
}

EquipmentItem itemOf(const char *tag, const char *site, const char *location, TestDetails::EquipmentKind kind,
                     int intervalMonths)
{
    EquipmentItem item;
    item.tag = QString::fromUtf8(tag);
    item.site = QString::fromUtf8(site);
    item.location = QString::fromUtf8(location);
    item.kind = kind;
    item.intervalMonths = intervalMonths;
    return item;
}

QStringList shownTags(const QTreeWidget &list)
{
    QStringList tags;
    for (int i = 0; i < list.topLevelItemCount(); ++i) {
        if (!list.topLevelItem(i)->isHidden())
            tags << list.topLevelItem(i)->text(0);
    }
    return tags;
}

void choose(QComboBox &box, const QVariant &value)
{
    box.setCurrentIndex(box.findData(value));
}

void feed(const WindowFixture &fixture, const QList<QByteArray> &frames)
{
    for (const QByteArray &frame : frames)
        feedMeter(*fixture.meter(), frame);
}
} // namespace

class TestEquipmentWindow : public QObject
{
    Q_OBJECT

private slots:
    void detailsTakeWhatBelongsToTheItem();
    void unknownTagIsAddedWhenTheDetailsAreSaved();
    void trendShowsTheItemsTests();
    void itemDialogKeepsMediumAndMakersLimits();
    void memoryRecordSaysItsDateIsUnknown();
    void warningsAreListedOneLineEach();
    void emptyTrendKeepsItsWidth();
    void itemDialogKeepsIntervalAndNameplate();
    void registerListShowsWhatIsDueAndFilters_data();
    void registerListShowsWhatIsDueAndFilters();
    void renamingASiteRenamesItOnAllItsItems();
    void warningPeriodIsKeptInTheOptions();
    void workListIsTickedOffAsTestsAreSaved();
    void itemDialogShowsTheItemsPictures();
    void siteReportIsOfTheFiltersSite();
    void cancelledSiteReportLeavesNoFile();
    void reportOptionsKeepACustomerPerSite();
};

// Typing a tag of the register fills the item's own fields and keeps them
// the item's; another tag frees them again.
void TestEquipmentWindow::detailsTakeWhatBelongsToTheItem()
{
    WindowFixture fixture;
    EquipmentItem motor;
    motor.tag = QStringLiteral("M-7");
    motor.kind = TestDetails::EquipmentKind::RotatingMachine;
    motor.ratedKilovolts = 6.6;
    motor.insulationClass = TestDetails::InsulationClass::F;
    motor.winding = TestDetails::WindingType::FormWoundAfter1970;
    QVERIFY(fixture.catalogue().saveItem(motor));
    fixture.find<QAction>("actionTests")->trigger();
    auto *tests = fixture.window().findChild<TestsWindow *>();
    Ui::TestsWindow &form = *tests->ui;

    QTest::keyClicks(form.leEquipment, QStringLiteral("m-7"));
    QCOMPARE(form.cbbKind->currentData().toInt(), int(TestDetails::EquipmentKind::RotatingMachine));
    QCOMPARE(form.spinRatedKilovolts->value(), 6.6);
    QCOMPARE(form.cbbClass->currentData().toInt(), int(TestDetails::InsulationClass::F));
    QCOMPARE(form.cbbWinding->currentData().toInt(), int(TestDetails::WindingType::FormWoundAfter1970));
    QVERIFY(!form.cbbKind->isEnabled());
    QVERIFY(!form.btnNewItem->isEnabled());
    QVERIFY(form.leEquipment->completer()->model()->rowCount() > 0);

    form.leEquipment->clear();
    QTest::keyClicks(form.leEquipment, QStringLiteral("M-8"));
    QVERIFY(form.cbbKind->isEnabled());
    QVERIFY(form.btnNewItem->isEnabled());
}

void TestEquipmentWindow::unknownTagIsAddedWhenTheDetailsAreSaved()
{
    WindowFixture fixture;
    fixture.find<QAction>("actionTests")->trigger();
    Ui::TestsWindow &form = *fixture.window().findChild<TestsWindow *>()->ui;
    QTest::keyClicks(form.leEquipment, QStringLiteral("T-2"));
    form.cbbKind->setCurrentIndex(form.cbbKind->findData(int(TestDetails::EquipmentKind::Transformer)));
    form.spinRatedKilovolts->setValue(11);

    ModalScript script;
    const auto &question = script.messageBox(QMessageBox::Yes);
    form.btnSaveDetails->click();
    QVERIFY(script.finished());
    QVERIFY(question.text.contains(QLatin1String("T-2")));
    const std::optional<EquipmentItem> added = fixture.catalogue().item(QStringLiteral("t-2"));
    QVERIFY(added);
    QCOMPARE(added->kind, TestDetails::EquipmentKind::Transformer);
    QCOMPARE(added->ratedKilovolts, 11.0);
    QCOMPARE(fixture.window().journal()->nextDetails().equipment, QStringLiteral("T-2"));
}

// The tests of the item, in the register's window: its list of tests and
// its trend, a point's tooltip telling the test.
void TestEquipmentWindow::trendShowsTheItemsTests()
{
    WindowFixture fixture;
    EquipmentItem motor;
    motor.tag = QStringLiteral("P-101");
    motor.kind = TestDetails::EquipmentKind::RotatingMachine;
    motor.insulationClass = TestDetails::InsulationClass::F;
    motor.winding = TestDetails::WindingType::FormWoundAfter1970;
    QVERIFY(fixture.catalogue().saveItem(motor));
    TestDetails details;
    motor.applyTo(details);
    details.insulationCelsius = 30;
    for (const int round : {1, 3})
        feed(fixture, framesOfMode(DemoCycle(round).liveFrames(), DMMData::dmPI));
    feed(fixture, framesOfMode(DemoCycle(1).liveFrames(), DMMData::dmVOLT).mid(0, 1));
    for (const InsulationTest &test : fixture.catalogue().tests()) {
        if (test.mode == DMMData::dmPI)
            QVERIFY(fixture.catalogue().saveDetails(test.id, details));
    }

    fixture.find<QAction>("actionEquipment")->trigger();
    auto *equipment = fixture.window().findChild<EquipmentWindow *>();
    QVERIFY(equipment);
    QCOMPARE(equipment->current()->tag, QStringLiteral("P-101"));
    // The two PI tests; the VOLT reading after them is no test of the motor.
    QCOMPARE(equipment->ui->twItems->topLevelItem(0)->text(6), QStringLiteral("2"));
    QCOMPARE(equipment->trend().size(), 2);
    QCOMPARE(equipment->ui->twTests->topLevelItemCount(), 2);
    QVERIFY(equipment->ui->plotTrend->graph(0)->dataCount() == 2);
    const QString tooltip = EquipmentWindow::pointText(equipment->trend().first());
    QVERIFY2(tooltip.contains(QStringLiteral("30 °C")) && tooltip.contains(QLatin1String("Pass")), qPrintable(tooltip));

    // The minimum lines are those the latest test was judged by.
    // The minimum is drawn at the base the trend shows its values at.
    TestCatalogue &catalogue = fixture.catalogue();
    const qint64 latestId = equipment->trend().constLast().testId;
    const std::optional<InsulationTest> latest = catalogue.loadTest(latestId);
    QVERIFY(latest);
    const Verdict verdict = VerdictRules::judge(*latest, CurveAnalysis::analyse(*latest), catalogue.details(latestId));
    QVERIFY(std::isfinite(verdict.shownMinimumMegohms));
    QCustomPlot &plot = *equipment->ui->plotTrend;
    QCOMPARE(PlotItems::horizontalLines(plot, plot.yAxis), QList<double>{verdict.shownMinimumMegohms});
    QCOMPARE(PlotItems::horizontalLines(plot, plot.yAxis2),
             std::isfinite(verdict.minimumPi) ? QList<double>{verdict.minimumPi} : QList<double>());
}

// The maker's limits are each given or left empty; the medium chosen.
void TestEquipmentWindow::itemDialogKeepsMediumAndMakersLimits()
{
    EquipmentItem item;
    item.tag = QStringLiteral("T-9");
    item.kind = TestDetails::EquipmentKind::Transformer;
    item.medium = TestDetails::InsulationMedium::OilImmersed;
    item.makerMinimumMegohms = 2000;
    item.makerMinimumCelsius = 20;
    EquipmentItem saved;
    DlgEquipment dialog(item, [&saved](EquipmentItem &edited, QString &) {
        saved = edited;
        return true;
    });
    Ui::DlgEquipment &form = *dialog.ui;
    QCOMPARE(form.cbbMedium->currentData().toInt(), int(TestDetails::InsulationMedium::OilImmersed));
    QCOMPARE(form.spinMakerMegohms->value(), 2000.0);
    QCOMPARE(form.spinMakerCelsius->value(), 20.0);
    QCOMPARE(form.spinMakerPi->text(), QStringLiteral("not given"));

    form.cbbMedium->setCurrentIndex(form.cbbMedium->findData(int(TestDetails::InsulationMedium::Solid)));
    form.spinMakerMegohms->setValue(form.spinMakerMegohms->minimum());
    form.spinMakerPi->setValue(2);
    form.buttonBox->button(QDialogButtonBox::Ok)->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(saved.medium, TestDetails::InsulationMedium::Solid);
    QVERIFY(std::isnan(saved.makerMinimumMegohms));
    QCOMPARE(saved.makerMinimumCelsius, 20.0);
    QCOMPARE(saved.makerMinimumPi, 2.0);
}

// A record of the meter's memory carries no date: the list and the
// tooltip say so, with the day it came down.
void TestEquipmentWindow::memoryRecordSaysItsDateIsUnknown()
{
    WindowFixture fixture;
    EquipmentItem motor;
    motor.tag = QStringLiteral("P-102");
    motor.kind = TestDetails::EquipmentKind::RotatingMachine;
    QVERIFY(fixture.catalogue().saveItem(motor));
    TestDetails details;
    motor.applyTo(details);
    details.insulationCelsius = 30;
    feed(fixture, framesOfMode(DemoCycle(1).storedFrames(), DMMData::dmIR).mid(0, 1));
    const QList<InsulationTest> kept = fixture.catalogue().tests();
    QCOMPARE(kept.size(), 1);
    QVERIFY(fixture.catalogue().saveDetails(kept.first().id, details));

    fixture.find<QAction>("actionEquipment")->trigger();
    auto *equipment = fixture.window().findChild<EquipmentWindow *>();
    QVERIFY(equipment);
    QCOMPARE(equipment->trend().size(), 1);
    const QString downloaded = QStringLiteral("date unknown, downloaded %1")
                                   .arg(DateText::date(QDate::currentDate()));
    QCOMPARE(equipment->ui->twTests->topLevelItem(0)->text(0), downloaded);
    QVERIFY2(EquipmentWindow::pointText(equipment->trend().constFirst()).startsWith(downloaded),
             qPrintable(EquipmentWindow::pointText(equipment->trend().constFirst())));
}

// Many warnings take a line each, numbered as the chart numbers them, in a
// list that keeps to a few lines and scrolls; each names its test point.
void TestEquipmentWindow::warningsAreListedOneLineEach()
{
    WindowFixture fixture;
    fixture.find<QAction>("actionEquipment")->trigger();
    auto *equipment = fixture.window().findChild<EquipmentWindow *>();
    QVERIFY(equipment);
    QList<TrendAnalysis::Point> points;
    const QStringList phases{"U-E", "V-E", "W-E"};
    for (int round = 0; round < 4; ++round) {
        for (const QString &phase : phases) {
            TrendAnalysis::Point point;
            point.ms = QDateTime(QDate(2022 + round, 5, 1), QTime(9, 0)).toMSecsSinceEpoch();
            point.testPoint = phase;
            point.celsius = 30;
            point.megohms = round < 2 ? 2000.0 : 1500.0 / (round * (phases.indexOf(phase) + 1));
            point.outcome = Verdict::Outcome::Pass;
            points << point;
        }
    }
    TrendAnalysis::flagFalls(points);
    int warned = 0;
    for (const TrendAnalysis::Point &point : points)
        warned += point.warning.isEmpty() ? 0 : 1;
    QVERIFY(warned >= 5);
    equipment->showTrend(points);

    QTreeWidget &list = *equipment->ui->twWarnings;
    QVERIFY(!list.isHidden());
    QCOMPARE(list.topLevelItemCount(), warned);
    for (int row = 0; row < warned; ++row) {
        const QTreeWidgetItem *item = list.topLevelItem(row);
        QCOMPARE(item->text(0), QString::number(row + 1));
        QVERIFY2(item->text(2).contains(QRegularExpression(QStringLiteral("^[UVW]-E: "))), qPrintable(item->text(2)));
    }
    QVERIFY(list.height() < 7 * list.fontMetrics().height() + list.header()->height());
    QCOMPARE(equipment->ui->twTests->topLevelItemCount(), points.size());
    QCOMPARE(equipment->ui->twTests->topLevelItem(0)->text(1), QStringLiteral("W-E"));

    equipment->showTrend({});
    QVERIFY(list.isHidden());
}

// Without tests there is no legend, and no empty one below the chart that
// once made the chart as narrow as itself, its dates run together.
void TestEquipmentWindow::emptyTrendKeepsItsWidth()
{
    WindowFixture fixture;
    fixture.find<QAction>("actionEquipment")->trigger();
    auto *equipment = fixture.window().findChild<EquipmentWindow *>();
    QVERIFY(equipment);
    equipment->show();
    QVERIFY(QTest::qWaitForWindowExposed(equipment));
    QCustomPlot &plot = *equipment->ui->plotTrend;
    plot.replot();
    QVERIFY2(plot.axisRect()->width() > plot.width() / 2,
             qPrintable(QStringLiteral("%1 of %2").arg(plot.axisRect()->width()).arg(plot.width())));
}

// The interval, the plate and the register's sites and locations to choose
// from; what does not apply to the kind (a transformer's speed) is not kept.
void TestEquipmentWindow::itemDialogKeepsIntervalAndNameplate()
{
    EquipmentItem item = itemOf("T-3", "North works", "", TestDetails::EquipmentKind::Transformer, 0);
    item.nameplate.maker = QStringLiteral("TBEA");
    item.nameplate.fields = {{QStringLiteral("Vector group"), QStringLiteral("Dyn11")}};
    EquipmentItem saved;
    DlgEquipment dialog(item, [&saved](EquipmentItem &edited, QString &) {
        saved = edited;
        return true;
    });
    dialog.setChoices({QStringLiteral("North works"), QStringLiteral("South works")},
                      {QStringLiteral("Substation 1"), QStringLiteral("Substation 2")});
    Ui::DlgEquipment &form = *dialog.ui;
    QCOMPARE(form.cbbSite->count(), 2);
    QCOMPARE(form.cbbSite->currentText(), QStringLiteral("North works"));
    QCOMPARE(form.cbbLocation->currentText(), QString());
    QCOMPARE(form.spinIntervalMonths->text(), QStringLiteral("none"));
    QCOMPARE(form.leMaker->text(), QStringLiteral("TBEA"));
    QCOMPARE(form.twFields->rowCount(), 1);
    QVERIFY(!form.spinSpeed->isEnabled());
    QVERIFY(form.leRatio->isEnabled());

    form.cbbLocation->setCurrentIndex(1);
    form.spinIntervalMonths->setValue(36);
    form.spinYear->setValue(2009);
    form.spinPower->setValue(1250);
    form.cbbPowerUnit->setCurrentIndex(form.cbbPowerUnit->findData(1));
    form.spinSpeed->setValue(1480);
    form.leRatio->setText(QStringLiteral(" 10/0.4 kV "));
    form.btnAddField->click();
    form.twFields->item(1, 0)->setText(QStringLiteral("Cooling"));
    form.twFields->item(1, 1)->setText(QStringLiteral("ONAN"));
    form.btnAddField->click(); // left empty: not kept
    form.buttonBox->button(QDialogButtonBox::Ok)->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(saved.location, QStringLiteral("Substation 2"));
    QCOMPARE(saved.intervalMonths, 36);
    QCOMPARE(saved.nameplate.maker, QStringLiteral("TBEA"));
    QCOMPARE(saved.nameplate.year, 2009);
    QCOMPARE(saved.nameplate.power, 1250.0);
    QCOMPARE(saved.nameplate.powerUnit, EquipmentItem::Nameplate::PowerUnit::KilovoltAmperes);
    QVERIFY(std::isnan(saved.nameplate.speedRpm));
    QCOMPARE(saved.nameplate.ratio, QStringLiteral("10/0.4 kV"));
    QCOMPARE(saved.nameplate.fields,
             (QList<QPair<QString, QString>>{{QStringLiteral("Vector group"), QStringLiteral("Dyn11")},
                                             {QStringLiteral("Cooling"), QStringLiteral("ONAN")}}));
}

void TestEquipmentWindow::registerListShowsWhatIsDueAndFilters_data()
{
    QTest::addColumn<QString>("site");
    QTest::addColumn<QString>("location");
    QTest::addColumn<int>("kind");  // -1: any
    QTest::addColumn<int>("state"); // -1: any, -2: due or overdue
    QTest::addColumn<QStringList>("shown");

    const int anyKind = -1;
    const int anyState = -1;
    QTest::newRow("everything") << QString() << QString() << anyKind << anyState
                                << QStringList{"C-1", "M-1", "M-2", "T-1"};
    QTest::newRow("a site") << "North" << QString() << anyKind << anyState << QStringList{"M-1", "T-1"};
    QTest::newRow("a site's location") << "North" << "Hall 2" << anyKind << anyState << QStringList{"T-1"};
    QTest::newRow("a kind") << QString() << QString() << int(TestDetails::EquipmentKind::RotatingMachine) << anyState
                            << QStringList{"M-1", "M-2"};
    QTest::newRow("overdue") << QString() << QString() << anyKind << int(DueDate::State::Overdue)
                             << QStringList{"M-1"};
    QTest::newRow("due or overdue") << QString() << QString() << anyKind << -2 << QStringList{"M-1", "T-1"};
    QTest::newRow("not tested yet") << QString() << QString() << anyKind << int(DueDate::State::NotTested)
                                    << QStringList{"M-2"};
    QTest::newRow("no interval, of a site")
        << "South" << QString() << anyKind << int(DueDate::State::NoInterval) << QStringList{"C-1"};
    QTest::newRow("nothing fits") << "South" << QString() << int(TestDetails::EquipmentKind::Transformer)
                                  << anyState << QStringList();
}

// Each item's last test, next due date and state, overdue in red and due in
// amber; the filters offer what the register has and show what fits them.
void TestEquipmentWindow::registerListShowsWhatIsDueAndFilters()
{
    QFETCH(QString, site);
    QFETCH(QString, location);
    QFETCH(int, kind);
    QFETCH(int, state);
    QFETCH(QStringList, shown);

    WindowFixture fixture;
    TestCatalogue &catalogue = fixture.catalogue();
    for (EquipmentItem item : {itemOf("M-1", "North", "Hall 1", TestDetails::EquipmentKind::RotatingMachine, 12),
                               itemOf("T-1", "North", "Hall 2", TestDetails::EquipmentKind::Transformer, 12),
                               itemOf("C-1", "South", "Yard", TestDetails::EquipmentKind::Cable, 0),
                               itemOf("M-2", "South", "Pump room", TestDetails::EquipmentKind::RotatingMachine, 6)})
        QVERIFY(catalogue.saveItem(item));
    // Records of the meter's memory, dated by the technician: M-1 a year
    // and ten days ago, T-1 a year less ten days ago, C-1 last week.
    QList<QByteArray> frames;
    for (const int mode : {DMMData::dmIR, DMMData::dmPI, DMMData::dmDAR})
        frames << framesOfMode(DemoCycle(1).storedFrames(), mode).mid(0, 1);
    feed(fixture, frames);
    const QList<InsulationTest> tests = catalogue.tests();
    QCOMPARE(tests.size(), 3);
    const QDate today = QDate::currentDate();
    const QList<QPair<QString, qint64>> dated = {{QStringLiteral("M-1"), daysAgo(today.addYears(-1).daysTo(today) + 10)},
                                                 {QStringLiteral("T-1"), daysAgo(today.addYears(-1).daysTo(today) - 10)},
                                                 {QStringLiteral("C-1"), daysAgo(7)}};
    for (int i = 0; i < 3; ++i) {
        TestDetails details;
        catalogue.item(dated.at(i).first)->applyTo(details);
        details.testedMs = dated.at(i).second;
        QVERIFY(catalogue.saveDetails(tests.at(i).id, details));
    }

    fixture.find<QAction>("actionEquipment")->trigger();
    auto *equipment = fixture.window().findChild<EquipmentWindow *>();
    QVERIFY(equipment);
    Ui::EquipmentWindow &form = *equipment->ui;
    QTreeWidget &list = *form.twItems;
    const auto rowOf = [&list](const QString &tag) {
        return list.findItems(tag, Qt::MatchExactly, 0).value(0);
    };
    const QDate m1Tested = QDateTime::fromMSecsSinceEpoch(dated.at(0).second).date();
    QCOMPARE(rowOf("M-1")->text(lastTestedColumn), DateText::date(m1Tested));
    QCOMPARE(rowOf("M-1")->text(nextDueColumn), DateText::date(m1Tested.addYears(1)));
    QCOMPARE(rowOf("M-1")->text(stateColumn), QStringLiteral("overdue"));
    QCOMPARE(rowOf("M-1")->foreground(stateColumn).color(), QColor(Palette::fail));
    QCOMPARE(rowOf("T-1")->text(stateColumn), QStringLiteral("due"));
    QCOMPARE(rowOf("T-1")->foreground(stateColumn).color(), QColor(Palette::warning));
    QCOMPARE(rowOf("C-1")->text(stateColumn), QStringLiteral("no interval"));
    QCOMPARE(rowOf("M-2")->text(stateColumn), QStringLiteral("not tested yet"));
    QCOMPARE(rowOf("M-2")->text(nextDueColumn), QString());

    // By date, not by the text of the date; items without one last.
    list.sortByColumn(nextDueColumn, Qt::AscendingOrder);
    QCOMPARE(list.topLevelItem(0)->text(0), QStringLiteral("M-1"));
    QCOMPARE(list.topLevelItem(1)->text(0), QStringLiteral("T-1"));
    list.sortByColumn(stateColumn, Qt::AscendingOrder);
    QCOMPARE(list.topLevelItem(0)->text(0), QStringLiteral("M-1"));
    list.sortByColumn(0, Qt::AscendingOrder);

    QCOMPARE(form.cbbFilterSite->count(), 3);
    QCOMPARE(form.cbbFilterLocation->count(), 5);
    if (!site.isEmpty()) {
        choose(*form.cbbFilterSite, site);
        // The locations of that site only.
        QCOMPARE(form.cbbFilterLocation->count(), 3);
    }
    if (!location.isEmpty())
        choose(*form.cbbFilterLocation, location);
    choose(*form.cbbFilterKind, kind);
    choose(*form.cbbFilterState, state);
    QCOMPARE(shownTags(list), shown);
    QCOMPARE(equipment->current().has_value(), !shown.isEmpty());
    QCOMPARE(form.lblItem->text().contains(QLatin1String("fits the filter")), shown.isEmpty());
    if (!shown.isEmpty())
        QVERIFY(shown.contains(equipment->current()->tag));
}

// The site is renamed on every item of it, each as a new version that goes
// to the team server with the next sync; the filter follows it.
void TestEquipmentWindow::renamingASiteRenamesItOnAllItsItems()
{
    WindowFixture fixture;
    TestCatalogue &catalogue = fixture.catalogue();
    for (EquipmentItem item : {itemOf("M-1", "North", "Hall 1", TestDetails::EquipmentKind::RotatingMachine, 12),
                               itemOf("T-1", "North", "Hall 2", TestDetails::EquipmentKind::Transformer, 12),
                               itemOf("C-1", "South", "Yard", TestDetails::EquipmentKind::Cable, 0)})
        QVERIFY(catalogue.saveItem(item));
    fixture.find<QAction>("actionEquipment")->trigger();
    auto *equipment = fixture.window().findChild<EquipmentWindow *>();
    QVERIFY(equipment);
    Ui::EquipmentWindow &form = *equipment->ui;
    choose(*form.cbbFilterSite, QStringLiteral("North"));

    ModalScript script;
    script.dialog("QInputDialog", [](QWidget *widget) {
        auto *input = static_cast<QInputDialog *>(widget);
        input->setTextValue(QStringLiteral("North works"));
        input->accept();
    });
    form.btnRenameSite->click();
    QTRY_VERIFY_WITH_TIMEOUT(script.finished(), 10000);

    for (const char *tag : {"M-1", "T-1"}) {
        const std::optional<EquipmentItem> item = catalogue.item(QString::fromLatin1(tag));
        QCOMPARE(item->site, QStringLiteral("North works"));
        QCOMPARE(item->version, 2);
    }
    QCOMPARE(catalogue.item(QStringLiteral("C-1"))->site, QStringLiteral("South"));
    QCOMPARE(catalogue.item(QStringLiteral("C-1"))->version, 1);
    QCOMPARE(form.cbbFilterSite->currentData().toString(), QStringLiteral("North works"));
    QCOMPARE(shownTags(*form.twItems), (QStringList{"M-1", "T-1"}));
    QCOMPARE(catalogue.sites(), (QStringList{"North works", "South"}));
}

// A shorter warning period makes an item due in three weeks in order; the
// period is kept for the next start (and for tessra-cli --due).
void TestEquipmentWindow::warningPeriodIsKeptInTheOptions()
{
    WindowFixture fixture;
    TestCatalogue &catalogue = fixture.catalogue();
    EquipmentItem motor = itemOf("M-1", "North", "Hall 1", TestDetails::EquipmentKind::RotatingMachine, 1);
    QVERIFY(catalogue.saveItem(motor));
    feed(fixture, framesOfMode(DemoCycle(1).storedFrames(), DMMData::dmIR).mid(0, 1));
    TestDetails details;
    motor.applyTo(details);
    const QDate tested = QDate::currentDate().addDays(21).addMonths(-1);
    details.testedMs = QDateTime(tested, QTime(10, 0)).toMSecsSinceEpoch();
    QVERIFY(catalogue.saveDetails(catalogue.tests().constFirst().id, details));

    fixture.find<QAction>("actionEquipment")->trigger();
    auto *equipment = fixture.window().findChild<EquipmentWindow *>();
    QVERIFY(equipment);
    Ui::EquipmentWindow &form = *equipment->ui;
    QCOMPARE(form.spinWarningDays->value(), DueDate::defaultWarningDays);
    QCOMPARE(form.twItems->topLevelItem(0)->text(stateColumn), QStringLiteral("due"));
    form.spinWarningDays->setValue(14);
    QCOMPARE(form.twItems->topLevelItem(0)->text(stateColumn), QStringLiteral("in order"));
    QCOMPARE(fixture.setting(QString::fromLatin1(SettingsKeys::dueWarningDays)).toInt(), 14);
}

// The work list takes the items the list shows that are due, each with the
// test points it was tested at; saving a test of today with its item and
// point in the Tests view ticks that point off, and the last one the item.
void TestEquipmentWindow::workListIsTickedOffAsTestsAreSaved()
{
    WindowFixture fixture;
    TestCatalogue &catalogue = fixture.catalogue();
    EquipmentItem motor = itemOf("M-1", "North", "Hall 1", TestDetails::EquipmentKind::RotatingMachine, 12);
    QVERIFY(catalogue.saveItem(motor));
    EquipmentItem spare = itemOf("M-9", "North", "Store", TestDetails::EquipmentKind::RotatingMachine, 0);
    QVERIFY(catalogue.saveItem(spare));
    QList<QByteArray> frames;
    for (const int mode : {DMMData::dmIR, DMMData::dmPI})
        frames << framesOfMode(DemoCycle(1).storedFrames(), mode).mid(0, 1);
    feed(fixture, frames);
    const QList<InsulationTest> records = catalogue.tests();
    QCOMPARE(records.size(), 2);
    const QStringList phases{"U-E", "V-E"};
    for (int i = 0; i < 2; ++i) {
        TestDetails details;
        motor.applyTo(details);
        details.testPoint = phases.at(i);
        details.testedMs = daysAgo(400);
        QVERIFY(catalogue.saveDetails(records.at(i).id, details));
    }
    // Today's tests, live, their details not yet given.
    for (const int round : {1, 2})
        feed(fixture, framesOfMode(DemoCycle(round).liveFrames(), DMMData::dmIR));

    fixture.find<QAction>("actionEquipment")->trigger();
    auto *equipment = fixture.window().findChild<EquipmentWindow *>();
    QVERIFY(equipment);
    equipment->ui->btnWorkList->click();
    DlgWorkList *list = equipment->workList();
    QVERIFY(list);
    QCOMPARE(list->entries().size(), 1);
    const auto pointsDone = [list] {
        QStringList done;
        for (const WorkList::Point &point : list->entries().constFirst().points)
            done << point.testPoint + (point.done ? QStringLiteral(" done") : QString());
        return done;
    };
    QCOMPARE(pointsDone(), (QStringList{"U-E", "V-E"}));
    QCOMPARE(list->ui->twWork->topLevelItem(0)->child(1)->checkState(0), Qt::Unchecked);

    fixture.find<QAction>("actionTests")->trigger();
    auto *tests = fixture.window().findChild<TestsWindow *>();
    Ui::TestsWindow &form = *tests->ui;
    for (const QString &phase : phases) {
        bool chosen = false;
        for (int i = 0; i < form.twTests->topLevelItemCount() && !chosen; ++i) {
            QTreeWidgetItem *row = form.twTests->topLevelItem(i);
            if (row->text(1) == QLatin1String("IR") && catalogue.details(row->data(0, Qt::UserRole + 1).toLongLong())
                                                           .equipment.isEmpty()) {
                form.twTests->setCurrentItem(row);
                chosen = true;
            }
        }
        QVERIFY(chosen);
        form.leEquipment->setText(QStringLiteral("M-1"));
        form.cbbTestPoint->setEditText(phase);
        form.btnSaveDetails->click();
        if (phase == phases.constFirst()) {
            QTRY_COMPARE_WITH_TIMEOUT(pointsDone(), (QStringList{"U-E done", "V-E"}), 10000);
            QCOMPARE(list->ui->twWork->topLevelItem(0)->checkState(0), Qt::Unchecked);
        }
    }
    QTRY_COMPARE_WITH_TIMEOUT(pointsDone(), (QStringList{"U-E done", "V-E done"}), 10000);
    QCOMPARE(list->ui->twWork->topLevelItem(0)->checkState(0), Qt::Checked);
    QCOMPARE(list->ui->twWork->topLevelItem(0)->child(1)->checkState(0), Qt::Checked);
}

// The item's dialog lists the item's own pictures and documents, and a
// new item's takes none until it is saved.
void TestEquipmentWindow::itemDialogShowsTheItemsPictures()
{
    WindowFixture fixture;
    EquipmentItem motor;
    motor.tag = QStringLiteral("M-3");
    QVERIFY(fixture.catalogue().saveItem(motor));
    EquipmentItem pump;
    pump.tag = QStringLiteral("P-3");
    QVERIFY(fixture.catalogue().saveItem(pump));
    AttachmentStore store(fixture.catalogue().journal());
    QVERIFY(store.add(Attachment::Owner::Item, motor.uuid, QStringLiteral("plate.png"),
                      PictureBytes::picture(20, 20, "PNG")));
    QVERIFY(store.add(Attachment::Owner::Item, pump.uuid, QStringLiteral("pump.png"),
                      PictureBytes::picture(20, 20, "PNG", Qt::red)));
    fixture.find<QAction>("actionEquipment")->trigger();
    auto *equipment = fixture.window().findChild<EquipmentWindow *>();
    QVERIFY(equipment);
    equipment->ui->twItems->setCurrentItem(equipment->ui->twItems->topLevelItem(0));
    QCOMPARE(equipment->current()->tag, QStringLiteral("M-3"));

    QStringList shown;
    bool mayAdd = false;
    ModalScript script;
    const auto look = [&shown, &mayAdd](QWidget *widget) {
        auto *dialog = static_cast<DlgEquipment *>(widget);
        for (const Attachment &attachment : dialog->ui->attachments->attachments())
            shown << attachment.fileName;
        mayAdd = dialog->ui->attachments->findChild<QPushButton *>(QStringLiteral("btnAdd"))->isEnabled();
        dialog->reject();
    };
    script.dialog("DlgEquipment", look);
    equipment->ui->btnEdit->click();
    QVERIFY(script.finished());
    QCOMPARE(shown, QStringList{QStringLiteral("plate.png")});
    QVERIFY(mayAdd);

    shown.clear();
    ModalScript adding;
    adding.dialog("DlgEquipment", look);
    equipment->ui->btnNew->click();
    QVERIFY(adding.finished());
    QVERIFY(shown.isEmpty());
    QVERIFY(!mayAdd);
}

// The filter's site, over the period below the trend: the file is written
// and offered to be opened.
void TestEquipmentWindow::siteReportIsOfTheFiltersSite()
{
    WindowFixture fixture;
    TestCatalogue &catalogue = fixture.catalogue();
    EquipmentItem motor = itemOf("M-1", "North", "Hall 1", TestDetails::EquipmentKind::RotatingMachine, 12);
    QVERIFY(catalogue.saveItem(motor));
    EquipmentItem cable = itemOf("C-1", "South", "Yard", TestDetails::EquipmentKind::Cable, 0);
    QVERIFY(catalogue.saveItem(cable));
    feed(fixture, framesOfMode(DemoCycle(1).liveFrames(), DMMData::dmPI));
    TestDetails details;
    motor.applyTo(details);
    details.insulationCelsius = 30;
    QVERIFY(catalogue.saveDetails(catalogue.tests().constFirst().id, details));

    fixture.find<QAction>("actionEquipment")->trigger();
    auto *equipment = fixture.window().findChild<EquipmentWindow *>();
    QVERIFY(equipment);
    Ui::EquipmentWindow &form = *equipment->ui;
    choose(*form.cbbFilterSite, QStringLiteral("North"));
    QVERIFY(!form.barSiteReport->isVisible());

    const QString file = QDir::current().filePath(QStringLiteral("north.pdf"));
    ModalScript script;
    script.fileDialog(file);
    const ModalScript::Seen &offer = script.messageBox(QMessageBox::No);
    form.btnSiteReport->click();
    QTRY_VERIFY_WITH_TIMEOUT(script.finished(), 60000);
    QVERIFY2(offer.text.contains(QStringLiteral("north.pdf")), qPrintable(offer.text));
    QFile pdf(file);
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    QVERIFY(pdf.read(5) == "%PDF-");
    QVERIFY(!form.barSiteReport->isVisible());
    QVERIFY(form.btnSiteReport->isEnabled());
}

// Cancel while the pages are drawn: no file, no message, the button back.
void TestEquipmentWindow::cancelledSiteReportLeavesNoFile()
{
    WindowFixture fixture;
    TestCatalogue &catalogue = fixture.catalogue();
    EquipmentItem motor = itemOf("M-1", "North", "Hall 1", TestDetails::EquipmentKind::RotatingMachine, 12);
    QVERIFY(catalogue.saveItem(motor));
    feed(fixture, framesOfMode(DemoCycle(1).liveFrames(), DMMData::dmPI));
    TestDetails details;
    motor.applyTo(details);
    QVERIFY(catalogue.saveDetails(catalogue.tests().constFirst().id, details));

    fixture.find<QAction>("actionEquipment")->trigger();
    auto *equipment = fixture.window().findChild<EquipmentWindow *>();
    QVERIFY(equipment);
    Ui::EquipmentWindow &form = *equipment->ui;
    choose(*form.cbbFilterSite, QStringLiteral("North"));
    bool cancelled = false;
    connect(form.barSiteReport, &QProgressBar::valueChanged, this, [&form, &cancelled] {
        if (!cancelled && form.barSiteReport->format().startsWith(QLatin1String("Drawing"))) {
            cancelled = true;
            form.btnCancelSiteReport->click();
        }
    });

    const QString file = QDir::current().filePath(QStringLiteral("north.pdf"));
    ModalScript script;
    script.fileDialog(file);
    form.btnSiteReport->click();
    QTRY_VERIFY_WITH_TIMEOUT(script.finished(), 60000);
    QVERIFY(cancelled);
    QVERIFY(!QFileInfo::exists(file));
    QVERIFY(!form.barSiteReport->isVisible());
    QVERIFY(form.btnSiteReport->isEnabled());
    QVERIFY(QApplication::activeModalWidget() == nullptr);
}

// The dialog offers the register's sites, the filter's chosen; each
// site's customer is kept apart when another site is chosen between.
void TestEquipmentWindow::reportOptionsKeepACustomerPerSite()
{
    WindowFixture fixture;
    TestCatalogue &catalogue = fixture.catalogue();
    for (EquipmentItem item : {itemOf("M-1", "North", "Hall 1", TestDetails::EquipmentKind::RotatingMachine, 12),
                               itemOf("C-1", "South", "Yard", TestDetails::EquipmentKind::Cable, 0)})
        QVERIFY(catalogue.saveItem(item));
    fixture.find<QAction>("actionEquipment")->trigger();
    auto *equipment = fixture.window().findChild<EquipmentWindow *>();
    QVERIFY(equipment);
    choose(*equipment->ui->cbbFilterSite, QStringLiteral("South"));

    QStringList offered;
    QString chosen;
    ModalScript script;
    script.dialog("DlgReportOptions", [&offered, &chosen](QWidget *widget) {
        Ui::DlgReportOptions &form = *static_cast<DlgReportOptions *>(widget)->ui;
        for (int i = 0; i < form.cbbCustomerSite->count(); ++i)
            offered << form.cbbCustomerSite->itemText(i);
        chosen = form.cbbCustomerSite->currentText();
        form.leCustomerName->setText(QStringLiteral("Harbour Authority"));
        form.cbbCustomerSite->setCurrentIndex(form.cbbCustomerSite->findText(QStringLiteral("North")));
        form.leCustomerName->setText(QStringLiteral("Riverside Water Board"));
        form.pteCustomerAddress->setPlainText(QStringLiteral("12 Mill Lane"));
        static_cast<QDialog *>(widget)->accept();
    });
    equipment->ui->btnReportOptions->click();
    QTRY_VERIFY_WITH_TIMEOUT(script.finished(), 10000);

    QCOMPARE(offered, (QStringList{"North", "South"}));
    QCOMPARE(chosen, QStringLiteral("South"));
    QCOMPARE(ReportSettings::customerOf(QStringLiteral("South")).name, QStringLiteral("Harbour Authority"));
    QCOMPARE(ReportSettings::customerOf(QStringLiteral("North")).name, QStringLiteral("Riverside Water Board"));
    QCOMPARE(ReportSettings::customerOf(QStringLiteral("North")).address, QStringLiteral("12 Mill Lane"));
}

QTEST_MAIN(TestEquipmentWindow)
#include "tst_equipmentwindow.moc"
