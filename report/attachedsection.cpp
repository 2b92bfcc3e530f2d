// Copyright (c) 2026 The Tessra developers
// SPDX-License-Identifier: MIT
#include "report/attachedsection.h"

#include "report/reporttext.h"

QString AttachedSection::itemHeadingHtml()
{
    return QStringLiteral("<p class=\"heading\">%1</p>").arg(ReportText::html(tr("Pictures of the item")));
}

QString AttachedSection::testHeadingHtml()
{
    return QStringLiteral("<p>%1</p>").arg(ReportText::html(tr("Pictures of the test")));
}

QString AttachedSection::documentsHtml(const QStringList &documents)
{
    if (documents.isEmpty())
        return QString();
    QStringList names;
    for (const QString &document : documents)
        names << ReportText::html(document);
    return QStringLiteral("<p><b>%1</b> %2</p>")
        .arg(ReportText::html(tr("Documents:")), names.join(QStringLiteral("; ")));
}
