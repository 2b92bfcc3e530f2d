// Copyright (c) 2026 The Tessra developers
// SPDX-License-Identifier: MIT
#include "app/languageinstaller.h"
#include "app/settingskeys.h"
#include "journal/equipmentstore.h"
#include "journal/journaldatabase.h"
#include "journal/sessionstore.h"
#include "journal/teststore.h"
#include "report/pictureblock.h"
#include "report/reportsettings.h"
#include "report/reportsource.h"
#include "report/sitereportcontent.h"
#include "report/sitereportwriter.h"
#include "reportfixture.h"
#include "support/builtcatalogues.h"
#include "support/tempworkdir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>
#include <QTranslator>
#include <QUuid>

using namespace ReportFixture;

namespace {
using Item = SiteReportContent::Item;
using Outcome = Verdict::Outcome;

QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The text of each page, its whitespace made single spaces.
QStringList pagesOf(const QString &pdf)
{
    QStringList pages;
    for (const QString &page : run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")})
                                   .split(QLatin1Char('\f'))) {
        if (!page.trimmed().isEmpty())
            pages << page.simplified();
    }
    return pages;
}

QString withoutSpaces(QString text)
{
    return text.remove(QLatin1Char(' '));
}

EquipmentItem itemTagged(const QString &tag)
{
    EquipmentItem item = motor();
    item.tag = tag;
    return item;
}

ReportContent reportOf(const EquipmentItem &item, const QList<ReportContent::Test> &tests,
                       const QList<ReportContent::Test> &earlier = {})
{
    ReportContent content = itemReport(tests);
    content.item = item;
    content.trend.clear();
    for (const ReportContent::Test &test : earlier + tests)
        content.trend << pointOf(test);
    return content;
}

ReportContent::Test testOn(int year, double r60, qint64 id)
{
    ReportContent::Test test = judged(piTest(at(year, 4, 2), r60, 2.5), detailsFor(motor(), 30.0));
    test.test.id = id;
    return test;
}

// M-101 warns (its resistance fell to less than a third), B-200 fails (a
// 6.6 kV motor below 100 MΩ), A-050 passes at its first test; the meters
// were S-1 in calibration and S-2 overdue.
SiteReportContent threeItems()
{
    Instrument calibrated{QStringLiteral("S-1"), QStringLiteral("IR 5kV"), QDate(2025, 1, 10), QDate(2027, 1, 10)};
    Instrument overdue{QStringLiteral("S-2"), QStringLiteral("IR 10kV"), QDate(2024, 1, 10), QDate(2025, 1, 10)};
    ReportContent::Test fell = testOn(2026, 900.0, 3);
    fell.instrument = calibrated;
    ReportContent warns = reportOf(itemTagged(QStringLiteral("M-101")), {fell},
                                   {testOn(2024, 3200.0, 1), testOn(2025, 3000.0, 2)});
    warns.trend.last().warning = QStringLiteral("fell to less than half of the previous test");
    ReportContent::Test low = testOn(2026, 40.0, 4);
    low.instrument = overdue;
    ReportContent::Test good = testOn(2026, 2500.0, 5);
    good.details.operatorName = QStringLiteral("B. Field");

    SiteReportContent content;
    content.site = QStringLiteral("North plant");
    content.from = QDate(2026, 1, 1);
    content.to = QDate(2026, 12, 31);
    content.made = QDateTime(QDate(2026, 4, 3), QTime(9, 0));
    content.items << SiteReportContent::summarised(reportOf(itemTagged(QStringLiteral("A-050")), {good}))
                  << SiteReportContent::summarised(reportOf(itemTagged(QStringLiteral("B-200")), {low}))
                  << SiteReportContent::summarised(warns);
    SiteReportContent::sortForSummary(content.items);
    content.collectInstrumentsAndTechnicians();
    return content;
}

SiteCustomer customer()
{
    return {QStringLiteral("Riverside Water Board"), QStringLiteral("12 Mill Lane\nRiverside RV1 2AB")};
}

// "tag:warnings:outcome" with the outcome P, F or N.
Item itemOf(const QString &described)
{
    const QStringList parts = described.split(QLatin1Char(':'));
    Item item;
    item.report.item = itemTagged(parts.at(0));
    item.warnings = parts.at(1).toInt();
    item.outcome = parts.at(2) == QLatin1String("F") ? Outcome::Fail
                   : parts.at(2) == QLatin1String("P") ? Outcome::Pass
                                                        : Outcome::NotAssessed;
    return item;
}

QImage picture(const QSize &size, const QColor &colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QPainter painter(&image);
    painter.drawEllipse(QRect(QPoint(0, 0), size));
    return image;
}

// The journal's items and IR tests by hand: a memory record dated by its details.
class SiteJournal
{
public:
    SiteJournal()
        : m_database(QStringLiteral("j.sqlite"))
    {
    }

    bool open()
    {
        if (!m_database.open())
            return false;
        JournalSession session;
        session.uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
        session.source = QStringLiteral("logger");
        session.startedMs = QDateTime(QDate(2025, 1, 1), QTime(8, 0)).toMSecsSinceEpoch();
        SessionStore sessions(connection());
        m_session = sessions.create(session);
        return m_session > 0 && sessions.end(m_session, session.startedMs + 1000, true);
    }
    QSqlDatabase connection() const { return m_database.connection(); }

    bool addItem(const QString &tag, const QString &site)
    {
        EquipmentItem item = itemTagged(tag);
        item.id = -1;
        item.site = site;
        return EquipmentStore(connection()).save(item);
    }

    bool addTest(const QString &tag, const QDate &day)
    {
        InsulationTest test;
        test.sessionId = m_session;
        test.mode = DMMData::dmIR;
        test.origin = InsulationTest::Origin::Memory;
        test.status = InsulationTest::Status::Completed;
        test.startedMs = test.endedMs = QDateTime(day, QTime(10, 0)).toMSecsSinceEpoch();
        test.finalMegohms = 5000.0;
        TestStore tests(connection());
        if (!tests.add(test))
            return false;
        TestDetails details = detailsFor(itemTagged(tag));
        details.equipment = tag;
        details.testedMs = test.startedMs;
        return tests.saveDetails(test.id, details);
    }

private:
    JournalDatabase m_database;
    qint64 m_session = -1;
};
} // namespace

Q_DECLARE_METATYPE(ReportContent)

class TestSiteReport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void itemSummarised_data();
    void itemSummarised();
    void summaryOrder_data();
    void summaryOrder();
    void instrumentsAndTechniciansOnce();
    void sourceTakesTheSitesTestedItems_data();
    void sourceTakesTheSitesTestedItems();
    void unknownSiteIsRefused();
    void coverSummaryAndSections_data();
    void coverSummaryAndSections();
    void picturesArePrintedSmall();
    void cancelLeavesNoFile_data();
    void cancelLeavesNoFile();
    void targets_data();
    void targets();
    void customerPerSite_data();
    void customerPerSite();
};

void TestSiteReport::initTestCase()
{
    for (const char *tool : {"pdftotext", "pdfimages"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            QFAIL(qPrintable(QStringLiteral("%1 (poppler-utils) is needed to read the reports back").arg(tool)));
    }
}

void TestSiteReport::itemSummarised_data()
{
    QTest::addColumn<ReportContent>("report");
    QTest::addColumn<int>("warnings");
    QTest::addColumn<int>("trend");
    QTest::addColumn<int>("outcome");

    ReportContent warned = reportOf(motor(), {testOn(2026, 900.0, 3)}, {testOn(2025, 3000.0, 2)});
    warned.trend.last().warning = QStringLiteral("fell");
    ReportContent warnedBefore = reportOf(motor(), {testOn(2026, 900.0, 3)}, {testOn(2025, 3000.0, 2)});
    warnedBefore.trend.first().warning = QStringLiteral("fell");

    QTest::newRow("a warning of the period's test") << warned << 1 << int(SiteReportContent::TrendState::EarlyWarning)
                                                    << int(Outcome::Pass);
    QTest::newRow("a warning before the period is not the period's")
        << warnedBefore << 0 << int(SiteReportContent::TrendState::NoWarning) << int(Outcome::Pass);
    QTest::newRow("a failure, then a pass: failed")
        << reportOf(motor(), {testOn(2026, 40.0, 1), testOn(2026, 2500.0, 2)}) << 0
        << int(SiteReportContent::TrendState::NoWarning) << int(Outcome::Fail);
    QTest::newRow("one test: no trend yet") << reportOf(motor(), {testOn(2026, 2500.0, 1)}) << 0
                                            << int(SiteReportContent::TrendState::FirstTest) << int(Outcome::Pass);
}

void TestSiteReport::itemSummarised()
{
    QFETCH(ReportContent, report);
    QFETCH(int, warnings);
    QFETCH(int, trend);
    QFETCH(int, outcome);

    const Item item = SiteReportContent::summarised(report);
    QCOMPARE(item.warnings, warnings);
    QCOMPARE(int(item.trend), trend);
    QCOMPARE(int(item.outcome), outcome);
}

void TestSiteReport::summaryOrder_data()
{
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QString>("expected");

    QTest::newRow("early warnings before failures before the rest")
        << QStringList{"A:0:P", "B:0:F", "C:1:P"} << "C B A";
    QTest::newRow("the most warnings first") << QStringList{"A:1:P", "B:3:P", "C:2:F"} << "B C A";
    QTest::newRow("a failing item with warnings before one that passes")
        << QStringList{"A:1:P", "B:1:F"} << "B A";
    QTest::newRow("not assessed with the rest, by tag") << QStringList{"C:0:N", "A:0:P", "B:0:F"} << "B A C";
    QTest::newRow("tags whatever their case, numbers by character")
        << QStringList{"p-2:0:P", "P-10:0:P", "P-1:0:P"} << "P-1 P-10 p-2";
}

void TestSiteReport::summaryOrder()
{
    QFETCH(QStringList, items);
    QFETCH(QString, expected);

    QList<Item> list;
    for (const QString &described : items)
        list << itemOf(described);
    SiteReportContent::sortForSummary(list);
    QStringList tags;
    for (const Item &item : list)
        tags << item.report.item->tag;
    QCOMPARE(tags.join(QLatin1Char(' ')), expected);
}

// A meter used on several items is listed once, with the last day it was
// used; whoever made a test is named once.
void TestSiteReport::instrumentsAndTechniciansOnce()
{
    Instrument meter{QStringLiteral("S-1"), QStringLiteral("IR 5kV"), QDate(2025, 1, 10), QDate(2027, 1, 10)};
    ReportContent::Test first = judged(piTest(at(2026, 3, 1), 2500.0, 2.5), detailsFor(motor()));
    ReportContent::Test later = judged(piTest(at(2026, 5, 9), 2500.0, 2.5), detailsFor(motor()));
    ReportContent::Test unnamed = judged(piTest(at(2026, 6, 1), 2500.0, 2.5), detailsFor(motor()));
    first.instrument = later.instrument = meter;
    unnamed.details.operatorName = QStringLiteral("B. Field");
    SiteReportContent content;
    content.items << SiteReportContent::summarised(reportOf(itemTagged(QStringLiteral("A")), {later}))
                  << SiteReportContent::summarised(reportOf(itemTagged(QStringLiteral("B")), {first, unnamed}));
    content.collectInstrumentsAndTechnicians();

    QCOMPARE(content.instruments.size(), 1);
    QCOMPARE(content.instruments.first().instrument.serial, QStringLiteral("S-1"));
    QCOMPARE(content.instruments.first().lastUsed, QDate(2026, 5, 9));
    QCOMPARE(content.technicians, (QStringList{"A. Tester", "B. Field"}));
}

void TestSiteReport::sourceTakesTheSitesTestedItems_data()
{
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QString>("expected"); // "tag:tests" in the summary's order

    QTest::newRow("open period") << QDate() << QDate() << "N-1:2 N-2:1";
    QTest::newRow("both ends of the period included") << QDate(2026, 3, 1) << QDate(2026, 3, 31) << "N-1:1 N-2:1";
    QTest::newRow("an item without tests in the period is left out")
        << QDate(2025, 1, 1) << QDate(2025, 12, 31) << "N-1:1";
    QTest::newRow("no tested item") << QDate(2020, 1, 1) << QDate(2020, 12, 31) << "";
}

// The site's items only, each with its tests of the period.
void TestSiteReport::sourceTakesTheSitesTestedItems()
{
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QString, expected);

    TempWorkDir dir;
    SiteJournal journal;
    QVERIFY(journal.open());
    QVERIFY(journal.addItem(QStringLiteral("N-1"), QStringLiteral("North")));
    QVERIFY(journal.addItem(QStringLiteral("N-2"), QStringLiteral("North")));
    QVERIFY(journal.addItem(QStringLiteral("N-3"), QStringLiteral("North")));
    QVERIFY(journal.addItem(QStringLiteral("S-1"), QStringLiteral("South")));
    QVERIFY(journal.addTest(QStringLiteral("N-1"), QDate(2025, 6, 1)));
    QVERIFY(journal.addTest(QStringLiteral("N-1"), QDate(2026, 3, 1)));
    QVERIFY(journal.addTest(QStringLiteral("N-2"), QDate(2026, 3, 31)));
    QVERIFY(journal.addTest(QStringLiteral("S-1"), QDate(2026, 3, 15)));

    ReportSource source(journal.connection());
    int told = 0;
    const std::optional<SiteReportContent> content = source.forSite(QStringLiteral("North"), from, to,
                                                                     [&told](int, int) { return ++told > 0; });
    QVERIFY2(content, qPrintable(source.errorString()));
    QStringList found;
    for (const Item &item : content->items)
        found << QStringLiteral("%1:%2").arg(item.report.item->tag).arg(item.report.tests.size());
    QCOMPARE(found.join(QLatin1Char(' ')), expected);
    QCOMPARE(told, 3);
}

void TestSiteReport::unknownSiteIsRefused()
{
    TempWorkDir dir;
    SiteJournal journal;
    QVERIFY(journal.open());
    QVERIFY(journal.addItem(QStringLiteral("N-1"), QStringLiteral("North")));
    ReportSource source(journal.connection());
    QVERIFY(!source.forSite(QStringLiteral("Nowhere")));
    QCOMPARE(source.errorString(), QStringLiteral("The register has no site Nowhere."));
}

void TestSiteReport::coverSummaryAndSections_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("cover");
    QTest::addColumn<QStringList>("summary"); // in the order the page shows them
    QTest::addColumn<QString>("itemTitle");   // of M-101
    QTest::addColumn<QString>("signature");
    QTest::addColumn<QString>("pageText");    // "%1": the page count

    QTest::newRow("English") << QString()
                             << QStringList{"Site report: North plant", "Riverside Water Board", "12 Mill Lane",
                                            "Riverside RV1 2AB", "Technician J. Okafor", "Items tested 3",
                                            "Tests 3", "Instruments used", "S-1 IR 5kV calibrated on",
                                            "S-2 IR 10kV calibration overdue since"}
                             << QStringList{"Summary", "M-101", "Early warning", "B-200", "Fail", "A-050"}
                             << "Insulation tests of M-101" << "Tested by" << "Page 1 of %1";
    QTest::newRow("Chinese") << QStringLiteral("zh_CN")
                             << QStringList{"厂区报告：North plant", "Riverside Water Board", "12 Mill Lane",
                                            "技术员 J. Okafor", "受测设备 3", "使用的仪表",
                                            "S-2 IR 10kV"}
                             << QStringList{"汇总", "M-101", "早期预警", "B-200", "不合格", "A-050"}
                             << "M-101 的绝缘测试" << "测试人" << "第 1 页，共 %1 页";
}

// The cover names the customer, the period, who tested and the meters;
// the summary puts early warnings first; every item's section starts a
// page of its own; one signature block ends the report.
void TestSiteReport::coverSummaryAndSections()
{
    QFETCH(QString, language);
    QFETCH(QStringList, cover);
    QFETCH(QStringList, summary);
    QFETCH(QString, itemTitle);
    QFETCH(QString, signature);
    QFETCH(QString, pageText);

    TempWorkDir dir;
    const QLocale before;
    QTranslator own;
    QTranslator toolkit;
    if (!language.isEmpty()) {
        QVERIFY(stageBuiltCatalogues(dir));
        QVERIFY(installLanguage(*qApp, language, own, toolkit));
    }
    SiteReportWriter writer(threeItems(), options(), customer());
    const bool written = writer.write(QStringLiteral("site.pdf"));
    QCoreApplication::removeTranslator(&own);
    QCoreApplication::removeTranslator(&toolkit);
    QLocale::setDefault(before);
    QVERIFY2(written, qPrintable(writer.errorString()));

    const QStringList pages = pagesOf(QStringLiteral("site.pdf"));
    QCOMPARE(pages.size(), writer.pageCount());
    for (const QString &text : cover)
        QVERIFY2(withoutSpaces(pages.first()).contains(withoutSpaces(text)), qPrintable(text + " | " + pages.first()));
    int at = 0;
    for (const QString &text : summary) {
        const int found = withoutSpaces(pages.at(1)).indexOf(withoutSpaces(text), at);
        QVERIFY2(found >= 0, qPrintable(text + " | " + pages.at(1)));
        at = found;
    }
    int sectionsStarting = 0;
    for (const QString &page : pages)
        sectionsStarting += withoutSpaces(page).contains(withoutSpaces(itemTitle)) ? 1 : 0;
    QCOMPARE(sectionsStarting, 1);
    QStringList signedPages;
    for (int index = 0; index < pages.size(); ++index) {
        if (pages.at(index).contains(signature))
            signedPages << QString::number(index + 1);
    }
    QCOMPARE(signedPages, QStringList{QString::number(pages.size())});
    QVERIFY(withoutSpaces(pages.first()).contains(withoutSpaces(pageText.arg(pages.size()))));
}

// The place kept for photos: an item's and a test's are drawn, each at
// the size it is printed, not as large as the camera made it.
void TestSiteReport::picturesArePrintedSmall()
{
    TempWorkDir dir;
    SiteReportContent content = threeItems();
    using Picture = ReportContent::Attached::Picture;
    content.items.first().report.itemAttached.pictures << Picture{picture(QSize(4000, 3000), Qt::darkGreen), "plate"};
    content.items.first().report.tests.first().attached.pictures
        << Picture{picture(QSize(3000, 4000), Qt::darkBlue), "U1"} << Picture{picture(QSize(800, 600), Qt::darkRed), "V1"};
    SiteReportWriter writer(content, options(), customer());
    QVERIFY2(writer.write(QStringLiteral("site.pdf")), qPrintable(writer.errorString()));

    const QStringList lines = run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), QStringLiteral("site.pdf")})
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                                  .mid(2);
    QCOMPARE(lines.size(), 3);
    for (const QString &line : lines) {
        const QStringList columns = line.simplified().split(QLatin1Char(' '));
        // x-ppi and y-ppi: the picture's pixels over its size on paper.
        QVERIFY2(columns.value(12).toInt() <= PictureBlock::printDpi + 1
                     && columns.value(13).toInt() <= PictureBlock::printDpi + 1,
                 qPrintable(line));
    }
    const QString text = withoutSpaces(pagesOf(QStringLiteral("site.pdf")).join(QLatin1Char(' ')));
    QVERIFY(text.contains(QStringLiteral("Picturesoftheitem")));
    QVERIFY(text.contains(QStringLiteral("Picturesofthetest")));
}

void TestSiteReport::cancelLeavesNoFile_data()
{
    QTest::addColumn<double>("cancelAt"); // of the whole work
    QTest::addColumn<bool>("fileBefore");

    QTest::newRow("while laying out") << 0.0 << false;
    QTest::newRow("while painting") << 0.5 << false;
    QTest::newRow("the file there before stays") << 0.5 << true;
}

void TestSiteReport::cancelLeavesNoFile()
{
    QFETCH(double, cancelAt);
    QFETCH(bool, fileBefore);

    TempWorkDir dir;
    const QByteArray before("an earlier report");
    if (fileBefore) {
        QFile file(QStringLiteral("site.pdf"));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(before) == before.size());
    }
    SiteReportWriter writer(threeItems(), options(), customer());
    bool sawCancelPoint = false;
    writer.setProgress([&](qint64 done, qint64 total) {
        if (double(done) / double(total) >= cancelAt && !sawCancelPoint) {
            sawCancelPoint = true;
            writer.cancel();
        }
    });
    QVERIFY(!writer.write(QStringLiteral("site.pdf")));
    QVERIFY(sawCancelPoint);
    QVERIFY(writer.wasCancelled());
    QCOMPARE(writer.pageCount(), 0);
    QCOMPARE(QFileInfo::exists(QStringLiteral("site.pdf")), fileBefore);
    if (fileBefore) {
        QFile file(QStringLiteral("site.pdf"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before);
    }
    QCOMPARE(QDir().entryList(QDir::Files).size(), fileBefore ? 1 : 0);
}

void TestSiteReport::targets_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("written");

    QTest::newRow("a new file") << "site.pdf" << true;
    QTest::newRow("a device, written in place") << "/dev/null" << true;
    QTest::newRow("a folder that is missing") << "no/such/site.pdf" << false;
    QTest::newRow("a folder") << "." << false;
}

// Whole or not at all, wherever it goes: nothing but the report is left.
void TestSiteReport::targets()
{
    QFETCH(QString, target);
    QFETCH(bool, written);

    TempWorkDir dir;
    SiteReportWriter writer(threeItems(), options(), customer());
    QCOMPARE(writer.write(target), written);
    QCOMPARE(writer.pageCount() > 0, written);
    QVERIFY(written || writer.errorString().startsWith(QStringLiteral("Cannot write")));
    const QStringList left = QDir().entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    QCOMPARE(left, target == QLatin1String("site.pdf") ? QStringList{target} : QStringList());
    if (target == QLatin1String("site.pdf"))
        QVERIFY(pagesOf(target).size() == writer.pageCount());
}

void TestSiteReport::customerPerSite_data()
{
    QTest::addColumn<QString>("site");

    QTest::newRow("plain") << QStringLiteral("North plant");
    QTest::newRow("a slash, which separates groups") << QStringLiteral("Hall 2/East");
    QTest::newRow("Chinese") << QStringLiteral("东厂区");
}

// Each site keeps its own customer; an emptied one is removed.
void TestSiteReport::customerPerSite()
{
    QFETCH(QString, site);

    TempWorkDir dir;
    ReportSettings::saveCustomer(QStringLiteral("Other"), {QStringLiteral("Other Ltd"), QString()});
    ReportSettings::saveCustomer(site, customer());
    QCOMPARE(ReportSettings::customerOf(site).name, customer().name);
    QCOMPARE(ReportSettings::customerOf(site).address, customer().address);
    QCOMPARE(ReportSettings::customerOf(QStringLiteral("Other")).name, QStringLiteral("Other Ltd"));
    QVERIFY(ReportSettings::customerOf(site + QStringLiteral("x")).isEmpty());

    ReportSettings::saveCustomer(site, SiteCustomer());
    QVERIFY(ReportSettings::customerOf(site).isEmpty());
    QSettings settings(QString::fromLatin1(SettingsKeys::fileName), QSettings::IniFormat);
    settings.beginGroup(QLatin1String(SettingsKeys::reportCustomers));
    QCOMPARE(settings.childGroups().size(), 1);
}

QTEST_MAIN(TestSiteReport)
#include "tst_sitereport.moc"
