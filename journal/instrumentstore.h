// Copyright (c) 2026 The Tessra developers
// SPDX-License-Identifier: MIT
#pragma once

#include "insulation/instrument.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <optional>

// The meters of a journal: those entered, with their model and
// calibration, and those its sessions were recorded with.
class InstrumentStore
{
public:
    explicit InstrumentStore(QSqlDatabase database);

    // Enters a meter or saves an edit of it as a new version; false (with
    // the reason) for one without a serial number.
    bool save(Instrument instrument);
    std::optional<Instrument> find(const QString &serial) const;
    // Every meter entered or seen, by serial number; a meter only seen has
    // neither model nor dates.
    QList<Instrument> list() const;
    // The meter the test was made with, as entered, or with no more than
    // its key when it was not; none when its session does not say.
    std::optional<Instrument> ofTest(qint64 testId) const;
    std::optional<Instrument> ofSession(qint64 sessionId) const;
    QString errorString() const { return m_error; }

private:
    QList<QString> seenKeys() const;

    QSqlDatabase m_database;
    QString m_error;
};
