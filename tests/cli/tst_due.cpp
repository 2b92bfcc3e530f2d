// Copyright (c) 2026 The Tessra developers
// SPDX-License-Identifier: MIT
#include "app/settingskeys.h"
#include "cli/loggerrun.h"
#include "insulation/equipmentitem.h"
#include "journal/equipmentstore.h"
#include "journal/journaldatabase.h"
#include "journal/sessionstore.h"
#include "journal/teststore.h"
#include "meter/dmmdata.h"
#include "support/tempworkdir.h"
#include "loggerharness.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QTest>
#include <QUuid>

namespace {
const QString journal = QStringLiteral("j.sqlite");

qint64 at(const QDate &day)
{
    return QDateTime(day, QTime(10, 0)).toMSecsSinceEpoch();
}

// A test of `mode` on the item `tag`, made on `day`.
bool addTest(const QSqlDatabase &database, qint64 sessionId, const QString &tag, const QDate &day,
             int mode = DMMData::dmIR)
{
    InsulationTest test;
    test.sessionId = sessionId;
    test.mode = mode;
    test.origin = InsulationTest::Origin::Memory;
    test.status = InsulationTest::Status::Completed;
    test.startedMs = test.endedMs = at(QDate::currentDate());
    TestStore tests(database);
    if (!tests.add(test))
        return false;
    TestDetails details;
    details.equipment = tag;
    details.testedMs = at(day);
    return tests.saveDetails(test.id, details);
}

EquipmentItem itemOf(const char *tag, const char *site, int intervalMonths)
{
    EquipmentItem item;
    item.tag = QString::fromLatin1(tag);
    item.site = QString::fromLatin1(site);
    item.location = QStringLiteral("Hall 1");
    item.kind = TestDetails::EquipmentKind::RotatingMachine;
    item.intervalMonths = intervalMonths;
    return item;
}

// "M-1 overdue 10": the item, its state and its days overdue or left.
QString summary(const QByteArray &line)
{
    const QJsonObject item = QJsonDocument::fromJson(line).object();
    const QJsonValue days = item.value("state") == QLatin1String("overdue") ? item.value("daysOverdue")
                                                                            : item.value("daysLeft");
    return QStringLiteral("%1 %2 %3")
        .arg(item.value("tag").toString(), item.value("state").toString(),
             days.isNull() ? QStringLiteral("-") : QString::number(days.toInt()));
}
} // namespace

class TestDue : public QObject
{
    Q_OBJECT

private slots:
    void dueItemsAreListedMostUrgentFirst_data();
    void dueItemsAreListedMostUrgentFirst();
    void lineNamesTheItemAndItsDates();
};

void TestDue::dueItemsAreListedMostUrgentFirst_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("keptWarningDays"); // in options.ini; -1: none
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<int>("status");

    const QStringList overdue{"M-1 overdue 10"};
    QTest::newRow("the default period")
        << QStringList{} << -1 << QStringList{"M-1 overdue 10", "T-1 due 10", "M-2 not tested yet -"} << 0;
    QTest::newRow("the period options.ini keeps") << QStringList{} << 5
                                                   << QStringList{"M-1 overdue 10", "M-2 not tested yet -"} << 0;
    QTest::newRow("within 60 days") << QStringList{"--within", "60"} << 5
                                    << QStringList{"M-1 overdue 10", "T-1 due 10", "T-2 due 40",
                                                   "M-2 not tested yet -"}
                                    << 0;
    QTest::newRow("within 0 days") << QStringList{"--within", "0"} << -1
                                   << QStringList{"M-1 overdue 10", "M-2 not tested yet -"} << 0;
    QTest::newRow("a site") << QStringList{"--site", "North"} << -1 << QStringList{"M-1 overdue 10", "T-1 due 10"}
                            << 0;
    QTest::newRow("a site, its letters' case aside")
        << QStringList{"--site", "SOUTH", "--within", "60"} << -1 << QStringList{"T-2 due 40", "M-2 not tested yet -"}
        << 0;
    QTest::newRow("a site with nothing due") << QStringList{"--site", "East"} << -1 << QStringList{}
                                             << int(LoggerRun::NothingDue);
}

// Overdue and due by their date, then those never tested that have an
// interval; an item without an interval never, nor one whose only recent
// reading is a plain voltage measurement that is no test of it.
void TestDue::dueItemsAreListedMostUrgentFirst()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, keptWarningDays);
    QFETCH(QStringList, listed);
    QFETCH(int, status);

    const TempWorkDir dir;
    if (keptWarningDays >= 0) {
        QSettings options(QString::fromLatin1(SettingsKeys::fileName), QSettings::IniFormat);
        options.setValue(QString::fromLatin1(SettingsKeys::dueWarningDays), keptWarningDays);
    }
    {
        JournalDatabase database(journal);
        QVERIFY(database.open());
        const QSqlDatabase connection = database.connection();
        JournalSession session;
        session.uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
        session.source = QStringLiteral("logger");
        session.startedMs = at(QDate::currentDate());
        SessionStore sessions(connection);
        const qint64 id = sessions.create(session);
        QVERIFY(id > 0 && sessions.end(id, session.startedMs + 1000, true));
        const QDate today = QDate::currentDate();
        QVERIFY(addTest(connection, id, QStringLiteral("M-1"), today.addDays(-10).addYears(-1)));
        QVERIFY(addTest(connection, id, QStringLiteral("M-1"), today.addDays(-30).addYears(-2)));
        QVERIFY(addTest(connection, id, QStringLiteral("M-1"), today.addDays(-1), DMMData::dmVOLT));
        QVERIFY(addTest(connection, id, QStringLiteral("T-1"), today.addDays(10).addYears(-1)));
        QVERIFY(addTest(connection, id, QStringLiteral("T-2"), today.addDays(40).addYears(-1)));
        QVERIFY(addTest(connection, id, QStringLiteral("C-1"), today.addYears(-5)));
        EquipmentStore register_(connection);
        for (EquipmentItem item : {itemOf("T-2", "South", 12), itemOf("M-1", "North", 12), itemOf("T-1", "North", 12),
                                   itemOf("C-1", "South", 0), itemOf("M-2", "South", 6), itemOf("M-3", "North", 0)})
            QVERIFY2(register_.save(item), qPrintable(register_.errorString()));
    }

    const Outcome outcome = runLogger(QStringList{"--db", journal, "--due"} + arguments);
    QCOMPARE(outcome.status, status);
    QStringList summaries;
    for (const QByteArray &line : outcome.lines())
        summaries << summary(line);
    QCOMPARE(summaries, listed);
}

// The JSON of one item, key by key in the order it is written.
void TestDue::lineNamesTheItemAndItsDates()
{
    const TempWorkDir dir;
    const QDate tested = QDate::currentDate().addDays(-3).addMonths(-6);
    {
        JournalDatabase database(journal);
        QVERIFY(database.open());
        JournalSession session;
        session.uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
        session.source = QStringLiteral("logger");
        session.startedMs = at(QDate::currentDate());
        SessionStore sessions(database.connection());
        const qint64 id = sessions.create(session);
        QVERIFY(id > 0 && sessions.end(id, session.startedMs + 1000, true));
        QVERIFY(addTest(database.connection(), id, QStringLiteral("P-7 \"west\""), tested));
        EquipmentItem pump = itemOf("P-7 \"west\"", "Pump house", 6);
        pump.kind = TestDetails::EquipmentKind::Cable;
        QVERIFY(EquipmentStore(database.connection()).save(pump));
    }
    const Outcome outcome = runLogger({"--db", journal, "--due"});
    QCOMPARE(outcome.status, int(LoggerRun::Success));
    const QDate next = tested.addMonths(6);
    const QString expected = QStringLiteral("{\"tag\":\"P-7 \\\"west\\\"\",\"site\":\"Pump house\","
                                            "\"location\":\"Hall 1\",\"kind\":\"cable\",\"intervalMonths\":6,"
                                            "\"lastTested\":\"%1\",\"nextDue\":\"%2\",\"state\":\"overdue\","
                                            "\"daysOverdue\":%3,\"daysLeft\":null}")
                                 .arg(tested.toString(Qt::ISODate), next.toString(Qt::ISODate))
                                 .arg(next.daysTo(QDate::currentDate()));
    QCOMPARE(outcome.lines(), QList<QByteArray>{expected.toUtf8()});
}

QTEST_GUILESS_MAIN(TestDue)
#include "tst_due.moc"
