// Copyright (c) 2026 The Tessra developers
// SPDX-License-Identifier: MIT
#include "report/worklistpdf.h"
#include "support/tempworkdir.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

namespace {
QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

QList<WorkList::Entry> entriesOf(int items)
{
    QList<WorkList::Entry> entries;
    for (int i = 1; i <= items; ++i) {
        WorkList::Entry entry;
        entry.item.tag = QStringLiteral("M-%1").arg(i);
        entry.item.description = QStringLiteral("Pump motor %1").arg(i);
        entry.item.site = QStringLiteral("North works");
        entry.item.location = QStringLiteral("Hall %1").arg(i % 4 + 1);
        entry.due.state = i % 2 ? DueDate::State::Overdue : DueDate::State::Due;
        entry.due.next = QDate(2026, 12, 1).addDays(i);
        entry.points = {{QStringLiteral("U-E"), i == 1}, {QStringLiteral("V-E"), false}, {QStringLiteral("W-E"), false}};
        entries << entry;
    }
    return entries;
}
} // namespace

class TestWorkListPdf : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void checklistFitsOnePage_data();
    void checklistFitsOnePage();
};

void TestWorkListPdf::initTestCase()
{
    for (const char *tool : {"pdftotext", "pdfinfo"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            QFAIL(qPrintable(QStringLiteral("%1 (poppler-utils) is needed to read the lists back").arg(tool)));
    }
}

void TestWorkListPdf::checklistFitsOnePage_data()
{
    QTest::addColumn<int>("items");
    QTest::addColumn<bool>("onePage");
    QTest::newRow("a morning's round") << 4 << true;
    QTest::newRow("a whole hall, set smaller") << 20 << true;
    QTest::newRow("more than a page holds goes on over pages") << 60 << false;
}

// Every item and point on one page, with the day, the site, the company and
// the technician at its head; a list too long for any readable size goes on
// over pages rather than losing its last items.
void TestWorkListPdf::checklistFitsOnePage()
{
    QFETCH(int, items);
    QFETCH(bool, onePage);
    const TempWorkDir dir;
    ReportOptions options;
    options.company = QStringLiteral("Acme Maintenance");
    options.technician = QStringLiteral("Li Wei");
    WorkListPdf pdf(entriesOf(items), options, QDate(2026, 12, 12));
    const QString file = dir.filePath(QStringLiteral("work-list.pdf"));
    QVERIFY2(pdf.write(file), qPrintable(pdf.errorString()));

    const QRegularExpression pages(QStringLiteral("Pages:\\s+(\\d+)"));
    const int pageCount = pages.match(run(QStringLiteral("pdfinfo"), {file})).captured(1).toInt();
    QVERIFY2(onePage ? pageCount == 1 : pageCount > 1, qPrintable(QString::number(pageCount)));
    const QString text = run(QStringLiteral("pdftotext"), {file, QStringLiteral("-")}).simplified();
    for (const QString &expected : {QStringLiteral("Work list of"), QStringLiteral("North works"),
                                    QStringLiteral("Acme Maintenance"), QStringLiteral("Li Wei"),
                                    QStringLiteral("M-1 "), QStringLiteral("M-%1").arg(items),
                                    QStringLiteral("Pump motor %1").arg(items), QStringLiteral("W-E")})
        QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" missing from: ") + text.left(400)));
}

QTEST_MAIN(TestWorkListPdf)
#include "tst_worklistpdf.moc"
