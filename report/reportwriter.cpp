// Copyright (c) 2026 The Tessra developers
// SPDX-License-Identifier: MIT
#include "report/reportwriter.h"

#include "report/itemsection.h"
#include "report/pageframe.h"
#include "report/reportbody.h"
#include "report/reportpages.h"
#include "report/reporttext.h"
#include "util/safefile.h"

#include <QBuffer>
#include <QDir>
#include <QPdfWriter>

namespace {
// Who signs: the technician named in the options, or else whoever ran the tests.
QString technicianOf(const ReportContent &content, const ReportOptions &options)
{
    if (!options.technician.trimmed().isEmpty())
        return options.technician.trimmed();
    QStringList operators;
    for (const ReportContent::Test &test : content.tests) {
        const QString name = test.details.operatorName.trimmed();
        if (!name.isEmpty() && !operators.contains(name))
            operators << name;
    }
    return operators.join(QStringLiteral(", "));
}

// The number of pages drawn; 0 when the device could not be painted on.
int drawReport(const ReportContent &content, const ReportOptions &options, QIODevice &device)
{
    PageFrame::Texts texts;
    texts.company = options.company;
    texts.logoFile = options.logoFile;
    texts.date = ReportText::date((content.made.isValid() ? content.made : QDateTime::currentDateTime()).date());
    texts.technician = technicianOf(content, options);
    texts.title = ItemSection::title(content);
    const ReportBody body(content, texts.technician);
    const QFont font = ReportPages::bodyFont(body.text() + PageFrame::allText(texts));

    QPdfWriter pdf(&device);
    ReportPages::setUp(pdf, options, texts.title);
    const PageFrame frame(texts, font, &pdf, pdf.width());
    ReportPages pages(frame, pdf);
    pages.add(body.blocks(font, &pdf, pdf.width(), ReportPages::dotsPerInch));
    const int count = pages.paginate();
    return pages.paint() ? count : 0;
}
} // namespace

ReportWriter::ReportWriter(const ReportContent &content, const ReportOptions &options)
    : m_content(content)
    , m_options(options)
{
}

// Drawn in memory first, then written whole: a failure leaves the file that
// was there before, and a device (a printer's, /dev/null) is written in
// place rather than replaced by a file.
bool ReportWriter::write(const QString &fileName)
{
    m_error.clear();
    m_pages = 0;
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    const int pages = drawReport(m_content, m_options, buffer);
    buffer.close();
    if (pages == 0) {
        m_error = tr("Cannot write %1: the PDF could not be drawn").arg(QDir::toNativeSeparators(fileName));
        return false;
    }
    SafeFile file(fileName);
    if (!file.open() || !file.write(pdf) || !file.commit()) {
        m_error = tr("Cannot write %1: %2").arg(QDir::toNativeSeparators(fileName), file.errorString());
        return false;
    }
    m_pages = pages;
    return true;
}
