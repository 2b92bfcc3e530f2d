// Copyright (c) 2026 The Tessra developers
// SPDX-License-Identifier: MIT
#include "journal/instrumentstore.h"
#include "journal/journaldatabase.h"
#include "support/tempworkdir.h"

#include <QSqlQuery>
#include <QTest>

class TestInstrumentStore : public QObject
{
    Q_OBJECT

private slots:
    void listsTheMetersSeenAndEntered();
    void aTestsMeterIsItsSessions();
    void savingAgainMakesAVersionOnlyForAChange();
    void refusesAMeterWithoutASerial();
};

namespace {
// A journal whose sessions were made with a meter of serial A1B2C3, one
// that gives no serial, and none at all (a replayed file); a test in each.
class Journal
{
public:
    Journal() : m_database(m_dir.filePath(QStringLiteral("journal.sqlite")))
    {
        if (!m_database.open())
            return;
        QSqlQuery query(m_database.connection());
        for (const QString &statement :
             {QStringLiteral("INSERT INTO sessions (id, uuid, source, started_ms, serial_number, manufacturer, product)"
                             " VALUES (1, 's1', 'window', 0, 'A1B2C3', 'Maker', 'IR Tester'),"
                             " (2, 's2', 'window', 0, '', 'Maker', 'IR Tester'),"
                             " (3, 's3', 'logger', 0, '', '', '')"),
              QStringLiteral("INSERT INTO tests (id, uuid, session_id, first_seq, last_seq, mode, origin, status,"
                             " started_ms, ended_ms) VALUES (1, 't1', 1, 0, 0, 0, 0, 1, 0, 0),"
                             " (2, 't2', 2, 0, 0, 0, 0, 1, 0, 0), (3, 't3', 3, 0, 0, 0, 0, 1, 0, 0)")})
            m_ok = query.exec(statement) && (m_ok || statement.contains(QLatin1String("sessions")));
    }

    bool isOpen() const { return m_ok; }
    QSqlDatabase database() const { return m_database.connection(); }

private:
    TempWorkDir m_dir;
    JournalDatabase m_database;
    bool m_ok = false;
};

Instrument meter(const QString &serial, const QString &model = QString())
{
    Instrument instrument;
    instrument.serial = serial;
    instrument.model = model;
    instrument.calibratedOn = QDate(2026, 1, 5);
    instrument.calibrationDue = QDate(2027, 1, 5);
    return instrument;
}
} // namespace

void TestInstrumentStore::listsTheMetersSeenAndEntered()
{
    const Journal journal;
    QVERIFY(journal.isOpen());
    InstrumentStore store(journal.database());
    QVERIFY(store.save(meter(QStringLiteral("Z-9"), QStringLiteral("spare"))));
    QStringList serials;
    for (const Instrument &instrument : store.list())
        serials << instrument.serial;
    QCOMPARE(serials, (QStringList{QStringLiteral("A1B2C3"), QStringLiteral("Maker / IR Tester"),
                                   QStringLiteral("Z-9")}));
    QVERIFY(!store.list().first().hasCalibration());
}

void TestInstrumentStore::aTestsMeterIsItsSessions()
{
    const Journal journal;
    QVERIFY(journal.isOpen());
    InstrumentStore store(journal.database());
    QCOMPARE(store.ofTest(1)->serial, QStringLiteral("A1B2C3"));
    QVERIFY(!store.ofTest(1)->hasCalibration());
    QVERIFY(store.save(meter(QStringLiteral(" A1B2C3 "), QStringLiteral("IR 5kV"))));
    QCOMPARE(store.ofTest(1)->model, QStringLiteral("IR 5kV"));
    QCOMPARE(store.ofTest(1)->calibrationDue, QDate(2027, 1, 5));
    QCOMPARE(store.ofTest(2)->serial, QStringLiteral("Maker / IR Tester"));
    QVERIFY(!store.ofTest(3));
    QVERIFY(!store.ofTest(99));
}

// An unchanged meter saved again (the dialog's OK) must not wait to go to
// the server as a new version.
void TestInstrumentStore::savingAgainMakesAVersionOnlyForAChange()
{
    const Journal journal;
    QVERIFY(journal.isOpen());
    InstrumentStore store(journal.database());
    const auto version = [&journal] {
        QSqlQuery query(journal.database());
        query.exec(QStringLiteral("SELECT version FROM instrument WHERE serial = 'A1B2C3'"));
        return query.next() ? query.value(0).toInt() : -1;
    };
    QVERIFY(store.save(meter(QStringLiteral("A1B2C3"))));
    QCOMPARE(version(), 1);
    QVERIFY(store.save(meter(QStringLiteral("A1B2C3"))));
    QCOMPARE(version(), 1);
    Instrument later = meter(QStringLiteral("A1B2C3"));
    later.calibrationDue = QDate(2027, 2, 1);
    QVERIFY(store.save(later));
    QCOMPARE(version(), 2);
    QCOMPARE(store.find(QStringLiteral("A1B2C3"))->calibrationDue, QDate(2027, 2, 1));
}

void TestInstrumentStore::refusesAMeterWithoutASerial()
{
    const Journal journal;
    QVERIFY(journal.isOpen());
    InstrumentStore store(journal.database());
    QVERIFY(!store.save(meter(QStringLiteral("  "))));
    QVERIFY(!store.errorString().isEmpty());
}

QTEST_GUILESS_MAIN(TestInstrumentStore)
#include "tst_instrumentstore.moc"
