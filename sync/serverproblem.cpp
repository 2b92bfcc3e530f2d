// Copyright (c) 2026 The Tessra developers
// SPDX-License-Identifier: MIT
#include "sync/serverproblem.h"

#include "sync/syncsettings.h"

#include <algorithm>
#include <vector>

namespace {
struct Phrases
{
    ServerProblem::Kind kind;
    // All of them must be there, or any one.
    bool all;
    std::vector<const char *> words;
};

// What libpq and the server say, lower case, for each kind. The first row
// that matches wins: a rule of pg_hba.conf that turns away a connection
// without encryption names the encryption, a refused login does not.
const std::vector<Phrases> &phrases()
{
    using Kind = ServerProblem::Kind;
    static const std::vector<Phrases> table = {
        {Kind::PasswordNeeded, false, {"no password supplied", "fe_sendauth"}},
        {Kind::CertificateNotTrusted, false,
         {"certificate verify failed", "root certificate file", "does not match host name",
          "certificate present, but not private key", "self-signed certificate", "self signed certificate",
          "unable to get local issuer certificate", "certificate has expired"}},
        {Kind::EncryptionRefused, false, {"server does not support ssl", "ssl was required"}},
        {Kind::EncryptionRequired, false, {"no encryption", "ssl off", "gssapi encryption required"}},
        {Kind::LoginRefused, false,
         {"password authentication failed", "authentication failed", "no pg_hba.conf entry", "pg_hba.conf rejects"}},
        // A role that does not exist is told as a refused login, above or below.
        {Kind::DatabaseMissing, true, {"database \"", "does not exist"}},
        {Kind::LoginRefused, true, {"role \"", "does not exist"}},
        {Kind::NoRights, false,
         {"permission denied", "must be owner", "must be member of role", "not have connect privilege"}},
        {Kind::ConnectionLost, false,
         {"server closed the connection", "terminating connection", "no connection to the server",
          "could not send data", "could not receive data", "connection to server was lost",
          "canceling statement due to statement timeout", "canceling statement due to lock timeout"}},
        {Kind::Unreachable, false,
         {"could not connect", "connection refused", "timeout expired", "could not translate host name",
          "no route to host", "network is unreachable", "name or service not known", "connection timed out",
          "temporary failure in name resolution", "connection to server at"}},
    };
    return table;
}

bool matches(const QString &lower, const Phrases &row)
{
    const auto found = [&lower](const char *word) { return lower.contains(QLatin1String(word)); };
    return row.all ? std::all_of(row.words.begin(), row.words.end(), found)
                   : std::any_of(row.words.begin(), row.words.end(), found);
}
} // namespace

ServerProblem::Kind ServerProblem::classify(const QString &serverText)
{
    const QString lower = serverText.toLower();
    for (const Phrases &row : phrases()) {
        if (matches(lower, row))
            return row.kind;
    }
    return Kind::Other;
}

QString ServerProblem::explain(Kind kind, const SyncSettings &settings)
{
    const QString server = settings.serverName();
    const QString user = settings.user.isEmpty() ? tr("your login") : settings.user;
    switch (kind) {
    case Kind::None:
        return QString();
    case Kind::NoDriver:
        return tr("Tessra cannot talk to a team server on this computer: Qt's PostgreSQL driver is not installed "
                  "(Debian: libqt5sql5-psql).");
    case Kind::Unreachable:
        return tr("The server %1 cannot be reached. Check the server address and port, and that this computer "
                  "is on the network the server is on.")
            .arg(server);
    case Kind::PasswordNeeded:
        return tr("The server %1 asks for the password of %2.").arg(server, user);
    case Kind::LoginRefused:
        return tr("The server %1 refused the login %2: the login name or the password is wrong, or the login "
                  "may not connect from this computer.")
            .arg(server, user);
    case Kind::DatabaseMissing:
        return tr("The server %1 is reached, but it has no database \"%2\". Check the database name.")
            .arg(server, settings.database);
    case Kind::EncryptionRequired:
        return tr("The server %1 accepts only encrypted connections: choose an encrypted connection.").arg(server);
    case Kind::EncryptionRefused:
        return tr("The server %1 offers no encryption, and an encrypted connection was chosen. Ask the "
                  "department's administrator to switch encryption on at the server.")
            .arg(server);
    case Kind::CertificateNotTrusted:
        return tr("The server %1 could not be confirmed as your team's server: its certificate is not signed by "
                  "your department's root certificate, or that certificate is missing, or the server address is "
                  "not the one in the certificate.")
            .arg(server);
    case Kind::NoRights:
        return tr("The login %1 is not in the technicians' group on the server %2, so it may not use Tessra's "
                  "tables. Ask the department's administrator to add it (team-server-add-technician.sql).")
            .arg(user, server);
    case Kind::SchemaMissing:
        return tr("The server %1 is not prepared for Tessra yet: its tables are missing. The department's "
                  "administrator makes them by connecting once as the tables' owner (see team-server.sql).")
            .arg(server);
    case Kind::SchemaOlder:
        return tr("The server %1 holds the tables of an older Tessra. The department's administrator brings them "
                  "up to date by connecting once with this version as the tables' owner; nothing was changed.")
            .arg(server);
    case Kind::SchemaNewer:
        return tr("The server %1 holds the tables of a newer Tessra: install that version to share through it. "
                  "Nothing was changed on the server.")
            .arg(server);
    case Kind::ConnectionLost:
        return tr("The connection to the server %1 was lost; it is tried again shortly.").arg(server);
    case Kind::Other:
        break;
    }
    return tr("The server %1 refused the connection or a change.").arg(server);
}
