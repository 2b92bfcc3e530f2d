// Copyright (c) 2026 The Tessra developers
// SPDX-License-Identifier: MIT
#include "journal/scopedtransaction.h"

#include <QSqlQuery>

ScopedTransaction::ScopedTransaction(QSqlDatabase database)
    : m_database(std::move(database))
    , m_active(m_database.transaction())
{
}

ScopedTransaction::~ScopedTransaction()
{
    if (m_active)
        m_database.rollback();
}

bool ScopedTransaction::commit()
{
    if (!m_active)
        return false;
    m_active = false;
    if (m_database.commit())
        return true;
    // A commit that failed on a full disk has already rolled back: a second
    // rollback would fail too and put its own error ("no transaction is
    // active") where callers read why the commit failed. As a statement its
    // error stays its own.
    QSqlQuery(m_database).exec(QStringLiteral("ROLLBACK"));
    return false;
}
