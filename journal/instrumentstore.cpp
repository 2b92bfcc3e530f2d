// Copyright (c) 2026 The Tessra developers
// SPDX-License-Identifier: MIT
#include "journal/instrumentstore.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QMap>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {
// Never a null string: the columns are NOT NULL, and Qt binds a null
// string as NULL.
QString notNull(const QString &text)
{
    return text.isNull() ? QStringLiteral("") : text;
}

QString dayText(const QDate &date)
{
    return notNull(date.isValid() ? date.toString(Qt::ISODate) : QString());
}

Instrument instrumentOf(const QSqlQuery &query)
{
    Instrument instrument;
    instrument.serial = query.value(0).toString();
    instrument.model = query.value(1).toString();
    instrument.calibratedOn = QDate::fromString(query.value(2).toString(), Qt::ISODate);
    instrument.calibrationDue = QDate::fromString(query.value(3).toString(), Qt::ISODate);
    return instrument;
}

const QString selectInstrument = QStringLiteral("SELECT serial, model, calibrated_on, calibration_due FROM instrument");
} // namespace

InstrumentStore::InstrumentStore(QSqlDatabase database) : m_database(std::move(database)) {}

bool InstrumentStore::save(Instrument instrument)
{
    instrument.serial = instrument.serial.trimmed();
    instrument.model = instrument.model.trimmed();
    if (instrument.serial.isEmpty()) {
        m_error = QCoreApplication::translate("InstrumentStore", "A meter needs a serial number.");
        return false;
    }
    // A new version only when something changed: an unchanged row saved
    // again must not wait to go to the server.
    const std::optional<Instrument> old = find(instrument.serial);
    if (old && old->model == instrument.model && old->calibratedOn == instrument.calibratedOn
        && old->calibrationDue == instrument.calibrationDue)
        return true;
    QSqlQuery query(m_database);
    query.prepare(QStringLiteral("INSERT INTO instrument (serial, model, calibrated_on, calibration_due, updated_ms)"
                                 " VALUES (?, ?, ?, ?, ?) ON CONFLICT (serial) DO UPDATE SET model = excluded.model,"
                                 " calibrated_on = excluded.calibrated_on, calibration_due = excluded.calibration_due,"
                                 " version = version + 1, updated_ms = excluded.updated_ms"));
    for (const QVariant &value :
         {QVariant(instrument.serial), QVariant(notNull(instrument.model)), QVariant(dayText(instrument.calibratedOn)),
          QVariant(dayText(instrument.calibrationDue)), QVariant(QDateTime::currentMSecsSinceEpoch())})
        query.addBindValue(value);
    if (!query.exec()) {
        m_error = query.lastError().text();
        return false;
    }
    return true;
}

std::optional<Instrument> InstrumentStore::find(const QString &serial) const
{
    QSqlQuery query(m_database);
    query.prepare(selectInstrument + QStringLiteral(" WHERE serial = ?"));
    query.addBindValue(serial.trimmed());
    if (!query.exec() || !query.next())
        return std::nullopt;
    return instrumentOf(query);
}

QList<QString> InstrumentStore::seenKeys() const
{
    QList<QString> keys;
    QSqlQuery query(m_database);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT DISTINCT serial_number, manufacturer, product FROM sessions")))
        return keys;
    while (query.next()) {
        const QString key =
            Instrument::keyOf(query.value(0).toString(), query.value(1).toString(), query.value(2).toString());
        if (!key.isEmpty() && !keys.contains(key))
            keys << key;
    }
    return keys;
}

QList<Instrument> InstrumentStore::list() const
{
    QMap<QString, Instrument> bySerial;
    QSqlQuery query(m_database);
    query.setForwardOnly(true);
    if (query.exec(selectInstrument)) {
        while (query.next()) {
            const Instrument instrument = instrumentOf(query);
            bySerial.insert(instrument.serial, instrument);
        }
    }
    for (const QString &key : seenKeys()) {
        if (!bySerial.contains(key)) {
            Instrument seen;
            seen.serial = key;
            bySerial.insert(key, seen);
        }
    }
    return bySerial.values();
}

std::optional<Instrument> InstrumentStore::ofTest(qint64 testId) const
{
    QSqlQuery query(m_database);
    query.prepare(QStringLiteral("SELECT session_id FROM tests WHERE id = ?"));
    query.addBindValue(testId);
    if (!query.exec() || !query.next())
        return std::nullopt;
    return ofSession(query.value(0).toLongLong());
}

std::optional<Instrument> InstrumentStore::ofSession(qint64 sessionId) const
{
    QSqlQuery query(m_database);
    query.prepare(QStringLiteral("SELECT serial_number, manufacturer, product FROM sessions WHERE id = ?"));
    query.addBindValue(sessionId);
    if (!query.exec() || !query.next())
        return std::nullopt;
    const QString key =
        Instrument::keyOf(query.value(0).toString(), query.value(1).toString(), query.value(2).toString());
    if (key.isEmpty())
        return std::nullopt;
    if (std::optional<Instrument> entered = find(key))
        return entered;
    Instrument seen;
    seen.serial = key;
    return seen;
}
