// Copyright (c) 2026 The Tessra developers
// SPDX-License-Identifier: MIT
#include "insulation/instrument.h"

// A meter without a serial number is told apart from other meters only by
// what its USB descriptors say, as the memory download tells its records
// apart; the slash keeps the two names from running together.
QString Instrument::keyOf(const QString &serialNumber, const QString &manufacturer, const QString &product)
{
    const QString serial = serialNumber.trimmed();
    if (!serial.isEmpty())
        return serial;
    const QString maker = manufacturer.trimmed();
    const QString name = product.trimmed();
    if (maker.isEmpty() && name.isEmpty())
        return QString();
    return QStringLiteral("%1 / %2").arg(maker, name);
}
