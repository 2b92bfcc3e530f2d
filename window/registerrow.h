// Copyright (c) 2026 The Tessra developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QTreeWidgetItem>

// A row of the register's list that sorts a column by the value under
// `sortRole` where it has one (a date as a date, a count as a number), and
// by its text elsewhere.
class RegisterRow : public QTreeWidgetItem
{
public:
    static constexpr int sortRole = Qt::UserRole + 2;

    using QTreeWidgetItem::QTreeWidgetItem;

    bool operator<(const QTreeWidgetItem &other) const override;
};
