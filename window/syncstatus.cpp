// Copyright (c) 2026 The Tessra developers
// SPDX-License-Identifier: MIT
#include "window/syncstatus.h"
#include "util/datetext.h"

#include <QDateTime>

#include <limits>

namespace {
// English has a word for one of a thing; other languages take the count.
int clamped(qint64 count)
{
    return int(qMin<qint64>(count, std::numeric_limits<int>::max()));
}
} // namespace

SyncStatus::SyncStatus(QWidget *parent)
    : QLabel(parent)
{
    setObjectName(QStringLiteral("syncStatus"));
    setText(tr("Team server: not synced yet"));
}

void SyncStatus::showSyncing()
{
    setText(withBacklog(tr("Team server: syncing…")));
}

void SyncStatus::showWaiting(const SyncBacklog &backlog, qint64 lastSyncMs)
{
    m_backlog = backlog;
    m_lastSyncMs = lastSyncMs;
    setText(withBacklog(lastSyncText(lastSyncMs)));
}

void SyncStatus::showFinished(bool ok, const SyncReport &report, const QString &error)
{
    m_backlog = report.backlog;
    if (ok)
        m_lastSyncMs = report.finishedMs;
    setText(withBacklog(ok ? lastSyncText(m_lastSyncMs) : tr("Team server: sync failed, trying again")));
    setToolTip(ok ? QString() : error);
}

QString SyncStatus::lastSyncText(qint64 lastSyncMs) const
{
    if (lastSyncMs < 0)
        return tr("Team server: not synced yet");
    const QDateTime when = QDateTime::fromMSecsSinceEpoch(lastSyncMs);
    return tr("Team server: synced %1").arg(DateText::dateTime(when, DateText::Seconds::Left));
}

QString SyncStatus::withBacklog(const QString &state) const
{
    const QString waiting = backlogText(m_backlog);
    return waiting.isEmpty() ? state : tr("%1; %2").arg(state, waiting);
}

QString SyncStatus::backlogText(const SyncBacklog &backlog)
{
    if (!backlog.known || backlog.isEmpty())
        return QString();
    const int readings = clamped(backlog.readings);
    const QString changes =
        backlog.changes == 1 ? tr("1 change") : tr("%Ln changes", nullptr, backlog.changes);
    if (backlog.sessions == 0)
        return tr("%1 waiting to be shared").arg(changes);
    const QString inSessions = tr("%1 in %2").arg(
        readings == 1 ? tr("1 reading") : tr("%Ln readings", nullptr, readings),
        backlog.sessions == 1 ? tr("1 session") : tr("%Ln sessions", nullptr, backlog.sessions));
    return backlog.changes == 0 ? tr("%1 waiting to be shared").arg(inSessions)
                                : tr("%1 and %2 waiting to be shared").arg(inSessions, changes);
}
