// Copyright (c) 2026 The Tessra developers
// SPDX-License-Identifier: MIT
#include "window/registerrow.h"

bool RegisterRow::operator<(const QTreeWidgetItem &other) const
{
    const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
    const QVariant mine = data(column, sortRole);
    const QVariant theirs = other.data(column, sortRole);
    if (mine.isValid() && theirs.isValid())
        return mine.toLongLong() < theirs.toLongLong();
    return QTreeWidgetItem::operator<(other);
}
