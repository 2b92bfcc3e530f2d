// Copyright (c) 2026 The Tessra developers
// SPDX-License-Identifier: MIT
#pragma once

#include "report/reportcontent.h"

#include <QCoreApplication>
#include <QString>

// What was attached to an item or a test, as the report writes it: a
// heading above its pictures, and its documents listed by name.
class AttachedSection
{
    Q_DECLARE_TR_FUNCTIONS(AttachedSection)

public:
    AttachedSection() = delete;

    static QString itemHeadingHtml();
    static QString testHeadingHtml();
    // Empty when there are none.
    static QString documentsHtml(const QStringList &documents);
};
