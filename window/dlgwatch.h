// Copyright (c) 2026 The Tessra developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class DlgWatch;
}
class WindowWatch;

// Switches the live view for other devices on and off, chooses where it is
// served, and shows its address with the token and as a QR code.
class DlgWatch : public QDialog
{
    Q_OBJECT

public:
    DlgWatch(WindowWatch &watch, QWidget *parent = nullptr);
    ~DlgWatch() override;

    std::unique_ptr<Ui::DlgWatch> ui;

private:
    void fillAddresses();
    void apply();
    void showServed();

    WindowWatch &m_watch;
};
