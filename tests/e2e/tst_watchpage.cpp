// Copyright (c) 2026 The Tessra developers
// SPDX-License-Identifier: MIT
#include "app/settingskeys.h"
#include "sim/demoscenario.h"
#include "sim/simulatedhid.h"
#include "support/windowfixture.h"
#include "web/accesstoken.h"
#include "window/templatewindow.h"
#include "window/windowwatch.h"

#include <QAction>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTest>

namespace {
const int patience = 280000;
const QString meterPath = QStringLiteral("demo:watch-page");

quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}
} // namespace

// The live view in a real browser, headless Chromium driven by Selenium, on
// the demonstration meter: the script in watchpage.py says what it checks.
class TestWatchPage : public QObject
{
    Q_OBJECT

private slots:
    void browserFollowsTheDemonstrationMeter();
};

void TestWatchPage::browserFollowsTheDemonstrationMeter()
{
    for (const char *program : {"chromium", "chromedriver", "python3"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty())
            QSKIP(qPrintable(QStringLiteral("%1 is not installed (Debian's chromium, chromium-driver, python3-selenium)")
                                 .arg(QString::fromLatin1(program))));
    }
    SimulatedHid::reset();
    DemoScenario::installMeter(meterPath, DemoScenario::Pace::RealTime);
    const QByteArray token = AccessToken::generate();
    const quint16 port = freePort();
    WindowFixture fixture({{QLatin1String(SettingsKeys::watchEnabled), true},
                           {QLatin1String(SettingsKeys::watchPort), port},
                           {QLatin1String(SettingsKeys::watchKeepToken), true},
                           {QLatin1String(SettingsKeys::watchToken), QString::fromLatin1(token)}});
    QVERIFY(fixture.show());
    auto *watch = fixture.window().findChild<WindowWatch *>();
    QVERIFY(watch);
    QTRY_VERIFY_WITH_TIMEOUT(watch->server().isRunning(), patience);
    QVERIFY(watch->server().url().endsWith(QStringLiteral("?token=") + QString::fromLatin1(token)));
    fixture.find<QAction>("actionStart")->trigger();

    QProcess browser;
    browser.setProcessChannelMode(QProcess::MergedChannels);
    QStringList arguments{QStringLiteral(TESSRA_WATCH_SCRIPT), QStringLiteral("http://127.0.0.1:%1").arg(port),
                          QString::fromLatin1(token)};
    const QString shot = qEnvironmentVariable("TESSRA_WATCH_SHOT");
    if (!shot.isEmpty())
        arguments << shot;
    QSignalSpy finished(&browser, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished));
    // Debian's Python, which has Debian's Selenium, before any other on the path.
    const QString debianPython = QStringLiteral("/usr/bin/python3");
    browser.start(QFileInfo::exists(debianPython) ? debianPython : QStringLiteral("python3"), arguments);
    QVERIFY(finished.wait(patience));
    const QByteArray output = browser.readAll();
    qInfo().noquote() << output;
    if (browser.exitCode() == 77)
        QSKIP(qPrintable(QStringLiteral("the browser cannot run here: ") + QString::fromUtf8(output.trimmed())));
    QVERIFY2(browser.exitStatus() == QProcess::NormalExit && browser.exitCode() == 0, output.constData());
    fixture.find<QAction>("actionStart")->trigger();
}

QTEST_MAIN(TestWatchPage)
#include "tst_watchpage.moc"
