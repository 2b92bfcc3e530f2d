// Copyright (c) 2026 The Tessra developers
// SPDX-License-Identifier: MIT
#include "window/dlgattachments.h"

#include "window/attachmentspanel.h"

#include <QDialogButtonBox>
#include <QVBoxLayout>

DlgAttachments::DlgAttachments(QSqlDatabase journal, Attachment::Owner owner, const QString &ownerUuid,
                               const QString &title, QWidget *parent)
    : QDialog(parent)
    , m_panel(new AttachmentsPanel(this))
{
    setWindowTitle(title);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_panel);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    m_panel->setOwner(std::move(journal), owner, ownerUuid);
    resize(560, 420);
}
