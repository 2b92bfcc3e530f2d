// Copyright (c) 2026 The Tessra developers
// SPDX-License-Identifier: MIT
#include "support/tempworkdir.h"
#include "testpaths.h"
#include "window/syncstatus.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTranslator>
#include <QTest>

// What the status bar says waits to be shared, one and many of each.
class TestSyncStatus : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void backlogInWords_data();
    void backlogInWords();
    void stateAndBacklogTogether();
    void backlogInChinese();
};

namespace {
SyncBacklog backlog(int sessions, qint64 readings, int changes, bool known = true)
{
    SyncBacklog waiting;
    waiting.known = known;
    waiting.sessions = sessions;
    waiting.readings = readings;
    waiting.changes = changes;
    return waiting;
}
} // namespace

// Numbers grouped as in English, whatever the machine's locale.
void TestSyncStatus::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void TestSyncStatus::backlogInWords_data()
{
    QTest::addColumn<SyncBacklog>("waiting");
    QTest::addColumn<QString>("text");

    QTest::newRow("nothing waits") << backlog(0, 0, 0) << QString();
    QTest::newRow("journal cannot say") << backlog(3, 315, 2, false) << QString();
    QTest::newRow("one of each") << backlog(1, 1, 0) << "1 reading in 1 session waiting to be shared";
    QTest::newRow("many") << backlog(3, 315, 0) << "315 readings in 3 sessions waiting to be shared";
    QTest::newRow("thousands grouped") << backlog(56, 1234, 0) << "1,234 readings in 56 sessions waiting to be shared";
    QTest::newRow("a session with no readings") << backlog(1, 0, 0) << "0 readings in 1 session waiting to be shared";
    QTest::newRow("edits only, one") << backlog(0, 0, 1) << "1 change waiting to be shared";
    QTest::newRow("edits only, many") << backlog(0, 0, 4) << "4 changes waiting to be shared";
    QTest::newRow("sessions and edits") << backlog(2, 40, 1)
                                        << "40 readings in 2 sessions and 1 change waiting to be shared";
}

void TestSyncStatus::backlogInWords()
{
    QFETCH(SyncBacklog, waiting);
    QFETCH(QString, text);
    QCOMPARE(SyncStatus::backlogText(waiting), text);
}

// A sync that fails leaves what waits in sight; one that empties the
// backlog says no more of it.
void TestSyncStatus::stateAndBacklogTogether()
{
    SyncStatus status;
    status.showWaiting(backlog(3, 315, 0), -1);
    QVERIFY2(status.text().contains(QLatin1String("not synced yet")), qPrintable(status.text()));
    QVERIFY2(status.text().contains(QLatin1String("315 readings in 3 sessions")), qPrintable(status.text()));

    SyncReport report;
    report.backlog = backlog(3, 315, 0);
    status.showFinished(false, report, QStringLiteral("The server cannot be reached."));
    QVERIFY2(status.text().contains(QLatin1String("315 readings")), qPrintable(status.text()));
    QCOMPARE(status.toolTip(), QStringLiteral("The server cannot be reached."));

    report.backlog = backlog(0, 0, 0);
    report.finishedMs = 1765360000000LL;
    status.showFinished(true, report, QString());
    QVERIFY2(status.text().contains(QLatin1String("synced")), qPrintable(status.text()));
    QVERIFY2(!status.text().contains(QLatin1String("waiting")), qPrintable(status.text()));
}

// One form for every count, the sessions before the readings.
void TestSyncStatus::backlogInChinese()
{
    TempWorkDir dir;
    QVERIFY(QFile::copy(QDir(QStringLiteral(TESSRA_BUILD_DIR)).filePath(QStringLiteral("zh_CN.qm")),
                        dir.filePath(QStringLiteral("zh_CN.qm"))));
    QTranslator chinese;
    QVERIFY(chinese.load(QStringLiteral("zh_CN.qm"), QString(), QString(), QString()));
    QVERIFY(QCoreApplication::installTranslator(&chinese));
    const QString many = SyncStatus::backlogText(backlog(3, 315, 0));
    const QString one = SyncStatus::backlogText(backlog(1, 1, 2));
    QCoreApplication::removeTranslator(&chinese);
    QCOMPARE(many, QStringLiteral("3 个会话中的 315 个读数等待共享"));
    QCOMPARE(one, QStringLiteral("1 个会话中的 1 个读数及 2 项更改等待共享"));
}

QTEST_MAIN(TestSyncStatus)
#include "tst_syncstatus.moc"
