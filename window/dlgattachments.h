// Copyright (c) 2026 The Tessra developers
// SPDX-License-Identifier: MIT
#pragma once

#include "insulation/attachment.h"

#include <QDialog>
#include <QSqlDatabase>

class AttachmentsPanel;

// The pictures and documents of one test, from the Tests view.
class DlgAttachments : public QDialog
{
    Q_OBJECT

public:
    DlgAttachments(QSqlDatabase journal, Attachment::Owner owner, const QString &ownerUuid, const QString &title,
                   QWidget *parent = nullptr);

    AttachmentsPanel *panel() const { return m_panel; }

private:
    AttachmentsPanel *m_panel = nullptr;
};
