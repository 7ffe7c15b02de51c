/*
 * Turns Qt's application state into a phase, starts or stops the monitor's sampling by that phase,
 * and keeps the screen from blanking while the screen-on rule holds. SceneLifecycle re-checks the
 * rule whenever the preference, the snapshot or the phase changes, and calls the inhibitor only
 * when the outcome differs from the last one. Until followApplicationState or setPhase gives it a
 * phase, the rule counts the phase as inactive, so the screen is not kept awake.
 */
#include "ui/shell/scene_lifecycle.h"

#include "monitor/power_monitor.h"
#include "platform/linux/screen_inhibitor.h"

#include <QGuiApplication>

namespace corvane {

ScenePhase scenePhaseOf(Qt::ApplicationState state) {
    switch (state) {
    case Qt::ApplicationActive: return ScenePhase::active;
    case Qt::ApplicationInactive: return ScenePhase::inactive;
    case Qt::ApplicationHidden:
    case Qt::ApplicationSuspended: return ScenePhase::background;
    }
    // Reached only for a value outside the four named states, which is then counted as inactive.
    return ScenePhase::inactive;
}

bool keepsScreenAwake(bool preference, bool externalConnected, ScenePhase phase) {
    return preference && externalConnected && phase == ScenePhase::active;
}

SceneLifecycle::SceneLifecycle(PowerMonitor& monitor, ScreenInhibitor* inhibitor, QObject* parent)
    : QObject(parent), m_monitor(monitor), m_inhibitor(inhibitor) {
    connect(&monitor, &PowerMonitor::keepScreenAwakeWhileChargingChanged, this,
            &SceneLifecycle::applyScreenRule);
    connect(&monitor, &PowerMonitor::snapshotChanged, this, &SceneLifecycle::applyScreenRule);
    // Runs once at construction, so the inhibitor is told false at the start, since no phase is
    // known yet.
    applyScreenRule();
}

void SceneLifecycle::followApplicationState() {
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    // Without a QGuiApplication, no state is followed and no phase is set here.
    if (!app) return;
    connect(app, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) { setPhase(scenePhaseOf(state)); });
    // At launch the window is on screen but may not have the focus yet: count it as in
    // front, as a freshly opened program is.
    const ScenePhase now = scenePhaseOf(QGuiApplication::applicationState());
    setPhase(now == ScenePhase::inactive ? ScenePhase::active : now);
}

void SceneLifecycle::setPhase(ScenePhase phase) {
    // The m_hasPhase test lets the first call through even when it names the default phase,
    // inactive.
    if (m_hasPhase && phase == m_phase) return;
    m_hasPhase = true;
    m_phase = phase;
    switch (phase) {
    case ScenePhase::active:
        m_monitor.start();
        break;
    case ScenePhase::inactive:
        break;
    case ScenePhase::background:
        m_monitor.stop();
        // Every move into the background saves the sessions; moving to inactive neither stops
        // sampling nor saves.
        m_monitor.persistSessions();
        break;
    }
    applyScreenRule();
}

void SceneLifecycle::applyScreenRule() {
    const bool keep = corvane::keepsScreenAwake(m_monitor.keepScreenAwakeWhileCharging(),
                                                m_monitor.snapshot().externalConnected(),
                                                m_hasPhase ? m_phase : ScenePhase::inactive);
    // The snapshot changes on each tick, so this early return spares the inhibitor a call when the
    // outcome is unchanged.
    if (m_screenKeptAwake == keep) return;
    m_screenKeptAwake = keep;
    if (m_inhibitor) m_inhibitor->setInhibited(keep);
}

} // namespace corvane
