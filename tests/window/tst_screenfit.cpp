// Copyright (c) 2026 The Tessra developers
// SPDX-License-Identifier: MIT
#include "app/dlgoption.h"
#include "app/languageinstaller.h"
#include "app/settingskeys.h"
#include "journal/sessionrecorder.h"
#include "support/builtcatalogues.h"
#include "support/tempworkdir.h"
#include "support/windowfixture.h"
#include "sync/syncsettings.h"
#include "window/dlgattachments.h"
#include "window/dlgequipment.h"
#include "window/dlginstruments.h"
#include "window/dlghistory.h"
#include "window/dlgreportoptions.h"
#include "window/dlgsyncoptions.h"
#include "window/dlgworklist.h"
#include "window/equipmentwindow.h"
#include "window/screenfit.h"
#include "window/templatewindow.h"
#include "window/testswindow.h"

#include <QAction>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QTest>
#include <QTranslator>

#include <functional>
#include <memory>

namespace {
// A 1024 × 700 screen, less a title bar and a panel of the desktop; also a
// screen of twice that at a scale factor of 2.
const QSize smallScreen(1024, 700 - 40);

// The least a window can be made: what its layout needs or what it sets.
QSize leastSize(QWidget &window)
{
    window.ensurePolished();
    return window.minimumSizeHint().expandedTo(window.minimumSize());
}

using Opener = std::function<QWidget *(WindowFixture &)>;
} // namespace

Q_DECLARE_METATYPE(Opener)

class TestScreenFit : public QObject
{
    Q_OBJECT

private slots:
    void fittedStaysOnTheScreen_data();
    void fittedStaysOnTheScreen();
    void everyWindowFitsASmallScreen_data();
    void everyWindowFitsASmallScreen();
    void sizeSavedOnALargerScreenComesBackOnThisOne();
};

void TestScreenFit::fittedStaysOnTheScreen_data()
{
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QRect>("fitted");

    const QRect screen(0, 0, 1024, 700);
    QTest::newRow("inside") << QRect(10, 20, 800, 500) << screen << QRect(10, 20, 800, 500);
    QTest::newRow("saved on a larger screen") << QRect(100, 80, 1920, 1080) << screen << QRect(0, 0, 1024, 700);
    QTest::newRow("off to the right and below") << QRect(900, 600, 600, 400) << screen << QRect(424, 300, 600, 400);
    QTest::newRow("on a screen no longer attached") << QRect(-1800, -300, 1180, 915) << screen
                                                    << QRect(0, 0, 1024, 700);
    QTest::newRow("a screen with a panel at the top") << QRect(0, 0, 1180, 915) << QRect(0, 32, 1024, 668)
                                                      << QRect(0, 32, 1024, 668);
    QTest::newRow("a second screen to the right") << QRect(1500, 50, 800, 600) << QRect(1024, 0, 1280, 1024)
                                                  << QRect(1500, 50, 800, 600);
}

void TestScreenFit::fittedStaysOnTheScreen()
{
    QFETCH(QRect, frame);
    QFETCH(QRect, available);
    QTEST(ScreenFit::fitted(frame, available), "fitted");
}

void TestScreenFit::everyWindowFitsASmallScreen_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<Opener>("open");

    const QList<QPair<const char *, Opener>> windows{
        {"main window", [](WindowFixture &fixture) -> QWidget * { return &fixture.window(); }},
        {"tests",
         [](WindowFixture &fixture) -> QWidget * {
             fixture.find<QAction>(QStringLiteral("actionTests"))->trigger();
             return fixture.window().findChild<TestsWindow *>();
         }},
        {"equipment",
         [](WindowFixture &fixture) -> QWidget * {
             fixture.find<QAction>(QStringLiteral("actionEquipment"))->trigger();
             return fixture.window().findChild<EquipmentWindow *>();
         }},
        {"options", [](WindowFixture &fixture) -> QWidget * { return new DlgOption(&fixture.window()); }},
        {"history",
         [](WindowFixture &fixture) -> QWidget * {
             return new DlgHistory(*fixture.window().journal(), fixture.window(), &fixture.window());
         }},
        {"report options", [](WindowFixture &fixture) -> QWidget * { return new DlgReportOptions(&fixture.window()); }},
        {"team server",
         [](WindowFixture &fixture) -> QWidget * { return new DlgSyncOptions(SyncSettings(), &fixture.window()); }},
        {"instruments",
         [](WindowFixture &fixture) -> QWidget * {
             return new DlgInstruments(fixture.window().journal()->database(), &fixture.window());
         }},
        {"work list",
         [](WindowFixture &fixture) -> QWidget * {
             return new DlgWorkList(fixture.window().journal()->database(), {}, 30, &fixture.window());
         }},
        {"a test's pictures",
         [](WindowFixture &fixture) -> QWidget * {
             return new DlgAttachments(fixture.window().journal()->database(), Attachment::Owner::Test,
                                       QStringLiteral("4f7d2a10-1c2b-4d3e-8f90-a1b2c3d4e5f6"), QStringLiteral("Test"),
                                       &fixture.window());
         }},
        {"register item",
         [](WindowFixture &fixture) -> QWidget * {
             return new DlgEquipment(EquipmentItem(), [](EquipmentItem &, QString &) { return true; },
                                     &fixture.window());
         }},
    };
    for (const QString &language : {QStringLiteral("en"), QStringLiteral("zh_CN")}) {
        for (const auto &window : windows)
            QTest::addRow("%s, %s", window.first, qPrintable(language)) << language << window.second;
    }
}

// Every button within reach on a small screen, in both languages: the main
// window once needed 1028 × 715 and the Tests window 893 pixels of height.
void TestScreenFit::everyWindowFitsASmallScreen()
{
    QFETCH(QString, language);
    QFETCH(Opener, open);

    TempWorkDir dir;
    const QLocale before;
    QTranslator own;
    QTranslator toolkit;
    if (language != QLatin1String("en")) {
        QVERIFY(stageBuiltCatalogues(dir));
        QVERIFY(installLanguage(*qApp, language, own, toolkit));
    }
    QSize least;
    {
        WindowFixture fixture;
        QWidget *window = open(fixture);
        QVERIFY(window);
        least = leastSize(*window);
    }
    QCoreApplication::removeTranslator(&own);
    QCoreApplication::removeTranslator(&toolkit);
    QLocale::setDefault(before);
    QVERIFY2(least.width() <= smallScreen.width() && least.height() <= smallScreen.height(),
             qPrintable(QStringLiteral("needs %1 × %2").arg(least.width()).arg(least.height())));
}

// A size and place saved on a large second screen: the window comes back
// whole on the screen there is.
void TestScreenFit::sizeSavedOnALargerScreenComesBackOnThisOne()
{
    QByteArray saved;
    {
        WindowFixture fixture;
        fixture.window().setGeometry(QRect(2600, 1300, 1900, 1150));
        saved = fixture.window().saveGeometry();
    }
    WindowFixture fixture({{QLatin1String(SettingsKeys::geometry), saved}});
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect frame = fixture.window().frameGeometry();
    QVERIFY2(available.contains(frame.topLeft()), qPrintable(QStringLiteral("at %1, %2").arg(frame.x()).arg(frame.y())));
    QVERIFY(frame.width() <= qMax(available.width(), fixture.window().minimumWidth()));
    QVERIFY(frame.height() <= qMax(available.height(), fixture.window().minimumHeight()));
}

QTEST_MAIN(TestScreenFit)
#include "tst_screenfit.moc"
