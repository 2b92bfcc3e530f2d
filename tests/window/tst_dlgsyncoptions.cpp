// Copyright (c) 2026 The Tessra developers
// SPDX-License-Identifier: MIT
#include "support/pgserver.h"
#include "support/tempworkdir.h"
#include "sync/syncsettings.h"
#include "ui_dlgsyncoptions.h"
#include "window/dlgsyncoptions.h"

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

class TestDlgSyncOptions : public QObject
{
    Q_OBJECT

private slots:
    void recommendedFirstOthersWarned_data();
    void recommendedFirstOthersWarned();
    void technicalSideWaitsBehindDetails();
    void testConnectionRunsInTheBackground();
};

void TestDlgSyncOptions::recommendedFirstOthersWarned_data()
{
    QTest::addColumn<QString>("tls");
    QTest::addColumn<bool>("rootCertificate");
    QTest::addColumn<QString>("warning"); // empty: none shown

    QTest::newRow("server checked, certificate in place") << "verify-full" << true << QString();
    QTest::newRow("server checked, no certificate yet") << "verify-full" << false << "it is not there yet";
    QTest::newRow("encrypted, any server") << "require" << true << "pose as the server";
    QTest::newRow("encrypted if offered") << "prefer" << true << "plain text";
    QTest::newRow("not encrypted") << "disable" << true << "plain text";
}

void TestDlgSyncOptions::recommendedFirstOthersWarned()
{
    QFETCH(QString, tls);
    QFETCH(bool, rootCertificate);
    QFETCH(QString, warning);
    TempWorkDir dir;
    const QString certificate = dir.filePath(QStringLiteral("root.crt"));
    qputenv("PGSSLROOTCERT", certificate.toUtf8());
    if (rootCertificate) {
        QFile file(certificate);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }

    // A team server set up for the first time is checked unless the user
    // chooses otherwise.
    QCOMPARE(SyncSettings().tls, QStringLiteral("verify-full"));
    SyncSettings settings;
    settings.enabled = true;
    settings.tls = tls;
    DlgSyncOptions dialog(settings);
    QCOMPARE(dialog.ui->cbbTls->itemData(0).toString(), QStringLiteral("verify-full"));
    QVERIFY(dialog.ui->cbbTls->itemText(0).contains(QLatin1String("recommended")));
    QCOMPARE(dialog.settings().tls, tls);
    QCOMPARE(dialog.ui->labelTlsWarning->isVisibleTo(&dialog), !warning.isEmpty());
    QVERIFY2(dialog.ui->labelTlsWarning->text().contains(warning), qPrintable(dialog.ui->labelTlsWarning->text()));
    qunsetenv("PGSSLROOTCERT");
}

void TestDlgSyncOptions::technicalSideWaitsBehindDetails()
{
    SyncSettings settings;
    settings.enabled = true;
    settings.host = QStringLiteral("db.plant");
    DlgSyncOptions dialog(settings);
    dialog.show();
    QVERIFY(!dialog.ui->groupDetails->isVisible());
    QVERIFY(!dialog.ui->labelPassword->text().contains(QLatin1String("libpq")));
    QVERIFY(!dialog.ui->labelPassword->text().contains(QLatin1String("pgpass")));
    dialog.ui->btnDetails->click();
    QVERIFY(dialog.ui->groupDetails->isVisible());
    QVERIFY(dialog.ui->labelDetails->text().contains(QLatin1String("~/.pgpass")));
    QVERIFY2(dialog.ui->labelParameters->text().contains(QLatin1String("host=db.plant")),
             qPrintable(dialog.ui->labelParameters->text()));
    QVERIFY(dialog.ui->labelParameters->text().contains(QLatin1String("sslmode=verify-full")));
    QVERIFY(!dialog.ui->labelParameters->text().contains(QLatin1String("password")));

    // A service entry someone set up stays in sight.
    settings.service = QStringLiteral("plant-db");
    DlgSyncOptions withService(settings);
    withService.show();
    QVERIFY(withService.ui->groupDetails->isVisible());
}

// The dialog answers while the test runs, the button off until it ends;
// the result says what failed, and goes once a field changes.
void TestDlgSyncOptions::testConnectionRunsInTheBackground()
{
    SyncSettings settings;
    settings.enabled = true;
    DlgSyncOptions dialog(settings);
    dialog.show();
    dialog.ui->btnTest->click();
    QVERIFY(dialog.ui->btnTest->isEnabled());
    QVERIFY(dialog.ui->labelTestResult->text().contains(QLatin1String("server address first")));

    dialog.ui->editHost->setText(QStringLiteral("127.0.0.1"));
    dialog.ui->spinPort->setValue(PgServer::freePort());
    dialog.ui->editDatabase->setText(QStringLiteral("plant"));
    dialog.ui->cbbTls->setCurrentIndex(dialog.ui->cbbTls->findData(QStringLiteral("disable")));
    dialog.ui->btnTest->click();
    QVERIFY(!dialog.ui->btnTest->isEnabled());
    QVERIFY(dialog.ui->labelTestResult->text().contains(QLatin1String("Connecting")));
    QTRY_VERIFY_WITH_TIMEOUT(dialog.ui->btnTest->isEnabled(), 60000);
    QVERIFY2(dialog.ui->labelTestResult->text().contains(QLatin1String("cannot be reached")),
             qPrintable(dialog.ui->labelTestResult->text()));
    QVERIFY(!dialog.ui->labelTestResult->toolTip().isEmpty());

    dialog.ui->editDatabase->setText(QStringLiteral("works"));
    QVERIFY(dialog.ui->labelTestResult->text().isEmpty());
}

QTEST_MAIN(TestDlgSyncOptions)
#include "tst_dlgsyncoptions.moc"
