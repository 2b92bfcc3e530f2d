// Copyright (c) 2026 The Tessra developers
// SPDX-License-Identifier: MIT
#include "report/sitereportwriter.h"

#include "report/htmltable.h"
#include "report/pageframe.h"
#include "report/reportbody.h"
#include "report/reportpages.h"
#include "report/reporttext.h"
#include "report/signatureblock.h"
#include "report/sitesection.h"
#include "report/textblock.h"
#include "util/safefile.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QPdfWriter>
#include <QSaveFile>

#include <algorithm>
#include <memory>
#include <vector>

namespace {
// Laying the items out is the lesser part of the work, painting them the greater.
constexpr qint64 layoutShare = 300;
constexpr qint64 paintShare = 700;

// Adds the characters of `text` that `characters` lacks: the font is chosen
// for every character the report writes, and the whole report's text need
// not be held for that.
void addNewCharacters(const QString &text, std::vector<bool> &seen, QString &characters)
{
    for (const QChar character : text) {
        if (character.isSurrogate()) {
            characters += character; // beyond the first plane: rare, kept as they come
        } else if (!seen[character.unicode()]) {
            seen[character.unicode()] = true;
            characters += character;
        }
    }
}

std::unique_ptr<ReportBlock> textBlock(const QString &html, const QFont &font, QPdfWriter &pdf)
{
    return std::make_unique<TextBlock>(html, HtmlTable::styleSheet(), font, &pdf, pdf.width());
}
} // namespace

SiteReportWriter::SiteReportWriter(const SiteReportContent &content, const ReportOptions &options,
                                   const SiteCustomer &customer)
    : m_content(content)
    , m_options(options)
    , m_customer(customer)
{
}

// Who signs: the technician named in the options, or else whoever ran the tests.
QString SiteReportWriter::technician() const
{
    if (!m_options.technician.trimmed().isEmpty())
        return m_options.technician.trimmed();
    return m_content.technicians.join(QStringLiteral(", "));
}

bool SiteReportWriter::tell(qint64 done, qint64 total)
{
    if (m_progress)
        m_progress(done, total);
    return !m_cancelled;
}

int SiteReportWriter::draw(QIODevice &device)
{
    PageFrame::Texts texts;
    texts.company = m_options.company;
    texts.logoFile = m_options.logoFile;
    texts.date = ReportText::date((m_content.made.isValid() ? m_content.made : QDateTime::currentDateTime()).date());
    texts.technician = technician();
    texts.title = SiteSection::title(m_content);

    // The bodies first: the font must have every character of every one.
    std::vector<std::unique_ptr<ReportBody>> bodies;
    const QString cover = SiteSection::coverHtml(m_content, m_customer, texts.technician);
    const QString instruments = SiteSection::instrumentsHtml(m_content);
    const QString summary = SiteSection::summaryHtml(m_content);
    std::vector<bool> seen(0x10000);
    QString characters;
    addNewCharacters(cover + instruments + summary + PageFrame::allText(texts), seen, characters);
    for (const SiteReportContent::Item &item : qAsConst(m_content.items)) {
        bodies.push_back(std::make_unique<ReportBody>(item.report, texts.technician, ReportBody::Ending::None));
        addNewCharacters(bodies.back()->text(), seen, characters);
    }
    const QFont font = ReportPages::bodyFont(characters);

    QPdfWriter pdf(&device);
    ReportPages::setUp(pdf, m_options, texts.title);
    const PageFrame frame(texts, font, &pdf, pdf.width());
    ReportPages pages(frame, pdf);
    std::vector<std::unique_ptr<ReportBlock>> opening;
    opening.push_back(textBlock(cover, font, pdf));
    opening.push_back(textBlock(instruments, font, pdf));
    opening.push_back(textBlock(summary, font, pdf));
    opening.back()->setStartsPage(true);
    pages.add(std::move(opening));
    for (size_t index = 0; index < bodies.size(); ++index) {
        std::vector<std::unique_ptr<ReportBlock>> blocks =
            bodies.at(index)->blocks(font, &pdf, pdf.width(), ReportPages::dotsPerInch);
        blocks.front()->setStartsPage(true);
        // A signature alone on a page signs nothing that can be seen: the
        // last item goes with it.
        if (index + 1 == bodies.size())
            blocks.back()->setKeepWithNext(true);
        pages.add(std::move(blocks));
        if (!tell(layoutShare * qint64(index + 1) / qint64(bodies.size()), layoutShare + paintShare))
            return 0;
    }
    std::vector<std::unique_ptr<ReportBlock>> ending;
    ending.push_back(std::make_unique<SignatureBlock>(texts.technician, font, &pdf, pdf.width()));
    ending.back()->setKeepTogether(true);
    pages.add(std::move(ending));
    const int count = pages.paginate();
    const bool painted = pages.paint([this](int done, int total) {
        return tell(layoutShare + paintShare * done / std::max(1, total), layoutShare + paintShare);
    });
    return painted ? count : 0;
}

// Drawn straight into a temporary file beside the target, which replaces
// it only when whole: a failure or a cancellation leaves the file that was
// there before, or none. A report of a large site is tens of megabytes,
// which need not be held in memory too. Where no temporary can be made (a
// device, a directory that may not be written in) it is drawn in memory
// and written as the item report is.
bool SiteReportWriter::write(const QString &fileName)
{
    m_error.clear();
    m_pages = 0;
    const QFileInfo info(fileName);
    QSaveFile file(fileName);
    file.setDirectWriteFallback(false);
    const bool beside = !info.isDir() && (!info.exists() || info.isFile()) && file.open(QIODevice::WriteOnly);
    if (!beside)
        return writeThroughMemory(fileName);
    const int pages = draw(file);
    if (!finished(pages, fileName)) {
        file.cancelWriting();
        return false;
    }
    // What waits in the buffer is written first: the commit's own flush can
    // fall short on a full disk and still put the cut file in place.
    if (!file.flush() || !file.commit()) {
        m_error = tr("Cannot write %1: %2").arg(QDir::toNativeSeparators(fileName), file.errorString());
        file.cancelWriting();
        return false;
    }
    m_pages = pages;
    return true;
}

bool SiteReportWriter::writeThroughMemory(const QString &fileName)
{
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    const int pages = draw(buffer);
    buffer.close();
    if (!finished(pages, fileName))
        return false;
    SafeFile file(fileName);
    if (!file.open() || !file.write(pdf) || !file.commit()) {
        m_error = tr("Cannot write %1: %2").arg(QDir::toNativeSeparators(fileName), file.errorString());
        return false;
    }
    m_pages = pages;
    return true;
}

// Whether the drawing came to its end; why not, where it did not.
bool SiteReportWriter::finished(int pages, const QString &fileName)
{
    if (m_cancelled) {
        m_error = tr("The site report was cancelled.");
        return false;
    }
    if (pages == 0) {
        m_error = tr("Cannot write %1: the PDF could not be drawn").arg(QDir::toNativeSeparators(fileName));
        return false;
    }
    return true;
}
