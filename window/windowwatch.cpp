// Copyright (c) 2026 The Tessra developers
// SPDX-License-Identifier: MIT
#include "window/windowwatch.h"

#include "app/settingskeys.h"
#include "journal/sessionrecorder.h"
#include "web/accesstoken.h"
#include "window/dlgwatch.h"

#include <QSettings>

namespace {
QSettings openSettings()
{
    return QSettings(QLatin1String(SettingsKeys::fileName), QSettings::IniFormat);
}
} // namespace

WindowWatch::WindowWatch(SessionRecorder &recorder, QObject *parent)
    : QObject(parent)
{
    m_state.setDetailsSource([&recorder](const InsulationTest &test) { return recorder.detailsFor(test); });
    connect(&recorder, &SessionRecorder::testRunning, &m_state, &LiveState::followTest);
    connect(&recorder, &SessionRecorder::testKept, &m_state, &LiveState::keepTest);
    connect(&m_state, &LiveState::changed, &m_server, &WebServer::publish);
    m_server.publish(m_state.stateJson(), m_state.testsJson());
}

WindowWatch::Settings WindowWatch::loadSettings()
{
    const QSettings settings = openSettings();
    Settings loaded;
    loaded.enabled = settings.value(QLatin1String(SettingsKeys::watchEnabled), false).toBool();
    const QHostAddress address(settings.value(QLatin1String(SettingsKeys::watchAddress)).toString());
    if (address.protocol() == QAbstractSocket::IPv4Protocol)
        loaded.address = address;
    const int port = settings.value(QLatin1String(SettingsKeys::watchPort), defaultPort).toInt();
    if (port > 0 && port <= 65535)
        loaded.port = static_cast<quint16>(port);
    loaded.keepToken = settings.value(QLatin1String(SettingsKeys::watchKeepToken), false).toBool();
    return loaded;
}

QByteArray WindowWatch::tokenFor(const Settings &settings) const
{
    if (settings.keepToken) {
        const QByteArray kept = openSettings().value(QLatin1String(SettingsKeys::watchToken)).toByteArray();
        if (AccessToken::isWellFormed(kept))
            return kept;
    }
    return AccessToken::generate();
}

bool WindowWatch::apply(const Settings &settings)
{
    QSettings stored = openSettings();
    stored.setValue(QLatin1String(SettingsKeys::watchEnabled), settings.enabled);
    stored.setValue(QLatin1String(SettingsKeys::watchAddress), settings.address.toString());
    stored.setValue(QLatin1String(SettingsKeys::watchPort), settings.port);
    stored.setValue(QLatin1String(SettingsKeys::watchKeepToken), settings.keepToken);
    m_server.stop();
    if (!settings.enabled) {
        stored.remove(QLatin1String(SettingsKeys::watchToken));
        return true;
    }
    const QByteArray token = tokenFor(settings);
    if (settings.keepToken)
        stored.setValue(QLatin1String(SettingsKeys::watchToken), token);
    else
        stored.remove(QLatin1String(SettingsKeys::watchToken));
    stored.sync();
    return m_server.start(settings.address, settings.port, token);
}

void WindowWatch::startFromSettings()
{
    const Settings settings = loadSettings();
    if (settings.enabled && !apply(settings))
        emit failed(m_server.errorString());
}

void WindowWatch::showOptions(QWidget *parent)
{
    DlgWatch dialog(*this, parent);
    dialog.exec();
}
