/*
 * Keeps the panel indicator's autostart entry and its running process in step with one on/off
 * switch. The switch's state is read from whether the entry file exists, in the constructor, in
 * refresh and at the end of setOn, rather than taken from what was asked. A watcher on the
 * status-notifier watcher's bus name calls refresh when a panel appears or goes. note() gives the
 * last failure of setOn first, then the missing-panel note.
 */
#include "ui/settings/panel_indicator_switch.h"

#include "platform/linux/panel_indicator_setting.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QFileInfo>
#include <QProcess>

namespace corvane {

PanelIndicatorSwitch::Command PanelIndicatorSwitch::thisProgram() {
    return {QCoreApplication::applicationFilePath(), {QStringLiteral("--indicator")}};
}

// An empty `autostartFile` falls back to indicatorAutostartFile(); the watcher uses m_bus, so
// m_bus must be initialised before it, as the member order ensures.
PanelIndicatorSwitch::PanelIndicatorSwitch(QDBusConnection bus, QString autostartFile,
                                           Command command, QObject* parent)
    : QObject(parent), m_bus(std::move(bus)),
      m_autostartFile(autostartFile.isEmpty() ? indicatorAutostartFile()
                                              : std::move(autostartFile)),
      m_command(std::move(command)),
      m_panelWatcher(QStringLiteral("org.kde.StatusNotifierWatcher"), m_bus,
                     QDBusServiceWatcher::WatchForOwnerChange) {
    connect(&m_panelWatcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
            &PanelIndicatorSwitch::refresh);
    // An empty path counts as off, since no entry can exist there.
    m_on = !m_autostartFile.isEmpty() && QFileInfo::exists(m_autostartFile);
}

QString PanelIndicatorSwitch::note() const {
    if (!m_failure.isEmpty())
        return m_failure;
    if (!m_panelShowsIndicators) {
        return noIndicatorPanelNote(qEnvironmentVariable("XDG_CURRENT_DESKTOP"));
    }
    return {};
}

void PanelIndicatorSwitch::refresh() {
    const bool on = !m_autostartFile.isEmpty() && QFileInfo::exists(m_autostartFile);
    const bool panel = panelShowsIndicators(m_bus);
    // Emits only when a value QML shows has changed, so refreshing each time the sheet opens
    // redraws nothing when all is as before.
    if (on == m_on && panel == m_panelShowsIndicators)
        return;
    m_on = on;
    m_panelShowsIndicators = panel;
    Q_EMIT changed();
}

void PanelIndicatorSwitch::setOn(bool on) {
    // Each attempt starts without the previous failure; a success leaves the note to the panel
    // check.
    m_failure.clear();
    if (on) {
        if (const auto error = writeIndicatorAutostart(
                m_autostartFile, indicatorAutostartEntry(m_command.program, m_command.arguments))) {
            m_failure = QCoreApplication::translate("PanelIndicatorSetting", "Not turned on: %1.")
                            .arg(*error);
        } else {
            // Reached only after the entry was written, so the indicator is not started by a
            // switch that will not start it at the next login.
            start();
        }
    } else {
        if (const auto error = removeIndicatorAutostart(m_autostartFile)) {
            m_failure =
                QCoreApplication::translate("PanelIndicatorSetting", "Still starts at login: %1.")
                    .arg(*error);
        }
        // The quit request goes out even when removing the entry failed, so the running indicator
        // ends now while the note says it still starts at login.
        askToQuit();
    }
    // Re-read rather than set from `on`: after a failed write or removal the switch shows what the
    // next login will really do.
    m_on = !m_autostartFile.isEmpty() && QFileInfo::exists(m_autostartFile);
    m_panelShowsIndicators = panelShowsIndicators(m_bus);
    Q_EMIT changed();
}

void PanelIndicatorSwitch::start() {
    // One indicator runs at a time: it owns its name, and a second one would end at once.
    if (m_bus.interface() && m_bus.interface()->isServiceRegistered(kIndicatorBusName))
        return;
    // Detached, so the indicator runs on after this window closes.
    if (!QProcess::startDetached(m_command.program, m_command.arguments)) {
        m_failure = QCoreApplication::translate("PanelIndicatorSetting",
                                                "It starts at the next login; it could not be "
                                                "started now (%1).")
                        .arg(m_command.program);
    }
}

void PanelIndicatorSwitch::askToQuit() {
    if (!m_bus.isConnected())
        return;
    // NoBlock sends the call without waiting for an answer, so the sheet is not held up when no
    // indicator owns the name to reply.
    m_bus.call(QDBusMessage::createMethodCall(kIndicatorBusName, kIndicatorControlPath,
                                              kIndicatorControlInterface, QStringLiteral("Quit")),
               QDBus::NoBlock);
}

} // namespace corvane
