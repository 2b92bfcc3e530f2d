// Copyright (c) 2026 The Tessra developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QCoreApplication>
#include <QString>

struct SyncSettings;

// What kept the program from the team's server, recognised from the words
// of libpq and the server (English only, whatever the user's language) and
// told in a technician's words, with what to do about it.
class ServerProblem
{
    Q_DECLARE_TR_FUNCTIONS(ServerProblem)

public:
    enum class Kind {
        None,
        NoDriver,
        Unreachable,
        PasswordNeeded,
        LoginRefused,
        DatabaseMissing,
        EncryptionRequired,
        EncryptionRefused,
        CertificateNotTrusted,
        NoRights,
        SchemaMissing,
        SchemaOlder,
        SchemaNewer,
        ConnectionLost,
        Other
    };

    // The kind a failure to connect or a refused statement belongs to;
    // Other when the words are not recognised.
    static Kind classify(const QString &serverText);
    // One or two sentences for the user, naming the server and the login.
    static QString explain(Kind kind, const SyncSettings &settings);
};
