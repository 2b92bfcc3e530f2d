// Copyright (c) 2026 The Tessra developers
// SPDX-License-Identifier: MIT
#pragma once

#include "report/reportblock.h"

#include <QFont>
#include <QString>
#include <QVector>

#include <memory>

class QPaintDevice;
class QTextBlock;
class QTextDocument;
class QTextTable;
class QTextTableCell;

// Rich text laid out for the PDF device at the width of the page: its
// paragraphs may be cut between lines, its tables between rows, and a
// table's <thead> rows are its header for the parts continued on later
// pages. The layout is let go once measured and made again when the block
// is drawn: a long report's thousands of tables, all laid out and waiting
// for their pages, took hundreds of megabytes.
class TextBlock : public ReportBlock
{
public:
    TextBlock(const QString &html, const QString &styleSheet, const QFont &font, QPaintDevice *device, double width);
    ~TextBlock() override;

    void paint(QCPPainter &painter, double from, double to) const override;

protected:
    ReportPaginator::Block geometry() const override;

private:
    struct Line
    {
        double top;
        double bottom;
    };

    void findCuts();
    void addParagraphCuts(const QTextBlock &block);
    void addTableCuts(QTextTable *table);
    QVector<Line> cellLines(const QTextTableCell &cell) const;
    QVector<Line> blockLines(const QTextBlock &block) const;
    void addCutsBetweenLines(const QVector<Line> &lines);

    // The text laid out, made again where it was let go.
    QTextDocument &document() const;
    std::unique_ptr<QTextDocument> laidOut() const;

    QString m_html;
    QString m_styleSheet;
    QFont m_font;
    QPaintDevice *m_device;
    mutable std::unique_ptr<QTextDocument> m_document;
    double m_width = 0.0;
    ReportPaginator::Block m_geometry;
};
