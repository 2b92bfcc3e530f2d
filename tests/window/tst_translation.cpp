// Copyright (c) 2026 The Tessra developers
// SPDX-License-Identifier: MIT
#include "app/getlanguage.h"
#include "app/languageinstaller.h"
#include "journal/testcatalogue.h"
#include "models/datamodel.h"
#include "meter/mydmm.h"
#include "sim/democycle.h"
#include "support/builtcatalogues.h"
#include "support/meterinput.h"
#include "support/modalscript.h"
#include "support/samplerecords.h"
#include "support/tempworkdir.h"
#include "support/visibletexts.h"
#include "support/windowfixture.h"
#include "testpaths.h"
#include "window/templatewindow.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTabWidget>
#include <QTest>
#include <QTranslator>

class TestTranslation : public QObject
{
    Q_OBJECT

private slots:
    void chineseStartShowsChineseTexts();
    void chineseWindowsNameNoEnglishMonthOrDay();
};

// Started as the run command starts it, with "Language" set to "zh_CN".
void TestTranslation::chineseStartShowsChineseTexts()
{
    TempWorkDir dir;
    QVERIFY(stageBuiltCatalogues(dir));
    QSettings("options.ini", QSettings::IniFormat).setValue("Language", "zh_CN");
    QTranslator own;
    QTranslator toolkit;
    QVERIFY(installLanguage(*qApp, getLanguage(), own, toolkit));
    QVERIFY(!own.isEmpty());
    QVERIFY(!toolkit.isEmpty());

    {
        WindowFixture fixture;
        QCOMPARE(fixture.find<QAction>("actionStart")->text(), QStringLiteral("开始"));
        QCOMPARE(fixture.find<QAction>("actionExport")->text(), QStringLiteral("导出"));
        QCOMPARE(fixture.tables()->tabText(0), QStringLiteral("实时"));
        QCOMPARE(fixture.tables()->tabText(1), QStringLiteral("存储"));
        fixture.live(SampleRecords::ir());
        QCOMPARE(fixture.liveModel()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("序号"));

        ModalScript script;
        const auto &box = script.messageBox(QMessageBox::No);
        fixture.find<QAction>("actionClear")->trigger();
        QCOMPARE(box.text, QStringLiteral("清除当前显示的表格吗？\n日志保留其读数：可在“历史记录”中再次打开。"));
    }
    QCoreApplication::removeTranslator(&own);
    QCoreApplication::removeTranslator(&toolkit);
}

// Tables, lists and axes write dates as the program's language does; the
// system's locale (English here) once gave "Saturday, 12 December 2026".
void TestTranslation::chineseWindowsNameNoEnglishMonthOrDay()
{
    TempWorkDir dir;
    QVERIFY(stageBuiltCatalogues(dir));
    const QLocale before;
    QTranslator own;
    QTranslator toolkit;
    QVERIFY(installLanguage(*qApp, QStringLiteral("zh_CN"), own, toolkit));

    QStringList texts;
    {
        WindowFixture fixture;
        for (const int round : {1, 3}) {
            for (const QByteArray &frame : framesOfMode(DemoCycle(round).liveFrames(), DMMData::dmPI))
                feedMeter(*fixture.meter(), frame);
        }
        fixture.stored(SampleRecords::ir());
        TestDetails details;
        details.equipment = QStringLiteral("M-1");
        for (const InsulationTest &test : fixture.catalogue().tests())
            QVERIFY(fixture.catalogue().saveDetails(test.id, details));

        fixture.find<QAction>("actionTests")->trigger();
        fixture.find<QAction>("actionEquipment")->trigger();
        for (QWidget *window : QApplication::topLevelWidgets())
            texts << visibleTexts(*window);
        texts << visibleTexts(fixture.window());

        ModalScript script;
        script.dialog("DlgHistory", [&texts](QWidget *history) {
            texts << visibleTexts(*history);
            qobject_cast<QDialog *>(history)->reject();
        });
        fixture.find<QAction>("actionHistory")->trigger();
        QVERIFY(script.finished());
    }
    QCoreApplication::removeTranslator(&own);
    QCoreApplication::removeTranslator(&toolkit);
    QLocale::setDefault(before);

    QStringList english;
    for (const QString &text : qAsConst(texts)) {
        if (!englishCalendarWords(text).isEmpty())
            english << text;
    }
    QVERIFY2(english.isEmpty(), qPrintable(english.join(QLatin1String(" | "))));
    QVERIFY(texts.join(QLatin1Char(' ')).contains(QLatin1String("M-1")));
}

QTEST_MAIN(TestTranslation)
#include "tst_translation.moc"
