#pragma once

#include <QObject>
#include <Qt>
#include <optional>

namespace corvane {

class PowerMonitor;
class ScreenInhibitor;

// The phase of the program's window, as the sampling loop cares about it.
enum class ScenePhase { active, inactive, background };

// Qt's application state as a phase: active is active, inactive is inactive, hidden and
// suspended are the background.
ScenePhase scenePhaseOf(Qt::ApplicationState state);

// The screen-on rule: the screen is kept from blanking only with the preference on, external
// power connected and the window in front.
bool keepsScreenAwake(bool preference, bool externalConnected, ScenePhase phase);

// Where the window's life meets the engine. Active: the loop runs (a tick at once).
// Background: the loop stops and the sessions are saved. Inactive: nothing changes, so a
// window that is merely not focused keeps measuring. The screen is kept from blanking
// exactly while the screen-on rule holds.
class SceneLifecycle : public QObject {
    Q_OBJECT
public:
    // `inhibitor` may be null (no screen-blanking control).
    SceneLifecycle(PowerMonitor& monitor, ScreenInhibitor* inhibitor, QObject* parent = nullptr);

    // Follows the application's state from now on. The phase at this moment is handled at
    // once; a window being shown counts as active even before it gets the focus.
    void followApplicationState();

    // Handles a phase; the same phase twice in a row changes nothing.
    void setPhase(ScenePhase phase);
    ScenePhase phase() const { return m_phase; }
    bool hasPhase() const { return m_hasPhase; }
    // Whether the screen is being kept from blanking now.
    bool keepsScreenAwake() const { return m_screenKeptAwake.value_or(false); }

private:
    void applyScreenRule();

    PowerMonitor& m_monitor;
    ScreenInhibitor* m_inhibitor;
    ScenePhase m_phase = ScenePhase::inactive;
    bool m_hasPhase = false;
    std::optional<bool> m_screenKeptAwake; // what the inhibitor was last asked for
};

} // namespace corvane
