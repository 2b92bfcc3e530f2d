// Copyright (c) 2026 The Tessra developers
// SPDX-License-Identifier: MIT
#include "app/settingskeys.h"
#include "journal/sessionrecorder.h"
#include "support/tempworkdir.h"
#include "window/windowwatch.h"

#include <QSettings>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QUrl>
#include <QUrlQuery>
#include <QtTest>

namespace {
const int patience = 20000;

// The status of a GET of `target` on the watch's port, 0 when none came.
int statusOf(quint16 port, const QByteArray &target)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!socket.waitForConnected(patience))
        return 0;
    socket.write("GET " + target + " HTTP/1.0\r\nHost: localhost\r\n\r\n");
    // A refusal is answered from this thread's event loop: wait in one.
    QSignalSpy arrived(&socket, &QIODevice::readyRead);
    QByteArray response;
    while (!response.contains("\r\n") && (socket.bytesAvailable() > 0 || arrived.wait(patience)))
        response += socket.readAll();
    return response.split(' ').value(1).toInt();
}

QByteArray tokenOf(const QString &url)
{
    return QUrlQuery(QUrl(url)).queryItemValue(QStringLiteral("token")).toLatin1();
}

WindowWatch::Settings servedHere(bool keepToken = false)
{
    WindowWatch::Settings settings;
    settings.enabled = true;
    settings.port = 0; // any free port
    settings.keepToken = keepToken;
    return settings;
}

QVariant storedValue(const char *key)
{
    return QSettings(QLatin1String(SettingsKeys::fileName), QSettings::IniFormat).value(QLatin1String(key));
}
} // namespace

class TestWindowWatch : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void offUntilSwitchedOn();
    void switchedOffServesNothing();
    void tokenIsNewForEachStartUnlessKept();

private:
    std::unique_ptr<TempWorkDir> m_dir;
    std::unique_ptr<SessionRecorder> m_recorder;
};

void TestWindowWatch::init()
{
    m_dir = std::make_unique<TempWorkDir>();
    QVERIFY(m_dir->isValid());
    m_recorder = std::make_unique<SessionRecorder>(m_dir->filePath(QStringLiteral("journal.sqlite")));
}

void TestWindowWatch::cleanup()
{
    m_recorder.reset();
    m_dir.reset();
}

void TestWindowWatch::offUntilSwitchedOn()
{
    WindowWatch watch(*m_recorder);
    QSignalSpy failed(&watch, &WindowWatch::failed);
    watch.startFromSettings();
    QVERIFY(!watch.server().isRunning());
    QVERIFY(failed.isEmpty());
    QVERIFY(!WindowWatch::loadSettings().enabled);
}

void TestWindowWatch::switchedOffServesNothing()
{
    WindowWatch watch(*m_recorder);
    QVERIFY2(watch.apply(servedHere(true)), qPrintable(watch.server().errorString()));
    const quint16 port = watch.server().port();
    const QByteArray token = tokenOf(watch.server().url());
    QCOMPARE(statusOf(port, "/api/state?token=" + token), 200);

    // A viewer still following when it is switched off is let go.
    QTcpSocket viewer;
    viewer.connectToHost(QHostAddress::LocalHost, port);
    QVERIFY(viewer.waitForConnected(patience));
    viewer.write("GET /api/events?token=" + token + " HTTP/1.0\r\nHost: localhost\r\n\r\n");
    QTRY_COMPARE_WITH_TIMEOUT(watch.server().clientCount(), 1, patience);

    WindowWatch::Settings off = servedHere(true);
    off.enabled = false;
    QVERIFY(watch.apply(off));
    QVERIFY(!watch.server().isRunning());
    QTRY_COMPARE_WITH_TIMEOUT(viewer.state(), QAbstractSocket::UnconnectedState, patience);
    QCOMPARE(statusOf(port, "/api/state?token=" + token), 0);
    // Off is kept, and so is nothing of the token that let viewers in.
    QCOMPARE(storedValue(SettingsKeys::watchEnabled).toBool(), false);
    QVERIFY(!storedValue(SettingsKeys::watchToken).isValid());

    // The next start stays off.
    WindowWatch next(*m_recorder);
    next.startFromSettings();
    QVERIFY(!next.server().isRunning());
}

void TestWindowWatch::tokenIsNewForEachStartUnlessKept()
{
    WindowWatch watch(*m_recorder);
    QVERIFY(watch.apply(servedHere()));
    const QByteArray first = tokenOf(watch.server().url());
    QVERIFY(watch.apply(servedHere()));
    const QByteArray second = tokenOf(watch.server().url());
    QVERIFY(first != second);
    QCOMPARE(statusOf(watch.server().port(), "/api/state?token=" + first), 403);
    QCOMPARE(statusOf(watch.server().port(), "/api/state?token=" + second), 200);
    QVERIFY(!storedValue(SettingsKeys::watchToken).isValid());

    QVERIFY(watch.apply(servedHere(true)));
    const QByteArray kept = tokenOf(watch.server().url());
    QVERIFY(watch.apply(servedHere(true)));
    QCOMPARE(tokenOf(watch.server().url()), kept);
    QCOMPARE(storedValue(SettingsKeys::watchToken).toByteArray(), kept);
}

QTEST_MAIN(TestWindowWatch)
#include "tst_windowwatch.moc"
