// Copyright (c) 2026 The Tessra developers
// SPDX-License-Identifier: MIT
#include "window/dlgsyncoptions.h"
#include "ui_dlgsyncoptions.h"

#include "sync/serverconnection.h"

#include <QDir>
#include <QLayout>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QScreen>

#include <limits>

DlgSyncOptions::DlgSyncOptions(const SyncSettings &settings, QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::DlgSyncOptions>())
    , m_settings(settings)
{
    ui->setupUi(this);
    ui->cbbTls->addItem(tr("Encrypted, and the server checked (recommended)"), QStringLiteral("verify-full"));
    ui->cbbTls->addItem(tr("Encrypted, but any server accepted"), QStringLiteral("require"));
    ui->cbbTls->addItem(tr("Encrypted only if the server offers it, any server accepted"), QStringLiteral("prefer"));
    ui->cbbTls->addItem(tr("Not encrypted"), QStringLiteral("disable"));
    ui->labelDetails->setText(
        tr("Tessra connects through libpq, PostgreSQL's client library. A service name is looked up in "
           "~/.pg_service.conf (or the file PGSERVICEFILE names) and fills in what is left empty above. The "
           "password comes from ~/.pgpass (or the file PGPASSFILE names; one line per server, "
           "host:port:database:login:password, readable by you alone), or is asked once per run. The server's "
           "certificate is checked against %1.")
            .arg(QDir::toNativeSeparators(SyncSettings::rootCertificatePath())));
    ui->editService->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[A-Za-z0-9_.-]*")), ui->editService));
    connect(ui->cbEnabled, &QCheckBox::toggled, this, &DlgSyncOptions::enableFields);
    connect(ui->cbbTls, qOverload<int>(&QComboBox::currentIndexChanged), this, &DlgSyncOptions::explainTls);
    connect(ui->btnDetails, &QToolButton::toggled, this, &DlgSyncOptions::showDetails);
    connect(ui->btnTest, &QPushButton::clicked, this, &DlgSyncOptions::testConnection);
    connect(&m_probe, &ServerProbe::finished, this, &DlgSyncOptions::showProbeResult);
    for (QLineEdit *edit : {ui->editHost, ui->editDatabase, ui->editUser, ui->editService})
        connect(edit, &QLineEdit::textChanged, this, &DlgSyncOptions::forgetProbeResult);
    connect(ui->spinPort, qOverload<int>(&QSpinBox::valueChanged), this, &DlgSyncOptions::forgetProbeResult);
    connect(ui->cbbTls, qOverload<int>(&QComboBox::currentIndexChanged), this, &DlgSyncOptions::forgetProbeResult);
    fill(settings);
    explainTls();
    forgetProbeResult();
}

DlgSyncOptions::~DlgSyncOptions() = default;

void DlgSyncOptions::fill(const SyncSettings &settings)
{
    ui->cbEnabled->setChecked(settings.enabled);
    ui->editHost->setText(settings.host);
    ui->spinPort->setValue(settings.port);
    ui->editDatabase->setText(settings.database);
    ui->editUser->setText(settings.user);
    ui->editService->setText(settings.service);
    ui->cbbTls->setCurrentIndex(qMax(0, ui->cbbTls->findData(settings.tls)));
    // A service entry set up by hand stays in sight.
    ui->btnDetails->setChecked(!settings.service.isEmpty());
    showDetails(ui->btnDetails->isChecked());
    enableFields(settings.enabled);
}

void DlgSyncOptions::enableFields(bool enabled)
{
    for (QWidget *field : {static_cast<QWidget *>(ui->editHost), static_cast<QWidget *>(ui->spinPort),
                           static_cast<QWidget *>(ui->editDatabase), static_cast<QWidget *>(ui->editUser),
                           static_cast<QWidget *>(ui->editService), static_cast<QWidget *>(ui->cbbTls)})
        field->setEnabled(enabled);
    ui->btnTest->setEnabled(enabled && !m_probe.isRunning());
}

// What a choice other than the recommended one lets through, in plain words.
void DlgSyncOptions::explainTls()
{
    const QString mode = ui->cbbTls->currentData().toString();
    QString warning;
    if (mode == QLatin1String("verify-full")) {
        if (!SyncSettings::hasRootCertificate())
            warning = tr("The server is checked against your department's root certificate, which Tessra looks for "
                         "in %1; it is not there yet.")
                          .arg(QDir::toNativeSeparators(SyncSettings::rootCertificatePath()));
    } else if (mode == QLatin1String("require")) {
        warning = tr("Warning: Tessra does not check that it talks to your team's server. Anyone who can redirect "
                     "the connection can pose as the server and receive every test and the password.");
    } else if (mode == QLatin1String("prefer")) {
        warning = tr("Warning: if the server offers no encryption, everything goes over the network as plain text, "
                     "the password included, and Tessra does not check that it talks to your team's server.");
    } else {
        warning = tr("Warning: everything goes over the network as plain text, the password included.");
    }
    ui->labelTlsWarning->setText(warning);
    ui->labelTlsWarning->setVisible(!warning.isEmpty());
}

void DlgSyncOptions::showDetails(bool shown)
{
    ui->btnDetails->setArrowType(shown ? Qt::DownArrow : Qt::RightArrow);
    ui->groupDetails->setVisible(shown);
    describeParameters();
    fitHeight();
}

// Wrapped text needs the height it takes at the dialog's width, which the
// layout's own size hint does not know.
void DlgSyncOptions::fitHeight()
{
    layout()->activate();
    const int needed = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width()) : sizeHint().height();
    resize(width(), qMax(needed, minimumSizeHint().height()));
    // Grown downwards, it stays on its screen.
    const QRect available = screen()->availableGeometry();
    const int below = frameGeometry().bottom() - available.bottom();
    if (isVisible() && below > 0)
        move(x(), qMax(available.top(), y() - below));
}

// The parameters as libpq gets them, the password left out.
void DlgSyncOptions::describeParameters()
{
    const SyncSettings current = settings();
    QStringList parameters;
    if (!current.host.isEmpty())
        parameters << QStringLiteral("host=") + current.host;
    parameters << QStringLiteral("port=%1").arg(current.port);
    if (!current.database.isEmpty())
        parameters << QStringLiteral("dbname=") + current.database;
    if (!current.user.isEmpty())
        parameters << QStringLiteral("user=") + current.user;
    parameters << ServerConnection::connectOptions(current).split(QLatin1Char(';'));
    ui->labelParameters->setText(tr("Connection parameters: %1").arg(parameters.join(QLatin1Char(' '))));
}

// Tried as the sync would try it, with the password given in this run.
void DlgSyncOptions::testConnection()
{
    const SyncSettings current = settings();
    if (current.host.isEmpty() && current.service.isEmpty()) {
        ui->labelTestResult->setText(tr("Enter the server address first."));
        return;
    }
    if (!m_probe.start(current))
        return;
    ui->btnTest->setEnabled(false);
    ui->labelTestResult->setText(tr("Connecting to %1…").arg(current.serverName()));
    ui->labelTestResult->setToolTip(QString());
    ui->labelServerSaid->clear();
    ui->labelServerSaid->hide();
}

void DlgSyncOptions::showProbeResult(const ServerProbe::Result &result)
{
    ui->btnTest->setEnabled(ui->cbEnabled->isChecked());
    QString text = result.ok() ? connectedText(result) : result.message;
    if (result.problem == ServerProblem::Kind::PasswordNeeded)
        text += QLatin1Char(' ')
                + tr("Tessra asks for it when it first shares in a run, or takes it from the password file (see "
                     "Details).");
    ui->labelTestResult->setText(text);
    ui->labelTestResult->setToolTip(result.detail);
    ui->labelServerSaid->setText(tr("The server said: %1").arg(result.detail));
    ui->labelServerSaid->setVisible(!result.detail.isEmpty());
    fitHeight();
}

// An older result says nothing of settings changed since.
void DlgSyncOptions::forgetProbeResult()
{
    if (m_probe.isRunning())
        return;
    ui->labelTestResult->clear();
    ui->labelTestResult->setToolTip(QString());
    ui->labelServerSaid->clear();
    ui->labelServerSaid->hide();
    describeParameters();
}

QString DlgSyncOptions::connectedText(const ServerProbe::Result &result) const
{
    if (result.readings < 0 || result.sessions < 0)
        return tr("Connected: the server is ready for Tessra.");
    const auto count = [](qint64 n) { return int(qMin<qint64>(n, std::numeric_limits<int>::max())); };
    const QString readings = result.readings == 1 ? tr("1 reading") : tr("%Ln readings", nullptr, count(result.readings));
    const QString sessions = result.sessions == 1 ? tr("1 session") : tr("%Ln sessions", nullptr, count(result.sessions));
    return tr("Connected: the server keeps %1 in %2.").arg(readings, sessions);
}

// The password asked for this run stays with the settings it was asked for.
SyncSettings DlgSyncOptions::settings() const
{
    SyncSettings settings = m_settings;
    settings.enabled = ui->cbEnabled->isChecked();
    settings.host = ui->editHost->text().trimmed();
    settings.port = ui->spinPort->value();
    settings.database = ui->editDatabase->text().trimmed();
    settings.user = ui->editUser->text().trimmed();
    settings.service = ui->editService->text().trimmed();
    settings.tls = ui->cbbTls->currentData().toString();
    return settings;
}
