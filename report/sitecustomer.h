// Copyright (c) 2026 The Tessra developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// Whom a site's work is for, as its report's cover names them.
struct SiteCustomer
{
    QString name;
    // Its lines as typed.
    QString address;

    bool isEmpty() const { return name.trimmed().isEmpty() && address.trimmed().isEmpty(); }
};
