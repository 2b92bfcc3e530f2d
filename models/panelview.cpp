// Copyright (c) 2026 The Tessra developers
// SPDX-License-Identifier: MIT
#include "models/panelview.h"

#include "meter/timebox.h"
#include "models/datamodel.h"

#include <QCoreApplication>

namespace {
const QString blank = QStringLiteral(" ");

QString overRangeSign(bool overRange)
{
    return overRange ? QStringLiteral(">") : blank;
}

QString testingStyle(bool testing)
{
    return testing ? QStringLiteral("background-color:#ff0000") : QString();
}

QString verdictText(quint8 result)
{
    if (result == 0)
        return QString();
    return result == 2 ? QStringLiteral("PASS") : QStringLiteral("FAIL");
}

QString verdictStyle(quint8 result)
{
    if (result == 0)
        return QString();
    return result == 2 ? QStringLiteral("color:#00ff00") : QStringLiteral("color:#ff0000");
}

// The left block and the test lamp shared by the insulation modes.
PanelView insulationView(DMMDataIR &record)
{
    PanelView view;
    view.left1 = QCoreApplication::translate("TemplateWindow", "Vset:");
    view.vSet = record.setVoltage.toString();
    view.left2 = QCoreApplication::translate("TemplateWindow", "Vout:");
    view.vOut = record.outputVoltage.toString();
    view.left3 = QCoreApplication::translate("TemplateWindow", "LC:");
    view.lc = record.leakageCurrent.toString();
    view.testingStyle = testingStyle(record.testing);
    return view;
}

PanelView irView(DMMDataIR &record)
{
    PanelView view = insulationView(record);
    view.greaterSign = overRangeSign(record.resistanceOverRange);
    view.main = record.resistance.toString();
    view.right1 = QStringLiteral("DAR:");
    view.right11 = record.dar.toString();
    view.right2 = QStringLiteral("PI:");
    view.right21 = record.pi.toString();
    view.right3 = QCoreApplication::translate("TemplateWindow", "Time:");
    view.right31 = TimeBox::convertString(record.testTime);
    return view;
}

PanelView timeView(DMMDataTime &record)
{
    PanelView view = insulationView(record);
    view.top1 = DMMData::modeTitle(DMMData::dmTime);
    view.greaterSign = overRangeSign(record.resistanceOverRange);
    view.main = record.resistance.toString();
    view.right3 = QCoreApplication::translate("TemplateWindow", "Time:");
    view.right31 = TimeBox::convertString(record.elapsedTime);
    view.timeSet1 = QCoreApplication::translate("TemplateWindow", "Time-Set:");
    view.timeSet11 = TimeBox::convertString(record.setTime);
    return view;
}

// PI and DAR: the ratio is the main reading, both resistances carry their
// own over-range sign inline.
PanelView ratioView(DMMDataPIDAR &record, const QString &caption, ValueBox &ratio)
{
    PanelView view = insulationView(record);
    view.top1 = caption;
    view.main = ratio.toString();
    view.right1 = QCoreApplication::translate("TemplateWindow", "RES1:");
    view.right11 = overRangeSign(record.resistanceOverRange) + record.resistance.toString();
    view.right2 = QCoreApplication::translate("TemplateWindow", "RES2:");
    view.right21 = overRangeSign(record.resistance2OverRange) + record.resistance2.toString();
    view.right3 = QCoreApplication::translate("TemplateWindow", "Time:");
    view.right31 = TimeBox::convertString(record.elapsedTime);
    view.timeSet1 = QCoreApplication::translate("TemplateWindow", "Time-Set1:");
    view.timeSet11 = TimeBox::convertString(record.setTime);
    view.timeSet2 = QCoreApplication::translate("TemplateWindow", "Time-Set2:");
    view.timeSet21 = TimeBox::convertString(record.setTime2);
    return view;
}

PanelView compView(DMMDataCOMP &record)
{
    PanelView view = insulationView(record);
    view.top1 = QStringLiteral("COMP");
    view.greaterSign = overRangeSign(record.resistanceOverRange);
    view.main = record.resistance.toString();
    view.right1 = QCoreApplication::translate("TemplateWindow", "RES-COMP:");
    view.right11 = record.compareLimit.toString();
    view.right2 = QCoreApplication::translate("TemplateWindow", "Result:");
    view.right21 = verdictText(record.result);
    view.right21Style = verdictStyle(record.result);
    return view;
}

PanelView capView(const QSharedPointer<DMMDataCAP> &record)
{
    PanelView view;
    view.top1 = QStringLiteral("CAP");
    view.left1 = QCoreApplication::translate("TemplateWindow", "Vset:");
    view.vSet = record->setVoltage.toString();
    view.main = DataModel::getCAPViewStr(record);
    view.testingStyle = testingStyle(record->testing);
    return view;
}

// The lamp stays dark in VOLT mode whatever the meter reports.
PanelView voltView(const QSharedPointer<DMMDataVOLT> &record)
{
    PanelView view;
    view.top1 = QStringLiteral("VOLT");
    view.main = DataModel::getVOLTViewStr(record);
    view.right11 = record->acdc;
    return view;
}

PanelView resView(DMMDataRES &record)
{
    PanelView view;
    view.top1 = QStringLiteral("RES");
    view.greaterSign = overRangeSign(record.overRange);
    view.main = record.resistance.toString();
    view.testingStyle = testingStyle(record.testing);
    return view;
}

// The view of a record, or none when its mode is unknown or its class does
// not fit its mode.
} // namespace

std::optional<PanelView> PanelView::of(const QSharedPointer<DMMData> &data)
{
    switch (data->mode) {
    case DMMData::dmIR:
        if (auto *record = dynamic_cast<DMMDataIR *>(data.data()))
            return irView(*record);
        break;
    case DMMData::dmTime:
        if (auto *record = dynamic_cast<DMMDataTime *>(data.data()))
            return timeView(*record);
        break;
    case DMMData::dmPI:
        if (auto *record = dynamic_cast<DMMDataPI *>(data.data()))
            return ratioView(*record, QStringLiteral("PI"), record->piRatio);
        break;
    case DMMData::dmDAR:
        if (auto *record = dynamic_cast<DMMDataDAR *>(data.data()))
            return ratioView(*record, QStringLiteral("DAR"), record->darRatio);
        break;
    case DMMData::dmCOMP:
        if (auto *record = dynamic_cast<DMMDataCOMP *>(data.data()))
            return compView(*record);
        break;
    case DMMData::dmCAP:
        if (const auto record = qSharedPointerDynamicCast<DMMDataCAP>(data))
            return capView(record);
        break;
    case DMMData::dmVOLT:
        if (const auto record = qSharedPointerDynamicCast<DMMDataVOLT>(data))
            return voltView(record);
        break;
    case DMMData::dmRES:
        if (auto *record = dynamic_cast<DMMDataRES *>(data.data()))
            return resView(*record);
        break;
    }
    return std::nullopt;
}
