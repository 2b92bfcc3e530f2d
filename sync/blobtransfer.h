// Copyright (c) 2026 The Tessra developers
// SPDX-License-Identifier: MIT
#pragma once

#include "sync/syncstep.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>

class QSqlError;
class ServerConnection;

// The bytes of pictures and documents, by their SHA-256. Before an
// attachment goes up its bytes do, unless the server has them already;
// after attachments came down, the bytes they name and the journal lacks
// come down, and are kept only when they are what their hash says.
class BlobTransfer
{
public:
    BlobTransfer(QSqlDatabase journal, ServerConnection &server, std::function<bool(SyncStep)> step);

    // The bytes of every attachment waiting to go up.
    [[nodiscard]] bool upload();
    // Inside the caller's server transaction.
    [[nodiscard]] bool download();

    int uploaded() const { return m_uploaded; }
    int downloaded() const { return m_downloaded; }
    QStringList notices() const { return m_notices; }
    QString errorString() const { return m_error; }

private:
    QStringList hashes(const QString &sql);
    bool serverHas(const QString &hash, bool &ok);
    bool send(const QString &hash);
    bool receive(const QString &hash);
    bool failLocal(const QString &reason);
    bool failServer(const QSqlError &error);

    QSqlDatabase m_journal;
    ServerConnection &m_server;
    std::function<bool(SyncStep)> m_step;
    int m_uploaded = 0;
    int m_downloaded = 0;
    QStringList m_notices;
    QString m_error;
};
