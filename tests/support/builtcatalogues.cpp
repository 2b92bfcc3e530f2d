// Copyright (c) 2026 The Tessra developers
// SPDX-License-Identifier: MIT
#include "support/builtcatalogues.h"

#include "support/tempworkdir.h"
#include "testpaths.h"

#include <QDir>
#include <QFile>

bool stageBuiltCatalogues(const TempWorkDir &dir)
{
    const QDir build(QStringLiteral(TESSRA_BUILD_DIR));
    QDir target(dir.path());
    if (!QFile::copy(build.filePath(QStringLiteral("zh_CN.qm")), target.filePath(QStringLiteral("zh_CN.qm"))))
        return false;
    target.mkpath(QStringLiteral("translations"));
    const QDir staged(build.filePath(QStringLiteral("translations")));
    const QStringList names = staged.entryList({QStringLiteral("*_zh_CN.qm")}, QDir::Files);
    for (const QString &name : names)
        QFile::copy(staged.filePath(name), target.filePath(QStringLiteral("translations/") + name));
    return names.contains(QStringLiteral("qt_zh_CN.qm"));
}
