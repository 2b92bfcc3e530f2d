// Copyright (c) 2026 The Tessra developers
// SPDX-License-Identifier: MIT
#include "insulation/equipmentitem.h"

#include <QJsonArray>
#include <QJsonDocument>

void EquipmentItem::applyTo(TestDetails &details) const
{
    details.equipment = tag;
    details.kind = kind;
    details.ratedKilovolts = ratedKilovolts;
    details.insulationClass = insulationClass;
    details.winding = winding;
    details.baseCelsius = baseCelsius;
    details.medium = medium;
    details.makerMinimumMegohms = makerMinimumMegohms;
    details.makerMinimumCelsius = makerMinimumCelsius;
    details.makerMinimumPi = makerMinimumPi;
}

EquipmentItem EquipmentItem::describedBy(const TestDetails &details)
{
    EquipmentItem item;
    item.tag = details.equipment;
    item.kind = details.kind;
    item.ratedKilovolts = details.ratedKilovolts;
    item.insulationClass = details.insulationClass;
    item.winding = details.winding;
    item.baseCelsius = details.baseCelsius;
    item.medium = details.medium;
    item.makerMinimumMegohms = details.makerMinimumMegohms;
    item.makerMinimumCelsius = details.makerMinimumCelsius;
    item.makerMinimumPi = details.makerMinimumPi;
    return item;
}

QString EquipmentItem::Nameplate::fieldsText() const
{
    if (fields.isEmpty())
        return QString();
    QJsonArray pairs;
    for (const QPair<QString, QString> &field : fields)
        pairs.append(QJsonArray{field.first, field.second});
    return QString::fromUtf8(QJsonDocument(pairs).toJson(QJsonDocument::Compact));
}

QList<QPair<QString, QString>> EquipmentItem::Nameplate::fieldsFrom(const QString &text)
{
    QList<QPair<QString, QString>> fields;
    for (const QJsonValue &pair : QJsonDocument::fromJson(text.toUtf8()).array()) {
        const QJsonArray both = pair.toArray();
        if (both.size() == 2 && both.at(0).isString() && both.at(1).isString())
            fields.append({both.at(0).toString(), both.at(1).toString()});
    }
    return fields;
}
