// Copyright (c) 2026 The Tessra developers
// SPDX-License-Identifier: MIT
#include "support/tempworkdir.h"
#include "sync/serverproblem.h"
#include "sync/syncsettings.h"
#include "testpaths.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <QTranslator>

Q_DECLARE_METATYPE(ServerProblem::Kind)

// What libpq and the server say when a connection or a statement fails,
// word for word as they say it, and the kind each is told as.
class TestServerProblem : public QObject
{
    Q_OBJECT

private slots:
    void classify_data();
    void classify();
    void everyKindIsToldWithTheServer();
    void everyKindIsToldInChinese();
};

void TestServerProblem::classify_data()
{
    using Kind = ServerProblem::Kind;
    QTest::addColumn<QString>("text");
    QTest::addColumn<Kind>("kind");

    QTest::newRow("refused port") << "connection to server at \"127.0.0.1\", port 5999 failed: Connection refused\n"
                                     "\tIs the server running on that host and accepting TCP/IP connections?"
                                  << Kind::Unreachable;
    QTest::newRow("unknown host") << "could not translate host name \"db.nowhere\" to address: Name or service "
                                     "not known"
                                  << Kind::Unreachable;
    QTest::newRow("connect time-out") << "connection to server at \"10.0.0.9\", port 5432 failed: timeout expired"
                                      << Kind::Unreachable;
    QTest::newRow("no route") << "connection to server at \"10.0.0.9\", port 5432 failed: No route to host"
                              << Kind::Unreachable;
    QTest::newRow("wrong password") << "connection to server at \"127.0.0.1\", port 5432 failed: FATAL:  password "
                                       "authentication failed for user \"tech\""
                                    << Kind::LoginRefused;
    QTest::newRow("no password given") << "fe_sendauth: no password supplied" << Kind::PasswordNeeded;
    QTest::newRow("unknown role") << "FATAL:  role \"intruder\" does not exist" << Kind::LoginRefused;
    QTest::newRow("host not allowed, encrypted")
        << "FATAL:  no pg_hba.conf entry for host \"10.1.1.4\", user \"tech\", database \"plant\", SSL encryption"
        << Kind::LoginRefused;
    QTest::newRow("encryption required") << "FATAL:  no pg_hba.conf entry for host \"10.1.1.4\", user \"tech\", "
                                            "database \"plant\", no encryption"
                                         << Kind::EncryptionRequired;
    QTest::newRow("encryption required, older server")
        << "FATAL:  no pg_hba.conf entry for host \"10.1.1.4\", user \"tech\", database \"plant\", SSL off"
        << Kind::EncryptionRequired;
    QTest::newRow("server without encryption") << "server does not support SSL, but SSL was required"
                                               << Kind::EncryptionRefused;
    QTest::newRow("certificate not trusted")
        << "SSL error: certificate verify failed" << Kind::CertificateNotTrusted;
    QTest::newRow("no root certificate")
        << "root certificate file \"/home/li/.postgresql/root.crt\" does not exist\nEither provide the file or "
           "change sslmode to disable server certificate verification."
        << Kind::CertificateNotTrusted;
    QTest::newRow("certificate for another name")
        << "server certificate for \"db.plant\" does not match host name \"192.168.1.20\""
        << Kind::CertificateNotTrusted;
    QTest::newRow("database missing") << "connection to server at \"127.0.0.1\", port 5432 failed: FATAL:  "
                                         "database \"plnat\" does not exist"
                                      << Kind::DatabaseMissing;
    QTest::newRow("no connect right") << "FATAL:  permission denied for database \"plant\"\nDETAIL:  User does not "
                                         "have CONNECT privilege."
                                      << Kind::NoRights;
    QTest::newRow("no schema right") << "ERROR:  permission denied for schema tessra" << Kind::NoRights;
    QTest::newRow("no table right") << "ERROR:  permission denied for table readings" << Kind::NoRights;
    QTest::newRow("server gone mid-statement")
        << "server closed the connection unexpectedly\n\tThis probably means the server terminated abnormally"
        << Kind::ConnectionLost;
    QTest::newRow("administrator ended it") << "FATAL:  terminating connection due to administrator command"
                                            << Kind::ConnectionLost;
    QTest::newRow("statement time-out") << "ERROR:  canceling statement due to statement timeout"
                                        << Kind::ConnectionLost;
    QTest::newRow("refused row") << "ERROR:  duplicate key value violates unique constraint \"equipment_tag_key\""
                                 << Kind::Other;
    QTest::newRow("nothing said") << "" << Kind::Other;
}

void TestServerProblem::classify()
{
    QFETCH(QString, text);
    QFETCH(ServerProblem::Kind, kind);
    QCOMPARE(ServerProblem::classify(text), kind);
}

// Each kind but None names the server, so a user with two of them knows
// which one answered.
void TestServerProblem::everyKindIsToldWithTheServer()
{
    SyncSettings settings;
    settings.host = QStringLiteral("db.plant");
    settings.port = 6432;
    settings.database = QStringLiteral("plant");
    settings.user = QStringLiteral("li");
    QVERIFY(ServerProblem::explain(ServerProblem::Kind::None, settings).isEmpty());
    for (int kind = int(ServerProblem::Kind::Unreachable); kind <= int(ServerProblem::Kind::Other); ++kind) {
        const QString text = ServerProblem::explain(ServerProblem::Kind(kind), settings);
        QVERIFY2(text.contains(settings.serverName()), qPrintable(text));
        QVERIFY2(!text.contains(QLatin1String("libpq")), qPrintable(text));
    }
}

// libpq's English stays on the detail line; the sentence the user reads
// first is theirs.
void TestServerProblem::everyKindIsToldInChinese()
{
    TempWorkDir dir;
    QVERIFY(QFile::copy(QDir(QStringLiteral(TESSRA_BUILD_DIR)).filePath(QStringLiteral("zh_CN.qm")),
                        dir.filePath(QStringLiteral("zh_CN.qm"))));
    QTranslator chinese;
    QVERIFY(chinese.load(QStringLiteral("zh_CN.qm"), QString(), QString(), QString()));
    QVERIFY(QCoreApplication::installTranslator(&chinese));
    SyncSettings settings;
    settings.host = QStringLiteral("db.plant");
    settings.database = QStringLiteral("plant");
    settings.user = QStringLiteral("li");
    const QRegularExpression englishWord(QStringLiteral("\\b(the|is|not|or|and|to|was|cannot|asks)\\b"),
                                         QRegularExpression::CaseInsensitiveOption);
    for (int kind = int(ServerProblem::Kind::NoDriver); kind <= int(ServerProblem::Kind::Other); ++kind) {
        const QString text = ServerProblem::explain(ServerProblem::Kind(kind), settings);
        QVERIFY2(!englishWord.match(text).hasMatch(), qPrintable(text));
    }
    QCoreApplication::removeTranslator(&chinese);
}

QTEST_GUILESS_MAIN(TestServerProblem)
#include "tst_serverproblem.moc"
