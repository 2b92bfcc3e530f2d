// Copyright (c) 2026 The Tessra developers
// SPDX-License-Identifier: MIT
#pragma once

#include "sync/serverprobe.h"
#include "sync/syncsettings.h"

#include <QDialog>

#include <memory>

namespace Ui {
class DlgSyncOptions;
}

// Where the team's server is, in a technician's words: its address, port
// and database, the login, and how the connection is protected (the
// recommended way first, the others with what they let through). The
// technical side (a service entry, the password file, what goes to the
// server's client library) waits behind Details. There is no field for the
// password on purpose. Test connection tries the settings as they stand,
// in the background, and says in plain words what failed.
class DlgSyncOptions : public QDialog
{
    Q_OBJECT

public:
    explicit DlgSyncOptions(const SyncSettings &settings, QWidget *parent = nullptr);
    ~DlgSyncOptions() override;

    SyncSettings settings() const;

    std::unique_ptr<Ui::DlgSyncOptions> ui;

private:
    void fill(const SyncSettings &settings);
    void enableFields(bool enabled);
    void explainTls();
    void showDetails(bool shown);
    void fitHeight();
    void describeParameters();
    void testConnection();
    void showProbeResult(const ServerProbe::Result &result);
    void forgetProbeResult();
    QString connectedText(const ServerProbe::Result &result) const;

    SyncSettings m_settings;
    ServerProbe m_probe;
};
