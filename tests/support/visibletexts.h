// Copyright (c) 2026 The Tessra developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// Every text a window shows: labels, buttons, fields, the cells and headers
// of its lists and tables, and its charts' titles, tick labels and items.
QStringList visibleTexts(QWidget &root);

// The English names of months and weekdays, full or abbreviated, found in
// `text` as words: none belongs in a window or report in Chinese.
QStringList englishCalendarWords(const QString &text);
