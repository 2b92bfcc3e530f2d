// Copyright (c) 2026 The Tessra developers
// SPDX-License-Identifier: MIT
#include "window/templatewindow.h"

#include "insulation/predictiontext.h"
#include "insulation/runningprediction.h"
#include "models/panelview.h"
#include "ui_templatewindow.h"

#include <optional>

void TemplateWindow::updateDataToDisplay(QSharedPointer<DMMData> data)
{
    if (!data)
        return;
    const std::optional<PanelView> panel = PanelView::of(data);
    if (!panel)
        return;
    const PanelView &view = *panel;

    ui->lcdTop1->setText(view.top1);
    ui->lcdLeft1->setText(view.left1);
    ui->lcdVSet->setText(view.vSet);
    ui->lcdLeft2->setText(view.left2);
    ui->lcdVOut->setText(view.vOut);
    ui->lcdLeft3->setText(view.left3);
    ui->lcdLC->setText(view.lc);
    ui->lcdGreaterSign->setText(view.greaterSign);
    ui->lcdMain->setText(view.main);
    ui->lcdRight1->setText(view.right1);
    ui->lcdRight11->setText(view.right11);
    ui->lcdRight2->setText(view.right2);
    ui->lcdRight21->setText(view.right21);
    ui->lcdRight21->setStyleSheet(view.right21Style);
    ui->lcdRight3->setText(view.right3);
    ui->lcdRight31->setText(view.right31);
    ui->lcdTimeSet1->setText(view.timeSet1);
    ui->lcdTimeSet11->setText(view.timeSet11);
    ui->lcdTimeSet2->setText(view.timeSet2);
    ui->lcdTimeSet21->setText(view.timeSet21);
    ui->lcdTesting->setStyleSheet(view.testingStyle);
}

// An estimate beside the reading, never in it: the main reading and the
// meter's own PI stay as the meter gives them.
void TemplateWindow::showPrediction(const InsulationTest &test)
{
    if (!m_prediction)
        m_prediction = std::make_unique<RunningPrediction>();
    const std::optional<PiPrediction> prediction = m_prediction->update(test);
    ui->lcdTop2->setText(prediction ? PredictionText::shortLine(*prediction) : QString());
    ui->lcdTop2->setToolTip(prediction ? prediction->reasonText() : QString());
}

void TemplateWindow::clearPrediction()
{
    if (m_prediction)
        m_prediction->reset();
    ui->lcdTop2->clear();
    ui->lcdTop2->setToolTip(QString());
}

// The panel stays with the meter whichever table is in front: a test
// running while its memory is looked at must stay in sight, high voltage
// and all. Over the memory's table and chart it says so.
void TemplateWindow::showPanelSource()
{
    const bool memoryInFront = ui->tabWgTV->currentIndex() != 0;
    const bool say = memoryInFront && m_panelShowsLive;
    ui->lcdMainTop->setText(say ? tr("Live meter") : QString());
    ui->lcdMainTop->setToolTip(
        say ? tr("The panel shows what the meter measures now; the table and the chart show its memory.") : QString());
}
