// Copyright (c) 2026 The Tessra developers
// SPDX-License-Identifier: MIT
#include "app/settingskeys.h"
#include "journal/attachmentstore.h"
#include "journal/equipmentstore.h"
#include "journal/instrumentstore.h"
#include "journal/journaldatabase.h"
#include "journal/journalwriter.h"
#include "journal/readingstore.h"
#include "journal/scopedtransaction.h"
#include "journal/sessionstore.h"
#include "journal/teststore.h"
#include "meter/dmmdata.h"
#include "support/pgserver.h"
#include "support/picturebytes.h"
#include "support/tempworkdir.h"
#include "sync/serverdownload.h"
#include "sync/serverprobe.h"
#include "sync/serverqueries.h"
#include "sync/serverschema.h"
#include "sync/sessionupload.h"
#include "sync/syncengine.h"
#include "sync/syncjournal.h"
#include "sync/syncscheduler.h"
#include "testpaths.h"

#include <QFile>
#include <QHash>
#include <QScopeGuard>
#include <QSettings>
#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>

Q_DECLARE_METATYPE(SyncStep)
Q_DECLARE_METATYPE(ServerConnection::Failure)
Q_DECLARE_METATYPE(ServerProblem::Kind)

namespace {
// Runs one statement as a login, as a person at psql would; false with the
// server's words.
bool runAs(const PgServer &server, const QString &user, const QString &password, const QString &sql,
           QString *error = nullptr)
{
    const QString name = QStringLiteral("as-") + user;
    bool done = false;
    {
        QSqlDatabase connection = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        connection.setHostName(server.host());
        connection.setPort(server.port());
        connection.setDatabaseName(QStringLiteral("plant"));
        connection.setUserName(user);
        connection.setPassword(password);
        if (connection.open()) {
            QSqlQuery query(connection);
            done = query.exec(sql);
            if (!done && error)
                *error = query.lastError().databaseText();
        } else if (error) {
            *error = connection.lastError().text();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return done;
}

// One technician's laptop: a journal of its own.
class Laptop
{
public:
    explicit Laptop(const QString &name)
        : m_journal(m_dir.filePath(name + QStringLiteral(".sqlite")))
    {
        m_open = m_journal.open();
    }

    bool isOpen() const { return m_open; }
    QString file() const { return m_journal.fileName(); }
    QSqlDatabase database() const { return m_journal.connection(); }

    // An ended session of `readings` readings, cut into `tests` tests of
    // ten readings each, the first with details naming `equipment`. Every
    // other session ended cleanly; every other test is the meter's own,
    // interrupted; some readings are from the meter's memory.
    QString addSession(int readings, int tests, const QString &equipment = QString())
    {
        const int number = m_sessions++;
        const qint64 start = 1765360000000LL + 3600000LL * number;
        JournalSession session;
        session.uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
        session.source = number % 2 ? QStringLiteral("logger") : QStringLiteral("window");
        session.startedMs = start;
        session.meterPath = QStringLiteral("/dev/hidraw%1").arg(number);
        session.serialNumber = QStringLiteral("SN-%1").arg(number);
        session.manufacturer = QStringLiteral("Tessra");
        session.product = QStringLiteral("IR Tester");
        session.programVersion = QStringLiteral("1.%1").arg(number);
        SessionStore sessions(database());
        const qint64 id = sessions.create(session);
        ScopedTransaction transaction(database());
        ReadingStore store(database());
        for (int seq = 0; seq < readings; ++seq) {
            JournalReading reading;
            reading.kind = seq % 7 == 3 ? JournalReading::Stored : JournalReading::Live;
            reading.timeMs = start + seq * 100;
            reading.frame = QByteArray::number(seq).rightJustified(24, 'x');
            if (!store.append(id, seq, reading))
                return QString();
        }
        TestStore testStore(database());
        for (int i = 0; i < tests; ++i) {
            InsulationTest test;
            test.sessionId = id;
            test.firstSeq = i * 10;
            test.lastSeq = i * 10 + 9;
            test.mode = i % 2 ? DMMData::dmPI : DMMData::dmIR;
            test.origin = i % 2 ? InsulationTest::Origin::Memory : InsulationTest::Origin::Live;
            test.status = i % 2 ? InsulationTest::Status::Interrupted : InsulationTest::Status::Completed;
            test.startedMs = start + i * 1000;
            test.endedMs = test.startedMs + 900;
            test.setVolts = 500 * (i + 1);
            if (!testStore.add(test))
                return QString();
            if (i == 0 && !equipment.isEmpty()) {
                TestDetails details;
                details.equipment = equipment;
                details.operatorName = QStringLiteral("Li");
                testStore.saveDetails(test.id, details);
            }
        }
        testStore.setThroughSeq(id, readings - 1);
        if (!transaction.commit() || !sessions.end(id, start + readings * 100, number % 2 == 0))
            return QString();
        return session.uuid;
    }

    EquipmentItem addItem(const QString &tag, const QString &description)
    {
        EquipmentItem item;
        item.tag = tag;
        item.description = description;
        EquipmentStore(database()).save(item);
        return item;
    }

    bool editItem(const QString &tag, const QString &description)
    {
        std::optional<EquipmentItem> item = EquipmentStore(database()).findByTag(tag);
        if (!item)
            return false;
        item->description = description;
        return EquipmentStore(database()).save(*item);
    }

    int count(const QString &sql) const
    {
        QSqlQuery query(database());
        return query.exec(sql) && query.next() ? query.value(0).toInt() : -1;
    }

    // What both laptops must agree on once synced.
    QStringList contents() const
    {
        QStringList lines;
        QSqlQuery query(database());
        const auto addRows = [&lines, &query](const QString &kind, int columns) {
            while (query.next()) {
                QStringList values;
                for (int i = 0; i < columns; ++i)
                    values << query.value(i).toString();
                lines << kind + QLatin1Char(' ') + values.join(QLatin1Char(' '));
            }
        };
        query.exec(QStringLiteral("SELECT uuid, source, started_ms, ended_ms, clean_end, meter_path, serial_number,"
                                  " manufacturer, product, program_version, tests_through_seq,"
                                  " (SELECT count(*) FROM readings WHERE session_id = id),"
                                  " (SELECT group_concat(kind || ':' || mode || ':' || count, ' ') FROM session_counts"
                                  " WHERE session_id = id),"
                                  " (SELECT group_concat(seq || ':' || kind || ':' || mode || ':' || time_ms || ':'"
                                  " || hex(frame), ' ') FROM readings WHERE session_id = id)"
                                  " FROM sessions ORDER BY uuid"));
        addRows(QStringLiteral("session"), 14);
        query.exec(QStringLiteral("SELECT tests.uuid, sessions.uuid, first_seq, last_seq, mode, origin, status,"
                                  " tests.started_ms, tests.ended_ms, set_volts,"
                                  " coalesce(d.equipment, ''), coalesce(e.uuid, '') FROM tests"
                                  " JOIN sessions ON sessions.id = tests.session_id"
                                  " LEFT JOIN test_details d ON d.test_id = tests.id"
                                  " LEFT JOIN equipment e ON e.id = d.equipment_id ORDER BY tests.uuid"));
        addRows(QStringLiteral("test"), 12);
        query.exec(QStringLiteral("SELECT uuid, tag, description, version FROM equipment ORDER BY uuid"));
        while (query.next())
            lines << QStringLiteral("item %1 %2 %3 %4")
                         .arg(query.value(0).toString(), query.value(1).toString(), query.value(2).toString(),
                              query.value(3).toString());
        return lines;
    }

private:
    QTemporaryDir m_dir;
    JournalDatabase m_journal;
    bool m_open = false;
    int m_sessions = 0;
};
} // namespace

class TestServerSync : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void laptopsShareThroughOneServer_data();
    void laptopsShareThroughOneServer();
    void interruptedUploadLosesNothingAddsNothingTwice_data();
    void interruptedUploadLosesNothingAddsNothingTwice();
    void offlineEditLosingToNewerOneIsKept_data();
    void offlineEditLosingToNewerOneIsKept();
    void connectionFailuresAreTold_data();
    void connectionFailuresAreTold();
    void connectionTestSaysWhatFailed_data();
    void connectionTestSaysWhatFailed();
    void backlogIsWhatWaits();
    void newerServerSchema_data();
    void newerServerSchema();
    void serverChangesComeDownOnce();
    void serverAnswersTrendsAndDays();
    void tagClashNeverStopsTheSync_data();
    void tagClashNeverStopsTheSync();
    void refusedRegisterEditHoldsBackNothingElse();
    void badServerRowsStopNobody();
    void downloadLeavesTheWritersRoom();
    void downloadStoppedMidSessionGoesOnWhereItStopped();
    void silentServerFailsInBoundedTime();
    void closingNeverWaitsOnTheServer();
    void onlyTheOwnerMakesTheTables();
    void technicianCannotRewriteTheRecord_data();
    void technicianCannotRewriteTheRecord();
    void everyChangeNamesItsAuthor();
    void olderServerIsBroughtUpToDateInPlace();
    void newDetailsTravelAndKeepTheirHistory();
    void serverOfRevision3KeepsItsRowsAndGainsTheNewDetails();
    void intervalAndNameplateTravelAndKeepTheirHistory();
    void serverOfRevision4KeepsItsRowsAndGainsTheNameplate();
    void instrumentsTravelAndKeepTheirHistory();
    void serverOfRevision5KeepsItsRowsAndGainsTheInstruments();
    void picturesAndDocumentsTravelOnce();
    void aRemovedAttachmentStaysRemoved();
    void serverRefusesBytesThatAreNotTheirHash();
    void serverOfRevision6KeepsItsRowsAndGainsTheAttachments();

private:
    SyncSettings settings() const;
    SyncSettings ownerSettings() const;
    SyncSettings technician2Settings() const;
    QString serverText(const QString &sql);
    QString serverDigest();
    bool sync(Laptop &laptop, const SyncSettings &with);
    bool sync(Laptop &laptop) { return sync(laptop, settings()); }
    int serverCount(const QString &sql);

    PgServer m_server;
    QString m_lastError;
    QStringList m_lastNotices;
};

SyncSettings TestServerSync::settings() const
{
    SyncSettings sync;
    sync.enabled = true;
    sync.host = m_server.host();
    sync.port = m_server.port();
    sync.database = QStringLiteral("plant");
    sync.user = QStringLiteral("tech");
    sync.password = QStringLiteral("tech-secret");
    sync.tls = QStringLiteral("disable");
    return sync;
}

SyncSettings TestServerSync::ownerSettings() const
{
    SyncSettings sync = settings();
    sync.user = QStringLiteral("tessra_owner");
    sync.password = QStringLiteral("owner-secret");
    return sync;
}

SyncSettings TestServerSync::technician2Settings() const
{
    SyncSettings sync = settings();
    sync.user = QStringLiteral("tech2");
    sync.password = QStringLiteral("tech2-secret");
    return sync;
}

bool TestServerSync::sync(Laptop &laptop, const SyncSettings &with)
{
    SyncEngine engine(laptop.file(), with);
    const bool done = engine.run();
    m_lastError = engine.errorString();
    m_lastNotices = engine.report().notices;
    return done;
}

// The first value of the first row, as text, as the superuser sees it.
QString TestServerSync::serverText(const QString &sql)
{
    const QString name = QStringLiteral("server-text");
    QString text;
    {
        QSqlDatabase connection = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        connection.setHostName(m_server.host());
        connection.setPort(m_server.port());
        connection.setDatabaseName(QStringLiteral("plant"));
        connection.setUserName(PgServer::adminUser());
        connection.setPassword(PgServer::adminPassword());
        if (connection.open()) {
            QSqlQuery query(connection);
            if (query.exec(sql) && query.next())
                text = query.value(0).toString();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return text;
}

// Everything the server keeps of the department's record.
QString TestServerSync::serverDigest()
{
    QStringList parts;
    for (const QString &table :
         {QStringLiteral("sessions"), QStringLiteral("readings"), QStringLiteral("tests"), QStringLiteral("equipment"),
          QStringLiteral("test_details"), QStringLiteral("equipment_history"), QStringLiteral("test_details_history"),
          QStringLiteral("change_log"), QStringLiteral("schema_info"), QStringLiteral("blobs"),
          QStringLiteral("attachments"), QStringLiteral("attachments_history")})
        parts << serverText(QStringLiteral("SELECT count(*) || ':' || coalesce(md5(string_agg(t::text, ',' ORDER BY"
                                           " t::text)), '') FROM tessra.%1 t")
                                .arg(table));
    parts << serverText(QStringLiteral("SELECT string_agg(tgname, ',' ORDER BY tgname) FROM pg_trigger"
                                       " WHERE NOT tgisinternal"));
    parts << serverText(QStringLiteral("SELECT string_agg(relname, ',' ORDER BY relname) FROM pg_class"
                                       " WHERE relnamespace = 'tessra'::regnamespace"));
    return parts.join(QLatin1Char('|'));
}

int TestServerSync::serverCount(const QString &sql)
{
    const QString name = QStringLiteral("server-count");
    int count = -1;
    {
        QSqlDatabase connection = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        connection.setHostName(m_server.host());
        connection.setPort(m_server.port());
        connection.setDatabaseName(QStringLiteral("plant"));
        connection.setUserName(PgServer::adminUser());
        connection.setPassword(PgServer::adminPassword());
        if (connection.open()) {
            QSqlQuery query(connection);
            if (query.exec(sql) && query.next())
                count = query.value(0).toInt();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return count;
}

// The server as the department's scripts make it: the owner, the group, a
// first technician, and a second one added later. The laptops log in as
// technicians.
void TestServerSync::initTestCase()
{
    // No password file of whoever runs the tests may answer for them.
    qputenv("PGPASSFILE", QFile::encodeName(QDir::temp().filePath(QStringLiteral("tessra-no-pgpass"))));
    QVERIFY2(ServerConnection::isDriverAvailable(), "Qt's QPSQL driver is missing");
    QVERIFY2(m_server.start(), qPrintable(m_server.errorString()));
    const QString dist = QStringLiteral(TESSRA_TEST_DATA "/../../dist/");
    QVERIFY2(m_server.psql({QStringLiteral("-v"), QStringLiteral("technician=tech"), QStringLiteral("-v"),
                            QStringLiteral("database=plant"), QStringLiteral("-v"),
                            QStringLiteral("owner_password=owner-secret"), QStringLiteral("-v"),
                            QStringLiteral("technician_password=tech-secret"), QStringLiteral("-f"),
                            dist + QStringLiteral("team-server.sql")}),
             qPrintable(m_server.errorString()));
    // A login of the department's that is not a technician.
    QVERIFY2(m_server.execute(QStringLiteral("postgres"),
                              {QStringLiteral("CREATE ROLE outsider LOGIN PASSWORD 'outsider-secret'")}),
             qPrintable(m_server.errorString()));
    QVERIFY2(m_server.psql({QStringLiteral("-v"), QStringLiteral("technician=tech2"), QStringLiteral("-v"),
                            QStringLiteral("technician_password=tech2-secret"), QStringLiteral("-f"),
                            dist + QStringLiteral("team-server-add-technician.sql")}),
             qPrintable(m_server.errorString()));
}

// Every case starts from a server whose tables the owner just made.
void TestServerSync::init()
{
    QVERIFY(m_server.start());
    QVERIFY2(m_server.execute(QStringLiteral("plant"),
                              {QStringLiteral("DROP SCHEMA IF EXISTS tessra CASCADE"),
                               QStringLiteral("CREATE SCHEMA tessra AUTHORIZATION tessra_owner")}),
             qPrintable(m_server.errorString()));
    ServerConnection owner(ownerSettings());
    QVERIFY2(owner.open(), qPrintable(owner.errorString()));
}

void TestServerSync::cleanupTestCase()
{
    QVERIFY(m_server.stop());
}

void TestServerSync::laptopsShareThroughOneServer_data()
{
    QTest::addColumn<int>("sessionsA");
    QTest::addColumn<int>("sessionsB");
    QTest::addColumn<QStringList>("itemsA");
    QTest::addColumn<QStringList>("itemsB");
    QTest::addColumn<int>("items");

    QTest::newRow("nothing anywhere") << 0 << 0 << QStringList() << QStringList() << 0;
    QTest::newRow("one laptop's sessions") << 2 << 0 << QStringList() << QStringList() << 0;
    QTest::newRow("both laptops' sessions and items")
        << 2 << 1 << QStringList{QStringLiteral("M-101")} << QStringList{QStringLiteral("T-7")} << 2;
    // Two technicians registered the same motor offline: one item.
    QTest::newRow("same tag added on both")
        << 1 << 1 << QStringList{QStringLiteral("M-101")} << QStringList{QStringLiteral("m-101")} << 1;
    // ASCII's case alone would make them two on one side and one on the other.
    QTest::newRow("same tag, a non-ASCII letter's case apart")
        << 1 << 1 << QStringList{QStringLiteral("PUMPE-Ä1")} << QStringList{QStringLiteral("pumpe-ä1")} << 1;
}

void TestServerSync::laptopsShareThroughOneServer()
{
    QFETCH(int, sessionsA);
    QFETCH(int, sessionsB);
    QFETCH(QStringList, itemsA);
    QFETCH(QStringList, itemsB);
    QFETCH(int, items);

    Laptop a(QStringLiteral("a")), b(QStringLiteral("b"));
    QVERIFY(a.isOpen() && b.isOpen());
    for (const QString &tag : itemsA)
        a.addItem(tag, QStringLiteral("motor"));
    for (const QString &tag : itemsB)
        b.addItem(tag, QStringLiteral("motor"));
    for (int i = 0; i < sessionsA; ++i)
        QVERIFY(!a.addSession(30, 3, itemsA.value(0)).isEmpty());
    for (int i = 0; i < sessionsB; ++i)
        QVERIFY(!b.addSession(20, 2, itemsB.value(0)).isEmpty());

    QVERIFY2(sync(a), qPrintable(m_lastError));
    QVERIFY2(sync(b), qPrintable(m_lastError));
    QVERIFY2(sync(a), qPrintable(m_lastError));

    QCOMPARE(a.contents(), b.contents());
    QCOMPARE(a.count(QStringLiteral("SELECT count(*) FROM sessions")), sessionsA + sessionsB);
    QCOMPARE(a.count(QStringLiteral("SELECT count(*) FROM tests")), 3 * sessionsA + 2 * sessionsB);
    QCOMPARE(a.count(QStringLiteral("SELECT count(*) FROM equipment")), items);
    QCOMPARE(serverCount(QStringLiteral("SELECT count(*) FROM tessra.readings")), 30 * sessionsA + 20 * sessionsB);
    QCOMPARE(serverCount(QStringLiteral("SELECT count(*) FROM tessra.equipment")), items);
    // What came down is marked so and never goes back.
    QCOMPARE(b.count(QStringLiteral("SELECT count(*) FROM sessions WHERE from_server = 1")), sessionsA);
    for (Laptop *laptop : {&a, &b}) {
        SyncEngine engine(laptop->file(), settings());
        QCOMPARE(engine.waiting(), 0);
    }
    // Tests that came down belong to the item in this journal's register.
    if (sessionsA > 0 && items > 0)
        QCOMPARE(b.count(QStringLiteral("SELECT count(*) FROM test_details WHERE equipment_id IS NULL")), 0);
}

void TestServerSync::interruptedUploadLosesNothingAddsNothingTwice_data()
{
    QTest::addColumn<SyncStep>("at");
    QTest::addColumn<bool>("serverStops");
    // Whether the sync goes on to meet the stopped server, or ends there as
    // a program killed at that point would.
    QTest::addColumn<bool>("goesOn");

    QTest::newRow("server stops between batches of readings") << SyncStep::ReadingsSent << true << true;
    QTest::newRow("server stops after the session committed") << SyncStep::SessionSent << true << false;
    QTest::newRow("program stops after the session committed") << SyncStep::SessionSent << false << false;
    QTest::newRow("server stops after the tests committed") << SyncStep::TestsSent << true << false;
    QTest::newRow("server stops after an item went up") << SyncStep::RecordSent << true << true;
}

void TestServerSync::interruptedUploadLosesNothingAddsNothingTwice()
{
    QFETCH(SyncStep, at);
    QFETCH(bool, serverStops);
    QFETCH(bool, goesOn);

    Laptop laptop(QStringLiteral("bench"));
    laptop.addItem(QStringLiteral("M-1"), QStringLiteral("pump motor"));
    laptop.addItem(QStringLiteral("M-2"), QStringLiteral("fan motor"));
    const int readings = SessionUpload::batchSize * 2 + 500;
    QVERIFY(!laptop.addSession(readings, 5, QStringLiteral("M-1")).isEmpty());
    QVERIFY(!laptop.addSession(40, 2).isEmpty());

    {
        SyncEngine engine(laptop.file(), settings());
        bool stopped = false;
        engine.setStepHook([&](SyncStep step) {
            if (step != at || stopped)
                return true;
            stopped = true;
            if (serverStops)
                m_server.stop();
            return goesOn;
        });
        QVERIFY(!engine.run());
        QVERIFY(stopped);
        QVERIFY(!engine.errorString().isEmpty());
        QVERIFY(engine.waiting() > 0);
    }
    QVERIFY(m_server.start());
    QVERIFY2(sync(laptop), qPrintable(m_lastError));
    QVERIFY2(sync(laptop), qPrintable(m_lastError));

    QCOMPARE(serverCount(QStringLiteral("SELECT count(*) FROM tessra.sessions")), 2);
    QCOMPARE(serverCount(QStringLiteral("SELECT count(*) FROM tessra.readings")), readings + 40);
    QCOMPARE(serverCount(QStringLiteral("SELECT count(*) FROM tessra.tests")), 7);
    QCOMPARE(serverCount(QStringLiteral("SELECT count(*) FROM tessra.test_details")), 1);
    QCOMPARE(serverCount(QStringLiteral("SELECT count(*) FROM tessra.equipment")), 2);
    QCOMPARE(serverCount(QStringLiteral("SELECT count(*) FROM tessra.equipment_history")), 0);
    // Its own uploads do not come back as sessions of another laptop.
    QCOMPARE(laptop.count(QStringLiteral("SELECT count(*) FROM sessions")), 2);
    QCOMPARE(laptop.count(QStringLiteral("SELECT count(*) FROM tests")), 7);
    SyncEngine engine(laptop.file(), settings());
    QCOMPARE(engine.waiting(), 0);
}

void TestServerSync::offlineEditLosingToNewerOneIsKept_data()
{
    QTest::addColumn<bool>("details");

    QTest::newRow("register item") << false;
    QTest::newRow("test details") << true;
}

// Both laptops hold the same version; the first to sync its edit wins, the
// other's edit is kept in history on both sides, nothing is dropped.
void TestServerSync::offlineEditLosingToNewerOneIsKept()
{
    QFETCH(bool, details);

    Laptop a(QStringLiteral("a")), b(QStringLiteral("b"));
    a.addItem(QStringLiteral("M-1"), QStringLiteral("as bought"));
    QVERIFY(!a.addSession(10, 1, QStringLiteral("M-1")).isEmpty());
    QVERIFY2(sync(a), qPrintable(m_lastError));
    QVERIFY2(sync(b), qPrintable(m_lastError));

    const auto edit = [details](Laptop &laptop, const QString &text) {
        if (!details)
            return laptop.editItem(QStringLiteral("M-1"), text);
        TestStore tests(laptop.database());
        const qint64 testId = tests.list().first().id;
        TestDetails changed = tests.details(testId);
        changed.notes = text;
        return tests.saveDetails(testId, changed);
    };
    QVERIFY(edit(a, QStringLiteral("rewound 2026")));
    QVERIFY(edit(b, QStringLiteral("bearing noise")));
    QVERIFY2(sync(a), qPrintable(m_lastError));
    QVERIFY2(sync(b), qPrintable(m_lastError));
    QVERIFY2(sync(a), qPrintable(m_lastError));

    const QString field = details ? QStringLiteral("notes") : QStringLiteral("description");
    const QString table = details ? QStringLiteral("test_details") : QStringLiteral("equipment");
    for (Laptop *laptop : {&a, &b}) {
        QSqlQuery query(laptop->database());
        QVERIFY(query.exec(QStringLiteral("SELECT %1, version, synced_version FROM %2").arg(field, table)));
        QVERIFY(query.next());
        QCOMPARE(query.value(0).toString(), QStringLiteral("rewound 2026"));
        QCOMPARE(query.value(1).toInt(), 2);
        QCOMPARE(query.value(2).toInt(), 2);
    }
    QSqlQuery kept(b.database());
    QVERIFY(kept.exec(QStringLiteral("SELECT %1, reason FROM %2_history").arg(field, table)));
    QVERIFY(kept.next());
    QCOMPARE(kept.value(0).toString(), QStringLiteral("bearing noise"));
    QCOMPARE(kept.value(1).toString(), QStringLiteral("conflict"));
    QCOMPARE(serverCount(QStringLiteral("SELECT count(*) FROM tessra.%1_history WHERE reason = 'conflict'"
                                        " AND %2 = 'bearing noise'")
                             .arg(table, field)),
             1);
    // The version the winning edit replaced is in the history too.
    QCOMPARE(serverCount(QStringLiteral("SELECT count(*) FROM tessra.%1_history WHERE reason = 'replaced'").arg(table)),
             1);
}

void TestServerSync::connectionFailuresAreTold_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("reachable");
    QTest::addColumn<QString>("passwordFile");
    QTest::addColumn<ServerConnection::Failure>("failure");

    const QString user = QStringLiteral("tech");
    const QString secret = QStringLiteral("tech-secret");
    QTest::newRow("right password") << user << secret << true << QString() << ServerConnection::Failure::None;
    QTest::newRow("wrong password") << user << QStringLiteral("guess") << true << QString()
                                    << ServerConnection::Failure::Authentication;
    QTest::newRow("unknown user") << QStringLiteral("intruder") << secret << true << QString()
                                  << ServerConnection::Failure::Authentication;
    QTest::newRow("no password anywhere") << user << QString() << true << QString()
                                          << ServerConnection::Failure::PasswordNeeded;
    QTest::newRow("password from libpq's file")
        << user << QString() << true << QStringLiteral("127.0.0.1:*:plant:tech:tech-secret\n")
        << ServerConnection::Failure::None;
    QTest::newRow("unreachable host") << user << secret << false << QString()
                                      << ServerConnection::Failure::Unreachable;
}

void TestServerSync::connectionFailuresAreTold()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(bool, reachable);
    QFETCH(QString, passwordFile);
    QFETCH(ServerConnection::Failure, failure);

    QTemporaryDir dir;
    const QByteArray previousFile = qgetenv("PGPASSFILE");
    if (!passwordFile.isEmpty()) {
        QFile file(dir.filePath(QStringLiteral("pgpass")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(passwordFile.toUtf8());
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        file.close();
        qputenv("PGPASSFILE", QFile::encodeName(file.fileName()));
    }
    Laptop laptop(QStringLiteral("a"));
    QVERIFY(!laptop.addSession(10, 1).isEmpty());
    SyncSettings with = settings();
    with.user = user;
    with.password = password;
    if (!reachable)
        with.port = PgServer::freePort();

    SyncEngine engine(laptop.file(), with);
    const bool done = engine.run();
    qputenv("PGPASSFILE", previousFile);
    QCOMPARE(engine.failure(), failure);
    QCOMPARE(done, failure == ServerConnection::Failure::None);
    if (!done) {
        QVERIFY(engine.errorString().contains(with.serverName()));
        QCOMPARE(engine.waiting(), 2);
    }
}

void TestServerSync::connectionTestSaysWhatFailed_data()
{
    using Kind = ServerProblem::Kind;
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("database");
    QTest::addColumn<int>("tablesAt"); // the server's revision; 0: schema without tables
    QTest::addColumn<Kind>("problem");
    QTest::addColumn<QString>("words");

    const int current = ServerSchema::currentVersion();
    const QString user = QStringLiteral("tech");
    const QString secret = QStringLiteral("tech-secret");
    const QString plant = QStringLiteral("plant");
    QTest::newRow("connected") << user << secret << plant << current << Kind::None << QString();
    QTest::newRow("wrong password") << user << QStringLiteral("guess") << plant << current << Kind::LoginRefused
                                    << "refused the login tech";
    QTest::newRow("wrong database") << user << secret << QStringLiteral("plnat") << current << Kind::DatabaseMissing
                                    << "no database \"plnat\"";
    QTest::newRow("not a technician") << QStringLiteral("outsider") << QStringLiteral("outsider-secret") << plant
                                      << current << Kind::NoRights << "technicians' group";
    QTest::newRow("tables missing") << user << secret << plant << 0 << Kind::SchemaMissing << "not prepared";
    QTest::newRow("tables of an older program") << user << secret << plant << 2 << Kind::SchemaOlder
                                                << "older Tessra";
}

// Test connection, as the options dialog runs it: on a thread of its own,
// its result told by a signal, in the user's words.
void TestServerSync::connectionTestSaysWhatFailed()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(QString, database);
    QFETCH(int, tablesAt);
    QFETCH(ServerProblem::Kind, problem);
    QFETCH(QString, words);

    Laptop laptop(QStringLiteral("a"));
    QVERIFY(!laptop.addSession(10, 1).isEmpty());
    QVERIFY2(sync(laptop), qPrintable(m_lastError));
    if (tablesAt == 0)
        QVERIFY(m_server.execute(QStringLiteral("plant"),
                                 {QStringLiteral("DROP SCHEMA tessra CASCADE"),
                                  QStringLiteral("CREATE SCHEMA tessra AUTHORIZATION tessra_owner")}));
    else
        QVERIFY(m_server.execute(QStringLiteral("plant"),
                                 {QStringLiteral("UPDATE tessra.schema_info SET value = '%1' WHERE name = 'version'")
                                      .arg(tablesAt)}));
    SyncSettings with = settings();
    with.user = user;
    with.password = password;
    with.database = database;

    ServerProbe probe;
    QSignalSpy finished(&probe, &ServerProbe::finished);
    QVERIFY(probe.start(with));
    QVERIFY(!probe.start(with));
    QVERIFY(finished.wait(60000));
    const auto result = finished.first().first().value<ServerProbe::Result>();
    QCOMPARE(result.problem, problem);
    QVERIFY(!probe.isRunning());
    QVERIFY2(result.message.contains(words), qPrintable(result.message + QLatin1Char('|') + result.detail));
    if (result.ok()) {
        QCOMPARE(result.readings, qint64(10));
        QCOMPARE(result.sessions, qint64(1));
    }
    if (tablesAt != 0)
        QCOMPARE(serverCount(QStringLiteral("SELECT value::int FROM tessra.schema_info WHERE name = 'version'")),
                 tablesAt);
}

// What the status bar says waits: ended sessions with their readings, and
// edits; a session still recording waits for its end, and a sync empties it.
void TestServerSync::backlogIsWhatWaits()
{
    Laptop laptop(QStringLiteral("a"));
    QVERIFY(!laptop.addSession(300, 2).isEmpty());
    QVERIFY(!laptop.addSession(15, 1).isEmpty());
    JournalSession recording;
    recording.uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    recording.source = QStringLiteral("window");
    recording.startedMs = 1765400000000LL;
    QVERIFY(SessionStore(laptop.database()).create(recording) > 0);
    SyncBacklog backlog = SyncJournal(laptop.database()).backlog();
    QVERIFY(backlog.known);
    QCOMPARE(backlog.sessions, 2);
    QCOMPARE(backlog.readings, qint64(315));
    QCOMPARE(backlog.changes, 0);

    QVERIFY2(sync(laptop), qPrintable(m_lastError));
    backlog = SyncJournal(laptop.database()).backlog();
    QVERIFY(backlog.known && backlog.isEmpty());

    laptop.addItem(QStringLiteral("P-101"), QStringLiteral("Feed pump"));
    backlog = SyncJournal(laptop.database()).backlog();
    QCOMPARE(backlog.sessions, 0);
    QCOMPARE(backlog.changes, 1);
}

void TestServerSync::newerServerSchema_data()
{
    QTest::addColumn<int>("oldestReader");
    QTest::addColumn<bool>("usable");

    QTest::newRow("newer, still readable") << 1 << true;
    QTest::newRow("newer, not for this program") << ServerSchema::currentVersion() + 1 << false;
}

// A server made by a newer program is left exactly as it was.
void TestServerSync::newerServerSchema()
{
    QFETCH(int, oldestReader);
    QFETCH(bool, usable);

    Laptop laptop(QStringLiteral("a"));
    QVERIFY(!laptop.addSession(10, 1).isEmpty());
    QVERIFY2(sync(laptop), qPrintable(m_lastError));
    const int newer = ServerSchema::currentVersion() + 1;
    QVERIFY(m_server.execute(QStringLiteral("plant"),
                             {QStringLiteral("UPDATE tessra.schema_info SET value = '%1' WHERE name = 'version'").arg(newer),
                              QStringLiteral("UPDATE tessra.schema_info SET value = '%1' WHERE name = 'oldest_reader'")
                                  .arg(oldestReader)}));
    QVERIFY(!laptop.addSession(10, 1).isEmpty());

    {
        ServerConnection server(settings());
        QCOMPARE(server.open(), usable);
        QCOMPARE(server.schemaOutcome(),
                 usable ? SchemaRunner::Outcome::NewerButReadable : SchemaRunner::Outcome::NewerRefused);
    }
    SyncEngine engine(laptop.file(), settings());
    QCOMPARE(engine.run(), usable);
    QCOMPARE(serverCount(QStringLiteral("SELECT value::int FROM tessra.schema_info WHERE name = 'version'")), newer);
    QCOMPARE(serverCount(QStringLiteral("SELECT count(*) FROM tessra.sessions")), usable ? 2 : 1);
    if (!usable) {
        QCOMPARE(engine.failure(), ServerConnection::Failure::Refused);
        QVERIFY(engine.errorString().contains(QString::number(newer)));
        QCOMPARE(engine.waiting(), 2);
    }
}

// Each sync asks only for what changed since the last; what came down once
// is not taken again, and what a laptop sent is not taken as another's.
void TestServerSync::serverChangesComeDownOnce()
{
    Laptop a(QStringLiteral("a")), b(QStringLiteral("b"));
    QVERIFY(!a.addSession(10, 1).isEmpty());
    QVERIFY2(sync(a), qPrintable(m_lastError));
    SyncEngine engine(b.file(), settings());
    QVERIFY(engine.run());
    QCOMPARE(engine.report().sessionsDown, 1);
    QCOMPARE(engine.report().testsDown, 1);
    QVERIFY(engine.run());
    QCOMPARE(engine.report().sessionsDown, 0);
    QCOMPARE(engine.report().testsDown, 0);
    QVERIFY(engine.lastSyncMs() > 0);
}

// An item's tests in time order, and the tests of a stretch of time, as
// the server's indexes serve them.
void TestServerSync::serverAnswersTrendsAndDays()
{
    Laptop a(QStringLiteral("a"));
    const EquipmentItem motor = a.addItem(QStringLiteral("M-101"), QStringLiteral("motor"));
    QVERIFY(!a.addSession(30, 3, QStringLiteral("M-101")).isEmpty());
    QVERIFY(!a.addSession(30, 3).isEmpty());
    QVERIFY(!a.addSession(30, 3, QStringLiteral("m-101")).isEmpty());
    QVERIFY2(sync(a), qPrintable(m_lastError));

    ServerConnection server(settings());
    QVERIFY(server.open());
    QCOMPARE(server.schemaOutcome(), SchemaRunner::Outcome::UpToDate);
    const ServerQueries queries(server.database());
    const QList<ServerTest> trend = queries.itemTrend(motor.uuid);
    QCOMPARE(trend.size(), 2);
    QVERIFY(trend.first().startedMs < trend.last().startedMs);
    // The trend reads its tests from their details alone: they must be the
    // tests as the server keeps them.
    QHash<QString, ServerTest> tests;
    for (const ServerTest &test : queries.testsBetween(0, std::numeric_limits<qint64>::max()))
        tests.insert(test.uuid, test);
    for (const ServerTest &listed : trend) {
        QVERIFY(tests.contains(listed.uuid));
        const ServerTest &test = tests.value(listed.uuid);
        QCOMPARE(listed.sessionUuid, test.sessionUuid);
        QCOMPARE(listed.startedMs, test.startedMs);
        QCOMPARE(listed.endedMs, test.endedMs);
        QCOMPARE(listed.mode, test.mode);
        QCOMPARE(listed.setVolts, test.setVolts);
    }
    QCOMPARE(queries.itemTrend(QUuid::createUuid().toString(QUuid::WithoutBraces)).size(), 0);
    const qint64 first = 1765360000000LL;
    QCOMPARE(queries.testsBetween(first, first + 3600000LL).size(), 3);
    QCOMPARE(queries.testsBetween(first + 3600000LL, first + 3 * 3600000LL).size(), 6);
    QCOMPARE(queries.testsBetween(first - 3600000LL, first).size(), 0);
}

void TestServerSync::tagClashNeverStopsTheSync_data()
{
    QTest::addColumn<QString>("tagA");
    QTest::addColumn<QString>("tagB");
    QTest::addColumn<QString>("renamedTo");

    QTest::newRow("renamed onto the tag another laptop took")
        << QStringLiteral("P-101") << QStringLiteral("P-102") << QStringLiteral("P-102");
    QTest::newRow("renamed onto it, a non-ASCII letter's case apart")
        << QStringLiteral("PUMPE-Ä0") << QStringLiteral("PUMPE-ä1") << QStringLiteral("PUMPE-Ä1");
}

// The item that had the tag on the server first keeps it; the rename is
// kept in history and told once; sessions go up and come down all along.
void TestServerSync::tagClashNeverStopsTheSync()
{
    QFETCH(QString, tagA);
    QFETCH(QString, tagB);
    QFETCH(QString, renamedTo);

    Laptop a(QStringLiteral("a")), b(QStringLiteral("b"));
    a.addItem(tagA, QStringLiteral("feed pump"));
    QVERIFY2(sync(a), qPrintable(m_lastError));
    b.addItem(tagB, QStringLiteral("spare pump"));
    QVERIFY(!b.addSession(20, 2, tagB).isEmpty());
    QVERIFY2(sync(b), qPrintable(m_lastError));

    std::optional<EquipmentItem> item = EquipmentStore(a.database()).findByTag(tagA);
    QVERIFY(item);
    item->tag = renamedTo;
    QVERIFY(EquipmentStore(a.database()).save(*item));
    QVERIFY(!a.addSession(10, 1).isEmpty());

    QVERIFY2(sync(a), qPrintable(m_lastError));
    QCOMPARE(m_lastNotices.size(), 1);
    QVERIFY2(m_lastNotices.first().contains(renamedTo), qPrintable(m_lastNotices.first()));
    QCOMPARE(EquipmentStore(a.database()).find(item->id)->tag, tagA);
    QVERIFY(EquipmentStore(a.database()).findByTag(tagB));
    QCOMPARE(serverCount(QStringLiteral("SELECT count(*) FROM tessra.sessions")), 2);
    QCOMPARE(a.count(QStringLiteral("SELECT count(*) FROM sessions")), 2);
    QCOMPARE(a.count(QStringLiteral("SELECT count(*) FROM equipment_history WHERE reason = 'conflict'")), 1);
    QCOMPARE(serverCount(QStringLiteral("SELECT count(*) FROM tessra.equipment_history WHERE reason = 'conflict'"
                                        " AND kept_by = 'tech'")),
             1);
    QVERIFY2(sync(a), qPrintable(m_lastError));
    QVERIFY2(m_lastNotices.isEmpty(), qPrintable(m_lastNotices.join(QLatin1Char('\n'))));
    QVERIFY2(sync(b), qPrintable(m_lastError));
    QCOMPARE(a.contents(), b.contents());
    QCOMPARE(SyncEngine(a.file(), settings()).waiting(), 0);
}

// An edit of the register the server refuses stays waiting and says so;
// sessions still go up and what others sent still comes down.
void TestServerSync::refusedRegisterEditHoldsBackNothingElse()
{
    Laptop a(QStringLiteral("a")), b(QStringLiteral("b"));
    QVERIFY(!b.addSession(10, 1).isEmpty());
    QVERIFY2(sync(b), qPrintable(m_lastError));
    QVERIFY(m_server.execute(QStringLiteral("plant"),
                             {QStringLiteral("ALTER TABLE tessra.equipment ADD CONSTRAINT no_scrap"
                                             " CHECK (description <> 'scrap')")}));
    a.addItem(QStringLiteral("M-9"), QStringLiteral("scrap"));
    a.addItem(QStringLiteral("M-10"), QStringLiteral("fan"));
    QVERIFY(!a.addSession(10, 1, QStringLiteral("M-10")).isEmpty());

    QVERIFY(!sync(a));
    QVERIFY2(m_lastError.contains(QStringLiteral("no_scrap")), qPrintable(m_lastError));
    QCOMPARE(serverCount(QStringLiteral("SELECT count(*) FROM tessra.sessions")), 2);
    QCOMPARE(serverCount(QStringLiteral("SELECT count(*) FROM tessra.equipment")), 1);
    QCOMPARE(serverCount(QStringLiteral("SELECT count(*) FROM tessra.test_details")), 1);
    QCOMPARE(a.count(QStringLiteral("SELECT count(*) FROM sessions WHERE from_server = 1")), 1);
    QCOMPARE(SyncEngine(a.file(), settings()).waiting(), 1);
}

// Rows the server should never have held: a reading twice, a session
// without an end. Each is left out and told once; the rest comes down.
void TestServerSync::badServerRowsStopNobody()
{
    Laptop a(QStringLiteral("a")), b(QStringLiteral("b"));
    const QString twice = a.addSession(30, 3);
    const QString endless = a.addSession(30, 3);
    const QString sound = a.addSession(30, 3);
    QVERIFY(!sound.isEmpty());
    QVERIFY2(sync(a), qPrintable(m_lastError));
    QVERIFY(m_server.execute(
        QStringLiteral("plant"),
        {QStringLiteral("ALTER TABLE tessra.readings DROP CONSTRAINT readings_pkey CASCADE"),
         QStringLiteral("INSERT INTO tessra.readings SELECT * FROM tessra.readings WHERE session_uuid = '%1' AND seq = 3")
             .arg(twice),
         QStringLiteral("ALTER TABLE tessra.sessions ALTER COLUMN ended_ms DROP NOT NULL"),
         QStringLiteral("UPDATE tessra.sessions SET ended_ms = NULL WHERE uuid = '%1'").arg(endless)}));

    QVERIFY2(sync(b), qPrintable(m_lastError));
    QCOMPARE(m_lastNotices.size(), 2);
    QVERIFY(m_lastNotices.filter(twice).size() == 1 && m_lastNotices.filter(endless).size() == 1);
    QCOMPARE(b.count(QStringLiteral("SELECT count(*) FROM sessions")), 1);
    QCOMPARE(b.count(QStringLiteral("SELECT count(*) FROM sessions WHERE uuid = '%1'").arg(sound)), 1);
    QCOMPARE(b.count(QStringLiteral("SELECT count(*) FROM readings")), 30);
    QCOMPARE(b.count(QStringLiteral("SELECT count(*) FROM tests")), 3);
    QCOMPARE(b.count(QStringLiteral("SELECT count(*) FROM sessions WHERE ended_ms IS NULL")), 0);
    QSqlQuery check(b.database());
    QVERIFY(check.exec(QStringLiteral("PRAGMA integrity_check")) && check.next());
    QCOMPARE(check.value(0).toString(), QStringLiteral("ok"));
    QVERIFY(check.exec(QStringLiteral("PRAGMA foreign_key_check")));
    QVERIFY(!check.next());

    QVERIFY2(sync(b), qPrintable(m_lastError));
    QVERIFY(m_lastNotices.isEmpty());
}

// The window's writer goes on while a colleague's long session comes down:
// no write of its fails or waits to be tried again.
void TestServerSync::downloadLeavesTheWritersRoom()
{
#if defined(__SANITIZE_ADDRESS__)
    // The property is one of durations: what the sync holds the journal for
    // against how long the writer waits. Instrumented code runs several
    // times slower and proves nothing about them either way.
    QSKIP("The journal's lock times are measured by the uninstrumented build.");
#endif
    Laptop a(QStringLiteral("a")), b(QStringLiteral("b"));
    const int readings = 60000;
    QVERIFY(!a.addSession(readings, 2).isEmpty());
    QVERIFY2(sync(a), qPrintable(m_lastError));

    std::atomic<bool> stop{false};
    std::atomic<int> written{0};
    std::atomic<int> failures{0};
    QScopedPointer<QThread> writing(QThread::create([&] {
        JournalWriter writer(b.file(), QStringLiteral("window"));
        if (!writer.open()) {
            ++failures;
            return;
        }
        QObject::connect(&writer, &JournalWriter::failed, [&failures](const QString &) { ++failures; });
        for (int i = 0; !stop || i < 20; ++i) {
            JournalReading reading;
            reading.kind = JournalReading::Live;
            reading.timeMs = 1766000000000LL + i;
            reading.frame = QByteArray::number(i).rightJustified(24, 'w');
            writer.write(reading);
            if (writer.unwritten() > 0)
                ++failures;
            ++written;
            QThread::msleep(1);
        }
        writer.endSession();
    }));
    writing->start();
    auto finish = qScopeGuard([&] {
        stop = true;
        writing->wait();
    });
    QTRY_VERIFY(written > 10);
    QVERIFY2(sync(b), qPrintable(m_lastError));
    finish.dismiss();
    stop = true;
    QVERIFY(writing->wait(60000));

    QCOMPARE(failures.load(), 0);
    QCOMPARE(b.count(QStringLiteral("SELECT count(*) FROM readings JOIN sessions ON sessions.id = session_id"
                                    " WHERE from_server = 0")),
             written.load());
    QCOMPARE(b.count(QStringLiteral("SELECT count(*) FROM readings JOIN sessions ON sessions.id = session_id"
                                    " WHERE from_server = 1")),
             readings);
}

// A sync stopped between two batches of a session's readings leaves what
// came; the next one brings the rest, and the session is whole.
void TestServerSync::downloadStoppedMidSessionGoesOnWhereItStopped()
{
    Laptop a(QStringLiteral("a")), b(QStringLiteral("b"));
    QVERIFY(!a.addSession(ServerDownload::readingsPerBatch * 2 + 123, 4, QStringLiteral("M-1")).isEmpty());
    a.addItem(QStringLiteral("M-1"), QStringLiteral("motor"));
    QVERIFY2(sync(a), qPrintable(m_lastError));
    {
        SyncEngine engine(b.file(), settings());
        engine.setStepHook([](SyncStep step) { return step != SyncStep::Received; });
        QVERIFY(!engine.run());
        QVERIFY(engine.wasStopped());
    }
    QCOMPARE(b.count(QStringLiteral("SELECT count(*) FROM readings")), ServerDownload::readingsPerBatch);
    QVERIFY2(sync(b), qPrintable(m_lastError));
    QCOMPARE(a.contents(), b.contents());
}

// With the server stopped mid-sync, the sync fails once the server has
// been silent a while, and the next one finds everything as it should be.
void TestServerSync::silentServerFailsInBoundedTime()
{
    Laptop laptop(QStringLiteral("a"));
    const int readings = SessionUpload::batchSize * 2 + 10;
    QVERIFY(!laptop.addSession(readings, 2).isEmpty());
    SyncSettings quick = settings();
    quick.answerSeconds = 2;
    {
        SyncEngine engine(laptop.file(), quick);
        bool paused = false;
        engine.setStepHook([&](SyncStep step) {
            if (step == SyncStep::ReadingsSent && !paused)
                paused = m_server.pause();
            return true;
        });
        const bool done = engine.run();
        QVERIFY(m_server.resume());
        QVERIFY(paused);
        QVERIFY(!done);
        QCOMPARE(engine.failure(), ServerConnection::Failure::Unreachable);
        QVERIFY2(engine.errorString().contains(quick.serverName()), qPrintable(engine.errorString()));
    }
    QVERIFY2(sync(laptop, quick), qPrintable(m_lastError));
    QCOMPARE(serverCount(QStringLiteral("SELECT count(*) FROM tessra.readings")), readings);
}

// The window's Close stops a sync that waits on a server gone silent at
// once, however long the sync would have waited.
void TestServerSync::closingNeverWaitsOnTheServer()
{
    const TempWorkDir dir;
    Laptop laptop(QStringLiteral("a"));
    laptop.addItem(QStringLiteral("M-1"), QStringLiteral("motor"));
    const QString locker = QStringLiteral("locker");
    {
        QSqlDatabase connection = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), locker);
        connection.setHostName(m_server.host());
        connection.setPort(m_server.port());
        connection.setDatabaseName(QStringLiteral("plant"));
        connection.setUserName(PgServer::adminUser());
        connection.setPassword(PgServer::adminPassword());
        QVERIFY(connection.open() && connection.transaction());
        // Whatever fails below, the server runs on and the lock goes.
        auto release = qScopeGuard([&] {
            m_server.resume();
            connection.rollback();
            connection.close();
        });
        QVERIFY(QSqlQuery(connection).exec(QStringLiteral("LOCK TABLE tessra.equipment IN ACCESS EXCLUSIVE MODE")));

        auto scheduler = std::make_unique<SyncScheduler>(laptop.file());
        SyncSettings patient = settings();
        patient.answerSeconds = 0;
        scheduler->applySettings(patient);
        scheduler->setPassword(patient.password);
        QTRY_COMPARE_WITH_TIMEOUT(serverCount(QStringLiteral("SELECT count(*) FROM pg_stat_activity"
                                                             " WHERE usename = 'tech' AND wait_event_type = 'Lock'")),
                                  1, 30000);
        QVERIFY(m_server.pause());
        scheduler.reset();
        QVERIFY(m_server.resume());
    }
    QSqlDatabase::removeDatabase(locker);
    QVERIFY2(sync(laptop), qPrintable(m_lastError));
    QCOMPARE(serverCount(QStringLiteral("SELECT count(*) FROM tessra.equipment")), 1);
}

// A technician's login uses the tables as the owner made them: it makes
// none and upgrades none, and says who may.
void TestServerSync::onlyTheOwnerMakesTheTables()
{
    QVERIFY(m_server.execute(QStringLiteral("plant"), {QStringLiteral("DROP SCHEMA tessra CASCADE"),
                                                        QStringLiteral("CREATE SCHEMA tessra AUTHORIZATION tessra_owner")}));
    Laptop laptop(QStringLiteral("a"));
    QVERIFY(!laptop.addSession(10, 1).isEmpty());
    SyncEngine engine(laptop.file(), settings());
    QVERIFY(!engine.run());
    QCOMPARE(engine.failure(), ServerConnection::Failure::Refused);
    QVERIFY2(engine.errorString().contains(QStringLiteral("owner")), qPrintable(engine.errorString()));
    QCOMPARE(serverCount(QStringLiteral("SELECT count(*) FROM pg_tables WHERE schemaname = 'tessra'")), 0);

    {
        ServerConnection owner(ownerSettings());
        QVERIFY2(owner.open(), qPrintable(owner.errorString()));
        QCOMPARE(owner.schemaOutcome(), SchemaRunner::Outcome::Upgraded);
    }
    QVERIFY(m_server.execute(QStringLiteral("plant"),
                             {QStringLiteral("UPDATE tessra.schema_info SET value = '2' WHERE name = 'version'")}));
    QVERIFY(!engine.run());
    QVERIFY2(engine.errorString().contains(QString::number(ServerSchema::currentVersion())),
             qPrintable(engine.errorString()));
    QCOMPARE(serverCount(QStringLiteral("SELECT value::int FROM tessra.schema_info WHERE name = 'version'")), 2);
    QVERIFY(m_server.execute(QStringLiteral("plant"),
                             {QStringLiteral("UPDATE tessra.schema_info SET value = '%1' WHERE name = 'version'")
                                  .arg(ServerSchema::currentVersion())}));
    QVERIFY2(engine.run(), qPrintable(engine.errorString()));
}

void TestServerSync::technicianCannotRewriteTheRecord_data()
{
    QTest::addColumn<QString>("statement");

    const QStringList refused = {
        QStringLiteral("UPDATE tessra.sessions SET clean_end = NOT clean_end"),
        QStringLiteral("DELETE FROM tessra.sessions"),
        QStringLiteral("UPDATE tessra.readings SET frame = '\\x00'"),
        QStringLiteral("DELETE FROM tessra.readings"),
        QStringLiteral("TRUNCATE tessra.readings"),
        QStringLiteral("UPDATE tessra.tests SET status = 2"),
        QStringLiteral("DELETE FROM tessra.tests"),
        QStringLiteral("DELETE FROM tessra.test_details"),
        QStringLiteral("UPDATE tessra.test_details SET notes = 'rewritten'"),
        QStringLiteral("UPDATE tessra.equipment SET description = 'rewritten'"),
        QStringLiteral("UPDATE tessra.equipment SET version = version + 2, description = 'rewritten'"),
        QStringLiteral("UPDATE tessra.equipment SET version = version + 1, uuid = gen_random_uuid()"),
        QStringLiteral("DELETE FROM tessra.equipment"),
        QStringLiteral("UPDATE tessra.equipment_history SET description = 'rewritten'"),
        QStringLiteral("DELETE FROM tessra.equipment_history"),
        QStringLiteral("DELETE FROM tessra.test_details_history"),
        QStringLiteral("INSERT INTO tessra.equipment_history (uuid, tag, version, updated_ms, kept_ms, reason)"
                       " VALUES (gen_random_uuid(), 'X-1', 1, 0, 0, 'replaced')"),
        QStringLiteral("DELETE FROM tessra.change_log"),
        QStringLiteral("UPDATE tessra.change_log SET changed_by = 'nobody'"),
        QStringLiteral("INSERT INTO tessra.change_log (table_name, row_key, action) VALUES ('sessions', 'x', 'insert')"),
        QStringLiteral("UPDATE tessra.schema_info SET value = '99' WHERE name = 'version'"),
        QStringLiteral("ALTER TABLE tessra.sessions ADD COLUMN forged text"),
        QStringLiteral("ALTER TABLE tessra.equipment DISABLE TRIGGER ALL"),
        QStringLiteral("DROP TABLE tessra.readings"),
        QStringLiteral("CREATE TABLE tessra.shadow (i int)"),
        QStringLiteral("CREATE TABLE public.shadow (i int)"),
        QStringLiteral("CREATE TRIGGER falsify BEFORE INSERT ON tessra.readings FOR EACH ROW"
                       " EXECUTE FUNCTION tessra.stamp_row()"),
        QStringLiteral("CREATE FUNCTION tessra.forged() RETURNS int LANGUAGE sql AS 'SELECT 1'"),
        QStringLiteral("CREATE OR REPLACE FUNCTION tessra.log_row() RETURNS trigger LANGUAGE plpgsql"
                       " AS 'BEGIN RETURN NULL; END'"),
        QStringLiteral("SET ROLE tessra_owner"),
        QStringLiteral("UPDATE tessra.blobs SET media_type = 'image/png'"),
        QStringLiteral("DELETE FROM tessra.blobs"),
        QStringLiteral("DELETE FROM tessra.attachments"),
        QStringLiteral("UPDATE tessra.attachments SET caption = 'rewritten'"),
        QStringLiteral("DELETE FROM tessra.attachments_history"),
    };
    for (const QString &statement : refused)
        QTest::newRow(qPrintable(statement)) << statement;
}

// Whatever a technician's login tries at psql, the record stays as it was.
void TestServerSync::technicianCannotRewriteTheRecord()
{
    QFETCH(QString, statement);

    Laptop a(QStringLiteral("a"));
    const EquipmentItem motor = a.addItem(QStringLiteral("M-1"), QStringLiteral("motor"));
    QVERIFY(!a.addSession(20, 2, QStringLiteral("M-1")).isEmpty());
    QVERIFY(AttachmentStore(a.database()).add(Attachment::Owner::Item, motor.uuid, QStringLiteral("plate.png"),
                                              PictureBytes::picture(16, 16, "PNG")));
    QVERIFY2(sync(a), qPrintable(m_lastError));
    QVERIFY(a.editItem(QStringLiteral("M-1"), QStringLiteral("rewound")));
    QVERIFY2(sync(a), qPrintable(m_lastError));
    const QString before = serverDigest();

    QString error;
    QVERIFY2(!runAs(m_server, QStringLiteral("tech"), QStringLiteral("tech-secret"), statement, &error),
             "the server took it");
    QVERIFY(!error.isEmpty());
    QCOMPARE(serverDigest(), before);
}

// What a technician's login adds or changes, through the program or by
// hand, the server records under that login; a laptop keeps the version
// of its own that a colleague's replaced.
void TestServerSync::everyChangeNamesItsAuthor()
{
    Laptop a(QStringLiteral("a")), b(QStringLiteral("b"));
    const EquipmentItem motor = a.addItem(QStringLiteral("M-1"), QStringLiteral("as bought"));
    const QString session = a.addSession(20, 2, QStringLiteral("M-1"));
    QVERIFY2(sync(a), qPrintable(m_lastError));
    QVERIFY2(sync(b, technician2Settings()), qPrintable(m_lastError));
    QVERIFY(b.editItem(QStringLiteral("M-1"), QStringLiteral("rewound")));
    QVERIFY2(sync(b, technician2Settings()), qPrintable(m_lastError));
    QVERIFY2(sync(a), qPrintable(m_lastError));

    QCOMPARE(serverText(QStringLiteral("SELECT uploaded_by FROM tessra.sessions")), QStringLiteral("tech"));
    QCOMPARE(serverText(QStringLiteral("SELECT updated_by FROM tessra.equipment")), QStringLiteral("tech2"));
    QCOMPARE(serverText(QStringLiteral("SELECT kept_by || ' ' || updated_by || ' ' || description"
                                       " FROM tessra.equipment_history WHERE reason = 'replaced'")),
             QStringLiteral("tech2 tech as bought"));
    QCOMPARE(serverText(QStringLiteral("SELECT changed_by || ' ' || row_count FROM tessra.change_log"
                                       " WHERE table_name = 'readings' AND row_key = '%1'")
                            .arg(session)),
             QStringLiteral("tech 20"));
    QCOMPARE(serverCount(QStringLiteral("SELECT count(*) FROM tessra.change_log WHERE table_name = 'equipment'"
                                        " AND action = 'update' AND changed_by = 'tech2' AND row_key = '%1'")
                             .arg(motor.uuid)),
             1);
    QSqlQuery kept(a.database());
    QVERIFY(kept.exec(QStringLiteral("SELECT description, version FROM equipment_history WHERE reason = 'replaced'")));
    QVERIFY(kept.next());
    QCOMPARE(kept.value(0).toString(), QStringLiteral("as bought"));
    QCOMPARE(kept.value(1).toInt(), 1);

    // By hand, with a name of its own choosing: the server's name stands.
    QString error;
    QVERIFY2(runAs(m_server, QStringLiteral("tech"), QStringLiteral("tech-secret"),
                   QStringLiteral("INSERT INTO tessra.sessions (uuid, source, started_ms, ended_ms, clean_end,"
                                  " uploaded_by) VALUES ('6d1e4c7a-1f0b-4a53-9b1e-2c3d4e5f6a7b', 'window', 1, 2, true,"
                                  " 'somebody')"),
                   &error),
             qPrintable(error));
    QCOMPARE(serverText(QStringLiteral("SELECT uploaded_by FROM tessra.sessions"
                                       " WHERE uuid = '6d1e4c7a-1f0b-4a53-9b1e-2c3d4e5f6a7b'")),
             QStringLiteral("tech"));
    QVERIFY2(runAs(m_server, QStringLiteral("tech"), QStringLiteral("tech-secret"),
                   QStringLiteral("UPDATE tessra.equipment SET description = 'by hand', version = version + 1,"
                                  " updated_by = 'somebody'"),
                   &error),
             qPrintable(error));
    QCOMPARE(serverText(QStringLiteral("SELECT updated_by FROM tessra.equipment")), QStringLiteral("tech"));
    QCOMPARE(serverText(QStringLiteral("SELECT kept_by || ' ' || description FROM tessra.equipment_history"
                                       " WHERE reason = 'replaced' ORDER BY id DESC LIMIT 1")),
             QStringLiteral("tech rewound"));
    QCOMPARE(serverCount(QStringLiteral("SELECT count(*) FROM tessra.change_log WHERE changed_by = 'tech'"
                                        " AND row_key = '6d1e4c7a-1f0b-4a53-9b1e-2c3d4e5f6a7b'")),
             1);
}

// A server as an earlier Tessra left it, one shared login owning the
// schema at its first revision, with tags that the server's lower() told
// apart: the upgrade script and the owner's first connection keep every
// row, give the later of the two tags a number, and leave the shared login
// out; a technician's laptop then gets all of it.
void TestServerSync::olderServerIsBroughtUpToDateInPlace()
{
    QVERIFY2(m_server.execute(QStringLiteral("plant"),
                              {QStringLiteral("CREATE ROLE tessra LOGIN PASSWORD 'old-secret'"),
                               QStringLiteral("GRANT CONNECT ON DATABASE plant TO tessra"),
                               QStringLiteral("DROP SCHEMA tessra CASCADE"),
                               QStringLiteral("CREATE SCHEMA tessra AUTHORIZATION tessra")}),
             qPrintable(m_server.errorString()));
    const QString session = QStringLiteral("3f1e2d4c-5b6a-4798-8a7b-6c5d4e3f2a1b");
    const QString test = QStringLiteral("4a2b3c4d-5e6f-4a7b-8c9d-0e1f2a3b4c5d");
    const QString first = QStringLiteral("5b3c4d5e-6f7a-4b8c-9d0e-1f2a3b4c5d6e");
    const QString later = QStringLiteral("6c4d5e6f-7a8b-4c9d-8e1f-2a3b4c5d6e7f");
    {
        const QString name = QStringLiteral("old-login");
        {
            QSqlDatabase old = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
            old.setHostName(m_server.host());
            old.setPort(m_server.port());
            old.setDatabaseName(QStringLiteral("plant"));
            old.setUserName(QStringLiteral("tessra"));
            old.setPassword(QStringLiteral("old-secret"));
            QVERIFY2(old.open(), qPrintable(old.lastError().text()));
            QSqlQuery query(old);
            QVERIFY(query.exec(QStringLiteral("SET search_path TO tessra")));
            const std::vector<ServerSchema::Revision> firstOnly(ServerSchema::revisions().begin(),
                                                                ServerSchema::revisions().begin() + 1);
            QCOMPARE(SchemaRunner(old, QStringLiteral("tessra.schema_info"), firstOnly, [] { return true; })
                         .upgrade()
                         .outcome,
                     SchemaRunner::Outcome::Upgraded);
            for (const QString &statement : {
                     QStringLiteral("INSERT INTO sessions (uuid, source, started_ms, ended_ms, clean_end)"
                                    " VALUES ('%1', 'window', 1765360000000, 1765360060000, true)")
                         .arg(session),
                     QStringLiteral("INSERT INTO readings VALUES ('%1', 0, 0, 6, 1765360001000,"
                                    " '\\xABCD000B020600E6000000000000EE'), ('%1', 1, 0, 6, 1765360001300,"
                                    " '\\xABCD000B020600E6000000000000EE')")
                         .arg(session),
                     QStringLiteral("INSERT INTO tests (uuid, session_uuid, first_seq, last_seq, mode, origin, status,"
                                    " started_ms, ended_ms) VALUES ('%1', '%2', 0, 1, 6, 0, 1, 1765360001000,"
                                    " 1765360001300)")
                         .arg(test, session),
                     QStringLiteral("INSERT INTO equipment (uuid, tag, description, version, updated_ms)"
                                    " VALUES ('%1', 'PUMPE-Ä1', 'feed pump', 2, 1765350000000)")
                         .arg(first),
                     QStringLiteral("INSERT INTO equipment (uuid, tag, description, version, updated_ms)"
                                    " VALUES ('%1', 'PUMPE-ä1', 'spare pump', 1, 1765350000001)")
                         .arg(later),
                     QStringLiteral("INSERT INTO equipment_history (uuid, tag, description, version, updated_ms,"
                                    " kept_ms, reason) VALUES ('%1', 'PUMPE-Ä1', 'pump', 1, 1765340000000,"
                                    " 1765350000000, 'replaced')")
                         .arg(first),
                     QStringLiteral("INSERT INTO test_details (test_uuid, started_ms, session_uuid, ended_ms, mode,"
                                    " equipment, equipment_uuid, operator, version, updated_ms) VALUES ('%1',"
                                    " 1765360001000, '%2', 1765360001300, 6, 'PUMPE-Ä1', '%3', 'Li', 1,"
                                    " 1765360002000)")
                         .arg(test, session, first)})
                QVERIFY2(query.exec(statement), qPrintable(query.lastError().text()));
        }
        QSqlDatabase::removeDatabase(name);
    }
    const QString before = serverText(QStringLiteral(
        "SELECT string_agg(t::text, ',' ORDER BY t::text) FROM (SELECT uuid::text, started_ms, ended_ms, uploaded_by"
        " FROM tessra.sessions UNION ALL SELECT session_uuid::text, seq, time_ms, encode(frame, 'hex')"
        " FROM tessra.readings UNION ALL SELECT uuid::text, first_seq, last_seq, status::text FROM tessra.tests"
        " UNION ALL SELECT test_uuid::text, version, updated_ms, operator FROM tessra.test_details) t"));

    const QString dist = QStringLiteral(TESSRA_TEST_DATA "/../../dist/");
    QVERIFY2(m_server.psql({QStringLiteral("-v"), QStringLiteral("technician=tech3"), QStringLiteral("-v"),
                            QStringLiteral("database=plant"), QStringLiteral("-v"),
                            QStringLiteral("technician_password=tech3-secret"), QStringLiteral("-f"),
                            dist + QStringLiteral("team-server-upgrade.sql")}),
             qPrintable(m_server.errorString()));
    QString error;
    QVERIFY(!runAs(m_server, QStringLiteral("tessra"), QStringLiteral("old-secret"), QStringLiteral("SELECT 1"),
                   &error));
    {
        ServerConnection owner(ownerSettings());
        QVERIFY2(owner.open(), qPrintable(owner.errorString()));
        QCOMPARE(owner.schemaOutcome(), SchemaRunner::Outcome::Upgraded);
    }
    QCOMPARE(serverText(QStringLiteral(
                 "SELECT string_agg(t::text, ',' ORDER BY t::text) FROM (SELECT uuid::text, started_ms, ended_ms,"
                 " uploaded_by FROM tessra.sessions UNION ALL SELECT session_uuid::text, seq, time_ms,"
                 " encode(frame, 'hex') FROM tessra.readings UNION ALL SELECT uuid::text, first_seq, last_seq,"
                 " status::text FROM tessra.tests UNION ALL SELECT test_uuid::text, version, updated_ms, operator"
                 " FROM tessra.test_details) t")),
             before);
    QCOMPARE(serverText(QStringLiteral("SELECT tag || ' ' || version || ' ' || updated_by FROM tessra.equipment"
                                       " WHERE uuid = '%1'")
                            .arg(first)),
             QStringLiteral("PUMPE-Ä1 2 tessra"));
    QCOMPARE(serverText(QStringLiteral("SELECT tag || ' ' || version FROM tessra.equipment WHERE uuid = '%1'")
                            .arg(later)),
             QStringLiteral("PUMPE-ä1 (2) 2"));
    QCOMPARE(serverCount(QStringLiteral("SELECT count(*) FROM tessra.equipment_history WHERE uuid = '%1'"
                                        " AND tag = 'PUMPE-ä1' AND reason = 'tag clash'")
                             .arg(later)),
             1);
    QCOMPARE(serverCount(QStringLiteral("SELECT count(*) FROM tessra.equipment_history WHERE uuid = '%1'")
                             .arg(first)),
             1);

    Laptop laptop(QStringLiteral("a"));
    SyncSettings tech3 = settings();
    tech3.user = QStringLiteral("tech3");
    tech3.password = QStringLiteral("tech3-secret");
    QVERIFY2(sync(laptop, tech3), qPrintable(m_lastError));
    QCOMPARE(laptop.count(QStringLiteral("SELECT count(*) FROM readings")), 2);
    QCOMPARE(laptop.count(QStringLiteral("SELECT count(*) FROM equipment")), 2);
    QVERIFY(EquipmentStore(laptop.database()).findByTag(QStringLiteral("pumpe-ä1 (2)")));
    QCOMPARE(laptop.count(QStringLiteral("SELECT count(*) FROM test_details")), 1);
}

namespace {
// The details of the laptop's first test, changed by `change` and saved
// as the Tests view saves them.
bool editFirstDetails(Laptop &laptop, const std::function<void(TestDetails &)> &change)
{
    TestStore tests(laptop.database());
    const QList<InsulationTest> kept = tests.list();
    if (kept.isEmpty())
        return false;
    const qint64 id = kept.last().id;
    TestDetails details = tests.details(id);
    change(details);
    return tests.saveDetails(id, details);
}

TestDetails firstDetails(const Laptop &laptop)
{
    TestStore tests(laptop.database());
    const QList<InsulationTest> kept = tests.list();
    return kept.isEmpty() ? TestDetails() : tests.details(kept.last().id);
}
} // namespace

// Where and when a test was made, how it is corrected, and the item's
// medium and maker's limits go to the server and down to a colleague like
// any other detail; an edit of them keeps the version it replaced in the
// history on the server and on the laptop that receives it.
void TestServerSync::newDetailsTravelAndKeepTheirHistory()
{
    Laptop a(QStringLiteral("a")), b(QStringLiteral("b"));
    EquipmentItem transformer;
    transformer.tag = QStringLiteral("T-7");
    transformer.kind = TestDetails::EquipmentKind::Transformer;
    transformer.medium = TestDetails::InsulationMedium::OilImmersed;
    transformer.makerMinimumMegohms = 1500;
    transformer.makerMinimumCelsius = 20;
    QVERIFY(EquipmentStore(a.database()).save(transformer));
    QVERIFY(!a.addSession(10, 1, QStringLiteral("T-7")).isEmpty());
    QVERIFY(editFirstDetails(a, [&transformer](TestDetails &details) {
        transformer.applyTo(details);
        details.testPoint = QStringLiteral("HV-E");
        details.testedMs = 1765000000000;
        details.correction = TestDetails::Correction::Halving;
        details.halvingCelsius = 12;
    }));
    QVERIFY2(sync(a), qPrintable(m_lastError));
    QVERIFY2(sync(b, technician2Settings()), qPrintable(m_lastError));

    const std::optional<EquipmentItem> item = EquipmentStore(b.database()).findByTag(QStringLiteral("T-7"));
    QVERIFY(item);
    QCOMPARE(item->medium, TestDetails::InsulationMedium::OilImmersed);
    QCOMPARE(item->makerMinimumMegohms, 1500.0);
    QCOMPARE(item->makerMinimumCelsius, 20.0);
    QVERIFY(std::isnan(item->makerMinimumPi));
    TestDetails down = firstDetails(b);
    QCOMPARE(down.testPoint, QStringLiteral("HV-E"));
    QCOMPARE(down.testedMs, Q_INT64_C(1765000000000));
    QCOMPARE(down.correction, TestDetails::Correction::Halving);
    QCOMPARE(down.halvingCelsius, 12.0);
    QCOMPARE(down.medium, TestDetails::InsulationMedium::OilImmersed);
    QCOMPARE(down.makerMinimumMegohms, 1500.0);

    QVERIFY(editFirstDetails(b, [](TestDetails &details) {
        details.testPoint = QStringLiteral("LV-E");
        details.correction = TestDetails::Correction::Standard;
        details.makerMinimumPi = 1.5;
    }));
    EquipmentItem edited = *item;
    edited.medium = TestDetails::InsulationMedium::Solid;
    edited.makerMinimumPi = 2;
    QVERIFY(EquipmentStore(b.database()).save(edited));
    QVERIFY2(sync(b, technician2Settings()), qPrintable(m_lastError));
    QVERIFY2(sync(a), qPrintable(m_lastError));

    down = firstDetails(a);
    QCOMPARE(down.testPoint, QStringLiteral("LV-E"));
    QCOMPARE(down.correction, TestDetails::Correction::Standard);
    QCOMPARE(down.makerMinimumPi, 1.5);
    QCOMPARE(down.testedMs, Q_INT64_C(1765000000000));
    const EquipmentItem back = *EquipmentStore(a.database()).findByTag(QStringLiteral("t-7"));
    QCOMPARE(back.medium, TestDetails::InsulationMedium::Solid);
    QCOMPARE(back.makerMinimumPi, 2.0);
    QCOMPARE(back.makerMinimumMegohms, 1500.0);

    QCOMPARE(serverText(QStringLiteral("SELECT test_point || ' ' || correction || ' ' || tested_ms || ' '"
                                       " || medium || ' ' || maker_minimum_megohms || ' ' || kept_by"
                                       " FROM tessra.test_details_history WHERE reason = 'replaced'")),
             QStringLiteral("HV-E 1 1765000000000 2 1500 tech2"));
    QCOMPARE(serverText(QStringLiteral("SELECT medium || ' ' || maker_minimum_megohms || ' ' || maker_minimum_celsius"
                                       " || ' ' || coalesce(maker_minimum_pi::text, 'none')"
                                       " FROM tessra.equipment_history WHERE reason = 'replaced'")),
             QStringLiteral("2 1500 20 none"));
    QSqlQuery kept(a.database());
    QVERIFY(kept.exec(QStringLiteral("SELECT test_point, correction, medium FROM test_details_history"
                                     " WHERE reason = 'replaced'")));
    QVERIFY(kept.next());
    QCOMPARE(kept.value(0).toString(), QStringLiteral("HV-E"));
    QCOMPARE(kept.value(1).toInt(), 1);
    QCOMPARE(kept.value(2).toInt(), 2);
}

// A server at revision 3 with details and their history: the owner's
// connection adds the new columns keeping every row and every version as
// it was, details given a halving interval of their own keep the formula
// without becoming new versions, and the versions edits replace from then
// on keep the new columns too.
void TestServerSync::serverOfRevision3KeepsItsRowsAndGainsTheNewDetails()
{
    QVERIFY2(m_server.execute(QStringLiteral("plant"),
                              {QStringLiteral("DROP SCHEMA tessra CASCADE"),
                               QStringLiteral("CREATE SCHEMA tessra AUTHORIZATION tessra_owner")}),
             qPrintable(m_server.errorString()));
    const QString session = QStringLiteral("3f1e2d4c-5b6a-4798-8a7b-6c5d4e3f2a1b");
    const QString formula = QStringLiteral("4a2b3c4d-5e6f-4a7b-8c9d-0e1f2a3b4c5d");
    const QString usual = QStringLiteral("7d5e6f7a-8b9c-4d0e-9f1a-2b3c4d5e6f7a");
    const QString motor = QStringLiteral("5b3c4d5e-6f7a-4b8c-9d0e-1f2a3b4c5d6e");
    {
        const QString name = QStringLiteral("owner-at-3");
        {
            QSqlDatabase owner = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
            owner.setHostName(m_server.host());
            owner.setPort(m_server.port());
            owner.setDatabaseName(QStringLiteral("plant"));
            owner.setUserName(QStringLiteral("tessra_owner"));
            owner.setPassword(QStringLiteral("owner-secret"));
            QVERIFY2(owner.open(), qPrintable(owner.lastError().text()));
            QSqlQuery query(owner);
            QVERIFY(query.exec(QStringLiteral("SET search_path TO tessra")));
            const std::vector<ServerSchema::Revision> upTo3(ServerSchema::revisions().begin(),
                                                            ServerSchema::revisions().begin() + 3);
            const SchemaRunner::Result made =
                SchemaRunner(owner, QStringLiteral("tessra.schema_info"), upTo3, [] { return true; }).upgrade();
            QVERIFY2(made.outcome == SchemaRunner::Outcome::Upgraded, qPrintable(made.databaseError));
            for (const QString &statement : {
                     QStringLiteral("INSERT INTO sessions (uuid, source, started_ms, ended_ms, clean_end)"
                                    " VALUES ('%1', 'window', 1765360000000, 1765360060000, true)")
                         .arg(session),
                     QStringLiteral("INSERT INTO readings VALUES ('%1', 0, 0, 6, 1765360001000,"
                                    " '\\xABCD000B020600E6000000000000EE'), ('%1', 1, 0, 6, 1765360001300,"
                                    " '\\xABCD000B020600E6000000000000EE')")
                         .arg(session),
                     QStringLiteral("INSERT INTO tests (uuid, session_uuid, first_seq, last_seq, mode, origin, status,"
                                    " started_ms, ended_ms) VALUES ('%1', '%3', 0, 0, 6, 0, 1, 1765360001000,"
                                    " 1765360001000), ('%2', '%3', 1, 1, 6, 0, 1, 1765360001300, 1765360001300)")
                         .arg(formula, usual, session),
                     QStringLiteral("INSERT INTO equipment (uuid, tag, tag_key, description, version, updated_ms)"
                                    " VALUES ('%1', 'M-1', 'm-1', 'feed pump', 1, 1765350000000)")
                         .arg(motor),
                     QStringLiteral("UPDATE equipment SET description = 'feed pump, rewound', version = 2"),
                     QStringLiteral("INSERT INTO test_details (test_uuid, started_ms, session_uuid, ended_ms, mode,"
                                    " equipment, equipment_uuid, operator, halving_celsius, version, updated_ms)"
                                    " VALUES ('%1', 1765360001000, '%3', 1765360001000, 6, 'M-1', '%4', 'Li', 8.5, 1,"
                                    " 1765360002000), ('%2', 1765360001300, '%3', 1765360001300, 6, 'M-1', '%4', 'Li',"
                                    " 10, 1, 1765360002000)")
                         .arg(formula, usual, session, motor),
                     QStringLiteral("UPDATE test_details SET notes = 'dry', version = 2 WHERE test_uuid = '%1'")
                         .arg(formula)})
                QVERIFY2(query.exec(statement), qPrintable(query.lastError().text()));
        }
        QSqlDatabase::removeDatabase(name);
    }
    const QString rows = QStringLiteral(
        "SELECT string_agg(t::text, ',' ORDER BY t::text) FROM (SELECT test_uuid::text, version, updated_ms, notes,"
        " halving_celsius, updated_by FROM tessra.test_details UNION ALL SELECT test_uuid::text, version,"
        " updated_ms, notes, halving_celsius, kept_by FROM tessra.test_details_history UNION ALL SELECT uuid::text,"
        " version, updated_ms, description, base_celsius, updated_by FROM tessra.equipment UNION ALL SELECT"
        " uuid::text, version, updated_ms, description, base_celsius, kept_by FROM tessra.equipment_history"
        " UNION ALL SELECT session_uuid::text, seq, time_ms, encode(frame, 'hex'), NULL, NULL FROM tessra.readings) t");
    const QString before = serverText(rows);
    const int logged = serverCount(QStringLiteral("SELECT count(*) FROM tessra.change_log"));
    QVERIFY(!before.isEmpty());

    {
        ServerConnection owner(ownerSettings());
        QVERIFY2(owner.open(), qPrintable(owner.errorString()));
        QCOMPARE(owner.schemaOutcome(), SchemaRunner::Outcome::Upgraded);
    }
    QCOMPARE(serverText(rows), before);
    QCOMPARE(serverCount(QStringLiteral("SELECT count(*) FROM tessra.change_log")), logged);
    QCOMPARE(serverText(QStringLiteral("SELECT string_agg(test_uuid || ' ' || correction, ',' ORDER BY test_uuid)"
                                       " FROM tessra.test_details")),
             QStringLiteral("%1 1,%2 0").arg(formula, usual));
    QCOMPARE(serverText(QStringLiteral("SELECT correction FROM tessra.test_details_history")), QStringLiteral("1"));

    Laptop laptop(QStringLiteral("a"));
    QVERIFY2(sync(laptop), qPrintable(m_lastError));
    QCOMPARE(laptop.count(QStringLiteral("SELECT count(*) FROM test_details WHERE correction = 1")), 1);
    QCOMPARE(laptop.count(QStringLiteral("SELECT count(*) FROM test_details")), 2);
    QVERIFY(editFirstDetails(laptop, [](TestDetails &details) {
        details.testPoint = QStringLiteral("U-E");
        details.medium = TestDetails::InsulationMedium::Solid;
    }));
    QVERIFY2(sync(laptop), qPrintable(m_lastError));
    QVERIFY2(sync(laptop), qPrintable(m_lastError));
    QCOMPARE(serverText(QStringLiteral("SELECT version || ' ' || test_point || ' ' || medium || ' ' || updated_by"
                                       " FROM tessra.test_details WHERE test_uuid = '%1'")
                            .arg(formula)),
             QStringLiteral("3 U-E 1 tech"));
    QCOMPARE(serverCount(QStringLiteral("SELECT count(*) FROM tessra.test_details_history WHERE test_uuid = '%1'"
                                        " AND version = 2 AND correction = 1 AND test_point = '' AND kept_by = 'tech'")
                             .arg(formula)),
             1);
}

namespace {
EquipmentItem platedMotor()
{
    EquipmentItem motor;
    motor.tag = QStringLiteral("M-12");
    motor.kind = TestDetails::EquipmentKind::RotatingMachine;
    motor.site = QStringLiteral("Pump house");
    motor.intervalMonths = 12;
    EquipmentItem::Nameplate &plate = motor.nameplate;
    plate.maker = QStringLiteral("Wolong");
    plate.model = QStringLiteral("YE3-315L");
    plate.serialNumber = QStringLiteral("SN 4471");
    plate.year = 2011;
    plate.power = 160;
    plate.powerUnit = EquipmentItem::Nameplate::PowerUnit::Kilowatts;
    plate.speedRpm = 1480;
    plate.fields = {{QStringLiteral("IP"), QStringLiteral("55")}, {QStringLiteral("轴承"), QStringLiteral("6319")}};
    return motor;
}
} // namespace

// An item's interval and rating plate go to the server and down to a
// colleague like its other fields; an edit of them keeps the version it
// replaced in the server's history, and an offline edit that loses to a
// colleague's is kept in the history on both sides.
void TestServerSync::intervalAndNameplateTravelAndKeepTheirHistory()
{
    Laptop a(QStringLiteral("a")), b(QStringLiteral("b"));
    EquipmentItem motor = platedMotor();
    QVERIFY(EquipmentStore(a.database()).save(motor));
    QVERIFY2(sync(a), qPrintable(m_lastError));
    QVERIFY2(sync(b, technician2Settings()), qPrintable(m_lastError));

    std::optional<EquipmentItem> down = EquipmentStore(b.database()).findByTag(QStringLiteral("m-12"));
    QVERIFY(down);
    QCOMPARE(down->intervalMonths, 12);
    QCOMPARE(down->nameplate.maker, QStringLiteral("Wolong"));
    QCOMPARE(down->nameplate.model, QStringLiteral("YE3-315L"));
    QCOMPARE(down->nameplate.serialNumber, QStringLiteral("SN 4471"));
    QCOMPARE(down->nameplate.year, 2011);
    QCOMPARE(down->nameplate.power, 160.0);
    QCOMPARE(down->nameplate.powerUnit, EquipmentItem::Nameplate::PowerUnit::Kilowatts);
    QCOMPARE(down->nameplate.speedRpm, 1480.0);
    QVERIFY(down->nameplate.ratio.isEmpty());
    QCOMPARE(down->nameplate.fields, motor.nameplate.fields);

    // b rewinds the motor and says so on the plate; a, offline, shortens
    // the interval meanwhile.
    EquipmentItem rewound = *down;
    rewound.nameplate.serialNumber = QStringLiteral("SN 4471-R");
    rewound.nameplate.fields.append({QStringLiteral("Rewound"), QStringLiteral("2026")});
    QVERIFY(EquipmentStore(b.database()).save(rewound));
    EquipmentItem shorter = *EquipmentStore(a.database()).findByTag(QStringLiteral("M-12"));
    shorter.intervalMonths = 6;
    QVERIFY(EquipmentStore(a.database()).save(shorter));
    QVERIFY2(sync(b, technician2Settings()), qPrintable(m_lastError));
    QVERIFY2(sync(a), qPrintable(m_lastError));

    const EquipmentItem back = *EquipmentStore(a.database()).findByTag(QStringLiteral("M-12"));
    QCOMPARE(back.intervalMonths, 12);
    QCOMPARE(back.nameplate.serialNumber, QStringLiteral("SN 4471-R"));
    QCOMPARE(back.nameplate.fields.size(), 3);
    QCOMPARE(a.count(QStringLiteral("SELECT count(*) FROM equipment_history WHERE reason = 'conflict'"
                                    " AND interval_months = 6 AND serial_number = 'SN 4471'")),
             1);
    QCOMPARE(serverText(QStringLiteral("SELECT interval_months || ' ' || serial_number || ' ' || year_made || ' '"
                                       " || power || ' ' || speed_rpm || ' ' || nameplate_fields || ' ' || kept_by"
                                       " FROM tessra.equipment_history WHERE reason = 'replaced'")),
             QStringLiteral("12 SN 4471 2011 160 1480 [[\"IP\",\"55\"],[\"轴承\",\"6319\"]] tech2"));
    QCOMPARE(serverText(QStringLiteral("SELECT interval_months || ' ' || serial_number FROM tessra.equipment_history"
                                       " WHERE reason = 'conflict'")),
             QStringLiteral("6 SN 4471"));
}

// A server at revision 4 with an item edited once: the owner's connection
// adds the interval and the plate keeping every row and version as it was,
// with no interval and an empty plate; an edit from then on keeps the
// version it replaces, plate and all, in the history.
void TestServerSync::serverOfRevision4KeepsItsRowsAndGainsTheNameplate()
{
    QVERIFY2(m_server.execute(QStringLiteral("plant"),
                              {QStringLiteral("DROP SCHEMA tessra CASCADE"),
                               QStringLiteral("CREATE SCHEMA tessra AUTHORIZATION tessra_owner")}),
             qPrintable(m_server.errorString()));
    const QString motor = QStringLiteral("5b3c4d5e-6f7a-4b8c-9d0e-1f2a3b4c5d6e");
    {
        const QString name = QStringLiteral("owner-at-4");
        {
            QSqlDatabase owner = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
            owner.setHostName(m_server.host());
            owner.setPort(m_server.port());
            owner.setDatabaseName(QStringLiteral("plant"));
            owner.setUserName(QStringLiteral("tessra_owner"));
            owner.setPassword(QStringLiteral("owner-secret"));
            QVERIFY2(owner.open(), qPrintable(owner.lastError().text()));
            QSqlQuery query(owner);
            QVERIFY(query.exec(QStringLiteral("SET search_path TO tessra")));
            const std::vector<ServerSchema::Revision> upTo4(ServerSchema::revisions().begin(),
                                                            ServerSchema::revisions().begin() + 4);
            const SchemaRunner::Result made =
                SchemaRunner(owner, QStringLiteral("tessra.schema_info"), upTo4, [] { return true; }).upgrade();
            QVERIFY2(made.outcome == SchemaRunner::Outcome::Upgraded, qPrintable(made.databaseError));
            for (const QString &statement :
                 {QStringLiteral("INSERT INTO equipment (uuid, tag, tag_key, description, medium, version, updated_ms)"
                                 " VALUES ('%1', 'M-1', 'm-1', 'feed pump', 1, 1, 1765350000000)")
                      .arg(motor),
                  QStringLiteral("UPDATE equipment SET description = 'feed pump, rewound', version = 2")})
                QVERIFY2(query.exec(statement), qPrintable(query.lastError().text()));
        }
        QSqlDatabase::removeDatabase(name);
    }
    const QString rows = QStringLiteral(
        "SELECT string_agg(t::text, ',' ORDER BY t::text) FROM (SELECT uuid::text, version, updated_ms, description,"
        " medium, updated_by FROM tessra.equipment UNION ALL SELECT uuid::text, version, updated_ms, description,"
        " medium, kept_by FROM tessra.equipment_history) t");
    const QString before = serverText(rows);
    const int logged = serverCount(QStringLiteral("SELECT count(*) FROM tessra.change_log"));
    QVERIFY(!before.isEmpty());

    {
        ServerConnection owner(ownerSettings());
        QVERIFY2(owner.open(), qPrintable(owner.errorString()));
        QCOMPARE(owner.schemaOutcome(), SchemaRunner::Outcome::Upgraded);
    }
    QCOMPARE(serverText(rows), before);
    QCOMPARE(serverCount(QStringLiteral("SELECT count(*) FROM tessra.change_log")), logged);
    for (const QString &table : {QStringLiteral("equipment"), QStringLiteral("equipment_history")})
        QCOMPARE(serverText(QStringLiteral("SELECT string_agg(interval_months || '|' || maker || '|' || year_made"
                                           " || '|' || coalesce(power::text, 'none') || '|' || power_unit || '|'"
                                           " || nameplate_fields, ',') FROM tessra.%1")
                                .arg(table)),
                 QStringLiteral("0||0|none|0|"));

    Laptop laptop(QStringLiteral("a"));
    QVERIFY2(sync(laptop), qPrintable(m_lastError));
    EquipmentItem item = *EquipmentStore(laptop.database()).findByTag(QStringLiteral("M-1"));
    QCOMPARE(item.description, QStringLiteral("feed pump, rewound"));
    QCOMPARE(item.intervalMonths, 0);
    QVERIFY(std::isnan(item.nameplate.power));
    item.intervalMonths = 24;
    item.nameplate.maker = QStringLiteral("ABB");
    item.nameplate.power = 75;
    QVERIFY(EquipmentStore(laptop.database()).save(item));
    QVERIFY2(sync(laptop), qPrintable(m_lastError));
    QCOMPARE(serverText(QStringLiteral("SELECT version || ' ' || interval_months || ' ' || maker || ' ' || power"
                                       " || ' ' || updated_by FROM tessra.equipment")),
             QStringLiteral("3 24 ABB 75 tech"));
    QCOMPARE(serverCount(QStringLiteral("SELECT count(*) FROM tessra.equipment_history WHERE version = 2"
                                        " AND reason = 'replaced' AND interval_months = 0 AND maker = ''"
                                        " AND kept_by = 'tech'")),
             1);
}

// A meter's model and calibration go to the server and down to a colleague
// by its serial number; an edit keeps the version it replaced in the
// server's history, and an offline edit that loses to a colleague's is kept
// in the history on both sides. Two laptops that entered the same meter
// entered one row.
void TestServerSync::instrumentsTravelAndKeepTheirHistory()
{
    Laptop a(QStringLiteral("a")), b(QStringLiteral("b"));
    Instrument meter;
    meter.serial = QStringLiteral("A1B2C3");
    meter.model = QStringLiteral("IR 5kV");
    meter.calibratedOn = QDate(2026, 1, 5);
    meter.calibrationDue = QDate(2027, 1, 5);
    QVERIFY(InstrumentStore(a.database()).save(meter));
    QVERIFY2(sync(a), qPrintable(m_lastError));
    QVERIFY2(sync(b, technician2Settings()), qPrintable(m_lastError));

    std::optional<Instrument> down = InstrumentStore(b.database()).find(QStringLiteral("A1B2C3"));
    QVERIFY(down);
    QCOMPARE(down->model, QStringLiteral("IR 5kV"));
    QCOMPARE(down->calibratedOn, QDate(2026, 1, 5));
    QCOMPARE(down->calibrationDue, QDate(2027, 1, 5));

    // b has the meter calibrated again; a, offline, corrects its model.
    Instrument recalibrated = *down;
    recalibrated.calibratedOn = QDate(2026, 12, 1);
    recalibrated.calibrationDue = QDate(2027, 12, 1);
    QVERIFY(InstrumentStore(b.database()).save(recalibrated));
    Instrument renamed = meter;
    renamed.model = QStringLiteral("IR 5kV mk2");
    QVERIFY(InstrumentStore(a.database()).save(renamed));
    QVERIFY2(sync(b, technician2Settings()), qPrintable(m_lastError));
    QVERIFY2(sync(a), qPrintable(m_lastError));

    const Instrument back = *InstrumentStore(a.database()).find(QStringLiteral("A1B2C3"));
    QCOMPARE(back.model, QStringLiteral("IR 5kV"));
    QCOMPARE(back.calibrationDue, QDate(2027, 12, 1));
    QCOMPARE(a.count(QStringLiteral("SELECT count(*) FROM instrument_history WHERE reason = 'conflict'"
                                    " AND model = 'IR 5kV mk2' AND calibration_due = '2027-01-05'")),
             1);
    QCOMPARE(a.count(QStringLiteral("SELECT count(*) FROM instrument WHERE version <> synced_version")), 0);
    QCOMPARE(serverText(QStringLiteral("SELECT calibration_due || ' ' || kept_by FROM tessra.instrument_history"
                                       " WHERE reason = 'replaced'")),
             QStringLiteral("2027-01-05 tech2"));
    QCOMPARE(serverText(QStringLiteral("SELECT model FROM tessra.instrument_history WHERE reason = 'conflict'")),
             QStringLiteral("IR 5kV mk2"));

    // A third laptop that entered the meter on its own before its first
    // sync meets the server's row, not a second one.
    Laptop c(QStringLiteral("c"));
    Instrument again = meter;
    again.model = QStringLiteral("IR 5kV (c)");
    QVERIFY(InstrumentStore(c.database()).save(again));
    QVERIFY2(sync(c), qPrintable(m_lastError));
    QCOMPARE(serverCount(QStringLiteral("SELECT count(*) FROM tessra.instrument")), 1);
    QCOMPARE(InstrumentStore(c.database()).find(QStringLiteral("A1B2C3"))->calibrationDue, QDate(2027, 12, 1));
}

// A server at revision 5 with a register item: the owner's connection adds
// the meters' table keeping every row as it was and logging nothing; a
// laptop's meter then goes up at version 1.
void TestServerSync::serverOfRevision5KeepsItsRowsAndGainsTheInstruments()
{
    QVERIFY2(m_server.execute(QStringLiteral("plant"),
                              {QStringLiteral("DROP SCHEMA tessra CASCADE"),
                               QStringLiteral("CREATE SCHEMA tessra AUTHORIZATION tessra_owner")}),
             qPrintable(m_server.errorString()));
    {
        const QString name = QStringLiteral("owner-at-5");
        {
            QSqlDatabase owner = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
            owner.setHostName(m_server.host());
            owner.setPort(m_server.port());
            owner.setDatabaseName(QStringLiteral("plant"));
            owner.setUserName(QStringLiteral("tessra_owner"));
            owner.setPassword(QStringLiteral("owner-secret"));
            QVERIFY2(owner.open(), qPrintable(owner.lastError().text()));
            QSqlQuery query(owner);
            QVERIFY(query.exec(QStringLiteral("SET search_path TO tessra")));
            const std::vector<ServerSchema::Revision> upTo5(ServerSchema::revisions().begin(),
                                                            ServerSchema::revisions().begin() + 5);
            const SchemaRunner::Result made =
                SchemaRunner(owner, QStringLiteral("tessra.schema_info"), upTo5, [] { return true; }).upgrade();
            QVERIFY2(made.outcome == SchemaRunner::Outcome::Upgraded, qPrintable(made.databaseError));
            QVERIFY2(query.exec(QStringLiteral("INSERT INTO equipment (uuid, tag, tag_key, interval_months, version,"
                                               " updated_ms) VALUES ('5b3c4d5e-6f7a-4b8c-9d0e-1f2a3b4c5d6e', 'M-1',"
                                               " 'm-1', 12, 1, 1765350000000)")),
                     qPrintable(query.lastError().text()));
        }
        QSqlDatabase::removeDatabase(name);
    }
    const QString rows = QStringLiteral("SELECT string_agg(t::text, ',') FROM (SELECT uuid::text, tag, interval_months,"
                                        " version, updated_by FROM tessra.equipment) t");
    const QString before = serverText(rows);
    const int logged = serverCount(QStringLiteral("SELECT count(*) FROM tessra.change_log"));
    QVERIFY(!before.isEmpty());
    {
        ServerConnection owner(ownerSettings());
        QVERIFY2(owner.open(), qPrintable(owner.errorString()));
        QCOMPARE(owner.schemaOutcome(), SchemaRunner::Outcome::Upgraded);
    }
    QCOMPARE(serverText(rows), before);
    QCOMPARE(serverCount(QStringLiteral("SELECT count(*) FROM tessra.change_log")), logged);
    QCOMPARE(serverCount(QStringLiteral("SELECT count(*) FROM tessra.instrument")), 0);

    Laptop laptop(QStringLiteral("a"));
    QVERIFY2(sync(laptop), qPrintable(m_lastError));
    Instrument meter;
    meter.serial = QStringLiteral("A1B2C3");
    meter.calibrationDue = QDate(2027, 1, 5);
    InstrumentStore store(laptop.database());
    QVERIFY2(store.save(meter), qPrintable(store.errorString()));
    QVERIFY2(sync(laptop), qPrintable(m_lastError));
    QCOMPARE(EquipmentStore(laptop.database()).findByTag(QStringLiteral("M-1"))->intervalMonths, 12);
    QCOMPARE(serverText(QStringLiteral("SELECT serial || ' ' || version || ' ' || calibration_due || ' ' || updated_by"
                                       " FROM tessra.instrument")),
             QStringLiteral("A1B2C3 1 2027-01-05 tech"));
}


namespace {
QStringList attachmentLines(const Laptop &laptop)
{
    QStringList lines;
    QSqlQuery query(laptop.database());
    query.exec(QStringLiteral("SELECT a.uuid, a.owner_kind, a.owner_uuid, a.file_name, a.caption, a.kind, a.removed,"
                              " a.added_ms, a.version, hex(b.bytes) FROM attachments a"
                              " LEFT JOIN blobs b ON b.hash = a.blob_hash ORDER BY a.uuid"));
    while (query.next()) {
        QStringList values;
        for (int i = 0; i < 10; ++i)
            values << query.value(i).toString();
        lines << values.join(QLatin1Char(' '));
    }
    return lines;
}
} // namespace

// A picture of an item and a datasheet of a test go up with their bytes
// and come down to a colleague as they were. Bytes the server has go up
// no second time: the same picture of another item, or attached by a
// colleague who got it from the server, adds an attachment and no bytes.
void TestServerSync::picturesAndDocumentsTravelOnce()
{
    Laptop a(QStringLiteral("a")), b(QStringLiteral("b"));
    const EquipmentItem motor = a.addItem(QStringLiteral("M-1"), QStringLiteral("motor"));
    const EquipmentItem pump = a.addItem(QStringLiteral("P-1"), QStringLiteral("pump"));
    QVERIFY(!a.addSession(20, 1, QStringLiteral("M-1")).isEmpty());
    AttachmentStore store(a.database());
    const QString testUuid = store.testUuid(1);
    QVERIFY(!testUuid.isEmpty());
    const QByteArray plate = PictureBytes::picture(64, 48, "JPG");
    QVERIFY(store.add(Attachment::Owner::Item, motor.uuid, QStringLiteral("plate.jpg"), plate,
                      QStringLiteral("Nameplate")));
    QVERIFY(store.add(Attachment::Owner::Test, testUuid, QStringLiteral("sheet.pdf"), PictureBytes::pdf()));
    QVERIFY2(sync(a), qPrintable(m_lastError));
    QCOMPARE(serverCount(QStringLiteral("SELECT count(*) FROM tessra.blobs")), 2);
    QCOMPARE(serverCount(QStringLiteral("SELECT count(*) FROM tessra.attachments")), 2);
    QCOMPARE(SyncJournal(a.database()).waiting(), 0);

    QVERIFY2(sync(b, technician2Settings()), qPrintable(m_lastError));
    QCOMPARE(attachmentLines(b), attachmentLines(a));
    AttachmentStore down(b.database());
    const QList<Attachment> ofMotor = down.list(Attachment::Owner::Item, motor.uuid);
    QCOMPARE(ofMotor.size(), 1);
    QCOMPARE(ofMotor.first().caption, QStringLiteral("Nameplate"));
    QCOMPARE(down.bytes(ofMotor.first().hash), plate);
    QCOMPARE(down.list(Attachment::Owner::Test, testUuid).first().mediaType, QStringLiteral("application/pdf"));

    // b attaches the picture again to the motor (one attachment still) and
    // to the pump (a new one, no new bytes).
    QVERIFY(down.add(Attachment::Owner::Item, motor.uuid, QStringLiteral("again.jpg"), plate));
    QVERIFY(down.add(Attachment::Owner::Item, pump.uuid, QStringLiteral("plate.jpg"), plate));
    SyncEngine engine(b.file(), technician2Settings());
    QVERIFY2(engine.run(), qPrintable(engine.errorString()));
    QCOMPARE(engine.report().attachmentsUp, 1);
    QCOMPARE(engine.report().filesUp, 0);
    QCOMPARE(serverCount(QStringLiteral("SELECT count(*) FROM tessra.blobs")), 2);
    QCOMPARE(serverCount(QStringLiteral("SELECT count(*) FROM tessra.attachments")), 3);
    QVERIFY2(sync(a), qPrintable(m_lastError));
    QCOMPARE(attachmentLines(a), attachmentLines(b));
    QCOMPARE(a.count(QStringLiteral("SELECT count(*) FROM blobs")), 2);

    // A third laptop that attached the same picture to the motor before its
    // first sync attached the server's one.
    Laptop c(QStringLiteral("c"));
    QVERIFY2(sync(c), qPrintable(m_lastError));
    QVERIFY(AttachmentStore(c.database()).add(Attachment::Owner::Item, motor.uuid, QStringLiteral("plate.jpg"), plate,
                                              QStringLiteral("Nameplate")));
    QVERIFY2(sync(c), qPrintable(m_lastError));
    QCOMPARE(serverCount(QStringLiteral("SELECT count(*) FROM tessra.attachments")), 3);
    QCOMPARE(c.count(QStringLiteral("SELECT count(*) FROM attachments WHERE version <> synced_version")), 0);

    // A fourth that entered the motor itself and attached the picture to it
    // before its first sync: its motor is the server's, and so is the
    // picture's attachment.
    Laptop d(QStringLiteral("d"));
    const EquipmentItem ownMotor = d.addItem(QStringLiteral("M-1"), QStringLiteral("motor"));
    QVERIFY(ownMotor.uuid != motor.uuid);
    QVERIFY(AttachmentStore(d.database()).add(Attachment::Owner::Item, ownMotor.uuid, QStringLiteral("plate.jpg"), plate,
                                              QStringLiteral("Nameplate")));
    QVERIFY2(sync(d), qPrintable(m_lastError));
    QVERIFY2(sync(d), qPrintable(m_lastError));
    QCOMPARE(serverCount(QStringLiteral("SELECT count(*) FROM tessra.attachments")), 3);
    QCOMPARE(AttachmentStore(d.database()).list(Attachment::Owner::Item, motor.uuid).size(), 1);
    QCOMPARE(d.count(QStringLiteral("SELECT count(*) FROM attachments")), 3);
    QCOMPARE(SyncJournal(d.database()).waiting(), 0);
}

// A removal is the attachment's next version: it reaches a colleague, and
// neither a sync of a laptop that still had the attachment nor an older
// edit of it made offline brings it back; that edit is kept in history.
void TestServerSync::aRemovedAttachmentStaysRemoved()
{
    Laptop a(QStringLiteral("a")), b(QStringLiteral("b"));
    const EquipmentItem motor = a.addItem(QStringLiteral("M-1"), QStringLiteral("motor"));
    const std::optional<Attachment> picture = AttachmentStore(a.database()).add(
        Attachment::Owner::Item, motor.uuid, QStringLiteral("damage.png"), PictureBytes::picture(32, 32, "PNG"));
    QVERIFY(picture);
    QVERIFY2(sync(a), qPrintable(m_lastError));
    QVERIFY2(sync(b, technician2Settings()), qPrintable(m_lastError));
    QCOMPARE(AttachmentStore(b.database()).list(Attachment::Owner::Item, motor.uuid).size(), 1);

    QVERIFY(AttachmentStore(a.database()).remove(picture->uuid));
    QVERIFY(AttachmentStore(b.database()).setCaption(picture->uuid, QStringLiteral("crack at the end winding")));
    QVERIFY2(sync(a), qPrintable(m_lastError));
    QVERIFY2(sync(b, technician2Settings()), qPrintable(m_lastError));
    QVERIFY2(sync(a), qPrintable(m_lastError));

    for (const Laptop *laptop : {&a, &b})
        QVERIFY(AttachmentStore(laptop->database()).list(Attachment::Owner::Item, motor.uuid).isEmpty());
    QCOMPARE(serverText(QStringLiteral("SELECT removed || ' ' || version FROM tessra.attachments")),
             QStringLiteral("1 2"));
    QCOMPARE(b.count(QStringLiteral("SELECT count(*) FROM attachments_history WHERE reason = 'conflict'"
                                    " AND caption = 'crack at the end winding'")),
             1);
    QCOMPARE(serverCount(QStringLiteral("SELECT count(*) FROM tessra.attachments_history"
                                        " WHERE reason = 'conflict'")),
             1);
    QCOMPARE(SyncJournal(b.database()).waiting(), 0);
}

// The server keeps bytes only as their hash names them and within the
// limit, whoever sends them; a laptop takes none that are not.
void TestServerSync::serverRefusesBytesThatAreNotTheirHash()
{
    QString error;
    QVERIFY(!runAs(m_server, QStringLiteral("tech"), QStringLiteral("tech-secret"),
                   QStringLiteral("INSERT INTO tessra.blobs (hash, size, media_type, first_seen_ms, bytes)"
                                  " VALUES (repeat('0', 64), 1, 'image/png', 0, '\\x00')"),
                   &error));
    QVERIFY2(error.contains(QLatin1String("blobs_hash_is_the_bytes")), qPrintable(error));
    QVERIFY2(runAs(m_server, QStringLiteral("tech"), QStringLiteral("tech-secret"),
                  QStringLiteral("INSERT INTO tessra.blobs (hash, size, media_type, first_seen_ms, bytes)"
                                 " VALUES (encode(sha256('\\x00'), 'hex'), 1, 'image/png', 0, '\\x00')"),
                  &error),
            qPrintable(error));
    QVERIFY(!runAs(m_server, QStringLiteral("tech"), QStringLiteral("tech-secret"),
                   QStringLiteral("INSERT INTO tessra.attachments (uuid, owner_kind, owner_uuid, blob_hash, kind,"
                                  " version, updated_ms) VALUES (gen_random_uuid(), 1, gen_random_uuid(),"
                                  " repeat('1', 64), 1, 1, 0)"),
                   &error));
}

// A server at revision 6 with a meter: the owner's connection adds the
// attachments' tables keeping every row as it was and logging nothing; a
// laptop's picture then goes up with its bytes.
void TestServerSync::serverOfRevision6KeepsItsRowsAndGainsTheAttachments()
{
    QVERIFY2(m_server.execute(QStringLiteral("plant"),
                              {QStringLiteral("DROP SCHEMA tessra CASCADE"),
                               QStringLiteral("CREATE SCHEMA tessra AUTHORIZATION tessra_owner")}),
             qPrintable(m_server.errorString()));
    {
        const QString name = QStringLiteral("owner-at-6");
        {
            QSqlDatabase owner = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
            owner.setHostName(m_server.host());
            owner.setPort(m_server.port());
            owner.setDatabaseName(QStringLiteral("plant"));
            owner.setUserName(QStringLiteral("tessra_owner"));
            owner.setPassword(QStringLiteral("owner-secret"));
            QVERIFY2(owner.open(), qPrintable(owner.lastError().text()));
            QSqlQuery query(owner);
            QVERIFY(query.exec(QStringLiteral("SET search_path TO tessra")));
            const std::vector<ServerSchema::Revision> upTo6(ServerSchema::revisions().begin(),
                                                            ServerSchema::revisions().begin() + 6);
            const SchemaRunner::Result made =
                SchemaRunner(owner, QStringLiteral("tessra.schema_info"), upTo6, [] { return true; }).upgrade();
            QVERIFY2(made.outcome == SchemaRunner::Outcome::Upgraded, qPrintable(made.databaseError));
            QVERIFY2(query.exec(QStringLiteral("INSERT INTO instrument (serial, model, version, updated_ms)"
                                               " VALUES ('A1B2C3', 'IR 5kV', 1, 1765350000000)")),
                     qPrintable(query.lastError().text()));
        }
        QSqlDatabase::removeDatabase(name);
    }
    const QString rows = QStringLiteral("SELECT string_agg(t::text, ',') FROM (SELECT serial, model, version,"
                                        " updated_by FROM tessra.instrument) t");
    const QString before = serverText(rows);
    const int logged = serverCount(QStringLiteral("SELECT count(*) FROM tessra.change_log"));
    QVERIFY(!before.isEmpty());
    {
        ServerConnection owner(ownerSettings());
        QVERIFY2(owner.open(), qPrintable(owner.errorString()));
        QCOMPARE(owner.schemaOutcome(), SchemaRunner::Outcome::Upgraded);
    }
    QCOMPARE(serverText(rows), before);
    QCOMPARE(serverCount(QStringLiteral("SELECT count(*) FROM tessra.change_log")), logged);
    QCOMPARE(serverCount(QStringLiteral("SELECT count(*) FROM tessra.attachments")), 0);

    Laptop laptop(QStringLiteral("a"));
    const EquipmentItem motor = laptop.addItem(QStringLiteral("M-1"), QStringLiteral("motor"));
    QVERIFY(AttachmentStore(laptop.database())
                .add(Attachment::Owner::Item, motor.uuid, QStringLiteral("plate.png"),
                     PictureBytes::picture(16, 16, "PNG")));
    QVERIFY2(sync(laptop), qPrintable(m_lastError));
    QCOMPARE(InstrumentStore(laptop.database()).find(QStringLiteral("A1B2C3"))->model, QStringLiteral("IR 5kV"));
    QCOMPARE(serverText(QStringLiteral("SELECT file_name || ' ' || version || ' ' || updated_by || ' '"
                                       " || (SELECT uploaded_by FROM tessra.blobs) FROM tessra.attachments")),
             QStringLiteral("plate.png 1 tech tech"));
}

QTEST_GUILESS_MAIN(TestServerSync)
#include "tst_serversync.moc"
