// Copyright (c) 2026 The Tessra developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QMetaType>

// What waits in a journal to be shared with the team's server: ended
// sessions with their readings, and the other changes (tests of sessions
// already shared, register items, tests' details).
struct SyncBacklog
{
    bool known = false;
    int sessions = 0;
    qint64 readings = 0;
    int changes = 0;

    bool isEmpty() const { return sessions == 0 && changes == 0; }
};

Q_DECLARE_METATYPE(SyncBacklog)
