// Copyright (c) 2026 The Tessra developers
// SPDX-License-Identifier: MIT
#include "support/visibletexts.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTextEdit>
#include <qcustomplot.h>

namespace {
void addModelTexts(const QAbstractItemModel &model, const QModelIndex &parent, QStringList &texts)
{
    for (int row = 0; row < model.rowCount(parent); ++row) {
        for (int column = 0; column < model.columnCount(parent); ++column) {
            const QModelIndex index = model.index(row, column, parent);
            texts << index.data(Qt::DisplayRole).toString() << index.data(Qt::ToolTipRole).toString();
            if (column == 0 && model.hasChildren(index))
                addModelTexts(model, index, texts);
        }
    }
}

void addHeaderTexts(const QAbstractItemModel &model, QStringList &texts)
{
    for (int column = 0; column < model.columnCount(); ++column)
        texts << model.headerData(column, Qt::Horizontal).toString();
}

void addPlotTexts(QCustomPlot &plot, QStringList &texts)
{
    plot.replot(QCustomPlot::rpImmediateRefresh);
    for (QCPAxisRect *rect : plot.axisRects()) {
        for (QCPAxis *axis : rect->axes())
            texts << axis->label() << axis->tickVectorLabels().toList();
    }
    for (int i = 0; i < plot.itemCount(); ++i) {
        if (const auto *text = qobject_cast<QCPItemText *>(plot.item(i)))
            texts << text->text();
    }
    for (int i = 0; i < plot.plottableCount(); ++i)
        texts << plot.plottable(i)->name();
    for (QCPLayoutElement *element : plot.plotLayout()->elements(true)) {
        if (const auto *title = qobject_cast<QCPTextElement *>(element))
            texts << title->text();
    }
}
} // namespace

QStringList visibleTexts(QWidget &root)
{
    QStringList texts{root.windowTitle()};
    QList<QWidget *> widgets = root.findChildren<QWidget *>();
    widgets.prepend(&root);
    for (QWidget *widget : qAsConst(widgets)) {
        texts << widget->toolTip();
        if (const auto *label = qobject_cast<QLabel *>(widget))
            texts << label->text();
        else if (const auto *button = qobject_cast<QAbstractButton *>(widget))
            texts << button->text();
        else if (const auto *line = qobject_cast<QLineEdit *>(widget))
            texts << line->text() << line->placeholderText();
        else if (const auto *spin = qobject_cast<QAbstractSpinBox *>(widget))
            texts << spin->text();
        else if (const auto *group = qobject_cast<QGroupBox *>(widget))
            texts << group->title();
        else if (const auto *edit = qobject_cast<QTextEdit *>(widget))
            texts << edit->toPlainText();
        else if (const auto *plain = qobject_cast<QPlainTextEdit *>(widget))
            texts << plain->toPlainText();
        else if (auto *plot = qobject_cast<QCustomPlot *>(widget))
            addPlotTexts(*plot, texts);
        if (const auto *combo = qobject_cast<QComboBox *>(widget)) {
            for (int i = 0; i < combo->count(); ++i)
                texts << combo->itemText(i);
        }
        if (const auto *view = qobject_cast<QAbstractItemView *>(widget); view && view->model()) {
            addModelTexts(*view->model(), view->rootIndex(), texts);
            addHeaderTexts(*view->model(), texts);
        }
    }
    texts.removeAll(QString());
    return texts;
}

QStringList englishCalendarWords(const QString &text)
{
    static const QRegularExpression names(QStringLiteral(
        "\\b(January|February|March|April|May|June|July|August|September|October|November|December"
        "|Jan|Feb|Mar|Apr|Jun|Jul|Aug|Sep|Sept|Oct|Nov|Dec"
        "|Monday|Tuesday|Wednesday|Thursday|Friday|Saturday|Sunday|Mon|Tue|Wed|Thu|Fri|Sat|Sun)\\b"));
    QStringList found;
    QRegularExpressionMatchIterator it = names.globalMatch(text);
    while (it.hasNext())
        found << it.next().captured(1);
    return found;
}
