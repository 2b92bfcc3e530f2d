// Copyright (c) 2026 The Tessra developers
// SPDX-License-Identifier: MIT
#pragma once

#include "sync/syncbacklog.h"
#include "sync/syncengine.h"

#include <QLabel>

// The sync's state in the window's status area: when it last finished, what
// waits to be shared, and why the last attempt failed while it keeps trying.
class SyncStatus : public QLabel
{
    Q_OBJECT

public:
    explicit SyncStatus(QWidget *parent = nullptr);

    void showSyncing();
    void showWaiting(const SyncBacklog &backlog, qint64 lastSyncMs);
    void showFinished(bool ok, const SyncReport &report, const QString &error);

    // "315 readings in 3 sessions waiting to be shared"; empty when nothing
    // waits or the journal cannot say.
    static QString backlogText(const SyncBacklog &backlog);

private:
    QString lastSyncText(qint64 lastSyncMs) const;
    QString withBacklog(const QString &state) const;

    SyncBacklog m_backlog;
    qint64 m_lastSyncMs = -1;
};
