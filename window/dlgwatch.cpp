// Copyright (c) 2026 The Tessra developers
// SPDX-License-Identifier: MIT
#include "window/dlgwatch.h"

#include "ui_dlgwatch.h"
#include "util/qrcodeimage.h"
#include "window/windowwatch.h"

#include <QNetworkInterface>
#include <QPixmap>
#include <QPushButton>

DlgWatch::DlgWatch(WindowWatch &watch, QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::DlgWatch>())
    , m_watch(watch)
{
    ui->setupUi(this);
    fillAddresses();
    const WindowWatch::Settings settings = WindowWatch::loadSettings();
    ui->cbEnabled->setChecked(m_watch.server().isRunning() || settings.enabled);
    const int index = ui->cbbAddress->findData(settings.address.toString());
    const bool onNetwork = settings.address != QHostAddress(QHostAddress::LocalHost) && index >= 0;
    ui->rbNetwork->setChecked(onNetwork);
    ui->rbLocal->setChecked(!onNetwork);
    if (index >= 0)
        ui->cbbAddress->setCurrentIndex(index);
    ui->rbNetwork->setEnabled(ui->cbbAddress->count() > 0);
    ui->cbbAddress->setEnabled(onNetwork);
    ui->spinPort->setValue(settings.port);
    ui->cbKeepToken->setChecked(settings.keepToken);
    connect(ui->rbNetwork, &QRadioButton::toggled, ui->cbbAddress, &QComboBox::setEnabled);
    connect(ui->buttonBox->button(QDialogButtonBox::Apply), &QPushButton::clicked, this, &DlgWatch::apply);
    connect(ui->buttonBox, &QDialogButtonBox::rejected, this, &DlgWatch::reject);
    showServed();
}

DlgWatch::~DlgWatch() = default;

// The machine's own IPv4 addresses on interfaces that are up; loopback is
// the other choice.
void DlgWatch::fillAddresses()
{
    const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &interface : interfaces) {
        if (!interface.flags().testFlag(QNetworkInterface::IsUp)
            || interface.flags().testFlag(QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry &entry : interface.addressEntries()) {
            const QHostAddress address = entry.ip();
            if (address.protocol() != QAbstractSocket::IPv4Protocol)
                continue;
            ui->cbbAddress->addItem(
                tr("%1 (%2)").arg(address.toString(), interface.humanReadableName()), address.toString());
        }
    }
}

void DlgWatch::apply()
{
    WindowWatch::Settings settings;
    settings.enabled = ui->cbEnabled->isChecked();
    if (ui->rbNetwork->isChecked() && ui->cbbAddress->currentIndex() >= 0)
        settings.address = QHostAddress(ui->cbbAddress->currentData().toString());
    settings.port = static_cast<quint16>(ui->spinPort->value());
    settings.keepToken = ui->cbKeepToken->isChecked();
    const bool served = m_watch.apply(settings);
    showServed();
    if (!served)
        ui->lblStatus->setText(m_watch.server().errorString());
}

void DlgWatch::showServed()
{
    const WebServer &server = m_watch.server();
    const QString url = server.url();
    ui->leAddress->setText(url);
    ui->leAddress->setCursorPosition(0);
    ui->lblQrCode->setPixmap(url.isEmpty() ? QPixmap() : QPixmap::fromImage(QrCodeImage::of(url, 3)));
    ui->lblStatus->setText(server.isRunning() ? tr("Serving. Open the address on the other device, or scan the code.")
                                              : tr("Not serving."));
}
