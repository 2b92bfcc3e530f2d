// Copyright (c) 2026 The Tessra developers
// SPDX-License-Identifier: MIT
#include "report/reportsource.h"

#include "insulation/verdictrules.h"
#include "journal/attachmentstore.h"
#include "journal/instrumentstore.h"
#include "journal/equipmentstore.h"
#include "journal/readingstore.h"
#include "journal/teststore.h"

#include <QSqlQuery>

#include <algorithm>

ReportSource::ReportSource(QSqlDatabase journal)
    : m_journal(std::move(journal))
{
}

std::optional<ReportContent::Test> ReportSource::judged(qint64 testId) const
{
    const TestStore tests(m_journal);
    const ReadingStore readings(m_journal);
    const std::optional<InsulationTest> test = tests.load(testId, readings);
    if (!test)
        return std::nullopt;
    ReportContent::Test judged;
    judged.test = *test;
    judged.details = tests.details(testId);
    judged.values = CurveAnalysis::analyse(judged.test);
    judged.verdict = VerdictRules::judge(judged.test, judged.values, judged.details);
    judged.instrument = InstrumentStore(m_journal).ofTest(testId);
    const AttachmentStore attachments(m_journal);
    judged.attached = attachedTo(Attachment::Owner::Test, attachments.testUuid(testId));
    return judged;
}

// The item's own fields stand for it in each test's details: what belongs
// to the item comes from the register.
std::optional<ReportContent> ReportSource::forTest(qint64 testId)
{
    std::optional<ReportContent::Test> test = judged(testId);
    if (!test) {
        m_error = tr("The journal has no test %1.").arg(testId);
        return std::nullopt;
    }
    ReportContent content;
    content.scope = ReportContent::Scope::OneTest;
    content.made = QDateTime::currentDateTime();
    content.item = EquipmentStore(m_journal).findByTag(test->details.equipment);
    if (content.item) {
        content.trend = trendOf(content.item->id);
        content.itemAttached = attachedTo(Attachment::Owner::Item, content.item->uuid);
    }
    content.tests << *test;
    return content;
}

std::optional<ReportContent> ReportSource::forItem(const QString &tag, const QDate &from, const QDate &to)
{
    const EquipmentStore register_(m_journal);
    const std::optional<EquipmentItem> item = register_.findByTag(tag);
    if (!item) {
        m_error = tr("The register has no item %1.").arg(tag);
        return std::nullopt;
    }
    ReportContent content;
    content.scope = ReportContent::Scope::ItemTests;
    content.made = QDateTime::currentDateTime();
    content.item = item;
    content.itemAttached = attachedTo(Attachment::Owner::Item, item->uuid);
    content.from = from;
    content.to = to;
    const qint64 fromMs = from.isValid() ? from.startOfDay().toMSecsSinceEpoch() : -1;
    const qint64 toMs = to.isValid() ? to.addDays(1).startOfDay().toMSecsSinceEpoch() : -1;
    for (const qint64 testId : register_.testsOf(item->id, fromMs, toMs)) {
        if (const std::optional<ReportContent::Test> test = judged(testId))
            content.tests << *test;
    }
    content.trend = trendOf(item->id);
    return content;
}

std::optional<SiteReportContent> ReportSource::forSite(const QString &site, const QDate &from, const QDate &to,
                                                      const std::function<bool(int done, int total)> &progress)
{
    const EquipmentStore register_(m_journal);
    if (site.trimmed().isEmpty() || !register_.sites().contains(site)) {
        m_error = tr("The register has no site %1.").arg(site);
        return std::nullopt;
    }
    QList<EquipmentItem> items = register_.list();
    items.erase(std::remove_if(items.begin(), items.end(), [&site](const EquipmentItem &item) { return item.site != site; }),
                items.end());
    SiteReportContent content;
    content.site = site;
    content.from = from;
    content.to = to;
    content.made = QDateTime::currentDateTime();
    for (int index = 0; index < items.size(); ++index) {
        const std::optional<ReportContent> report = forItem(items.at(index).tag, from, to);
        if (report && !report->tests.isEmpty())
            content.items << SiteReportContent::summarised(*report);
        if (progress && !progress(index + 1, items.size())) {
            m_error = tr("Cancelled.");
            return std::nullopt;
        }
    }
    SiteReportContent::sortForSummary(content.items);
    content.collectInstrumentsAndTechnicians();
    return content;
}

// Every test is judged as the item is now, so that the trend compares like
// with like whatever each test was saved as.
QList<TrendAnalysis::Point> ReportSource::trendOf(qint64 itemId)
{
    QList<TrendAnalysis::Point> points;
    const EquipmentStore register_(m_journal);
    const std::optional<EquipmentItem> item = register_.find(itemId);
    if (!item)
        return points;
    const TestStore tests(m_journal);
    const ReadingStore readings(m_journal);
    for (const qint64 testId : register_.testsOf(itemId)) {
        const std::optional<InsulationTest> test = tests.load(testId, readings);
        if (test && !test->isMeasurement())
            points << TrendAnalysis::pointOf(*test, tests.details(testId), *item);
    }
    TrendAnalysis::flagFalls(points);
    return points;
}

// Pictures are decoded no larger than a column of the page prints them at
// 150 dpi (8.6 cm by 7 cm on A4); one whose bytes are missing or no longer
// decode is named as a document.
ReportContent::Attached ReportSource::attachedTo(Attachment::Owner owner, const QString &ownerUuid) const
{
    static const QSize printBox(600, 600);
    ReportContent::Attached attached;
    if (ownerUuid.isEmpty())
        return attached;
    const AttachmentStore store(m_journal);
    for (const Attachment &attachment : store.list(owner, ownerUuid)) {
        const QString caption = attachment.caption.isEmpty() ? attachment.fileName : attachment.caption;
        const QImage image = attachment.isPicture() ? store.picture(attachment, printBox) : QImage();
        if (image.isNull())
            attached.documents << (attachment.caption.isEmpty()
                                       ? attachment.fileName
                                       : QStringLiteral("%1 (%2)").arg(attachment.fileName, attachment.caption));
        else
            attached.pictures << ReportContent::Attached::Picture{image, caption};
    }
    return attached;
}
