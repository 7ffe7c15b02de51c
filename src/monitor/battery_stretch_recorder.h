#pragma once

#include "model/power_snapshot.h"
#include "model/timestamp.h"
#include "sessions/battery_stretch.h"

#include <QObject>
#include <QSet>
#include <QUuid>
#include <optional>
#include <vector>

namespace corvane {

class SessionStore;

// Records each stretch on battery (see BatteryStretch) into its own file beside the charge
// history, and keeps the list the history shows. The file is changed on the session store's
// queue and only by the process that writes the history; a process that only views it reads
// the file.
class BatteryStretchRecorder : public QObject {
    Q_OBJECT
public:
    explicit BatteryStretchRecorder(SessionStore& store, QObject* parent = nullptr);

    QString filePath() const { return m_path; }

    // Reads the stored stretches and merges them into the list (at construction, and again
    // whenever a viewer learns that the writer saved).
    void load();
    bool isLoaded() const { return m_loaded; }

    // Each tick of the process that records.
    void observe(const PowerSnapshot& snapshot);
    // Saves the open stretch as far as it has come (on the way out).
    void persist();
    // Removes a finished stretch from the list and the file; whether it was there. Refused
    // (false) where this process only views the history.
    bool deleteStretch(const QUuid& id);
    bool canDelete() const;

    // Finished stretches, newest first; and the one under way.
    const std::vector<BatteryStretch>& stretches() const { return m_stretches; }
    const std::optional<BatteryStretch>& current() const { return m_current; }

    // The longest wait between two ticks that still counts: the background recorder ticks
    // once a minute on battery; a longer gap is a machine that slept or a program closed.
    static constexpr double maxGapSeconds = 90.0;
    // How often the open stretch is saved, so that a crash loses little of it.
    static constexpr double persistIntervalSeconds = 300.0;

Q_SIGNALS:
    void stretchesChanged();
    void currentChanged();

private:
    void begin(const PowerSnapshot& snapshot);
    void update(const PowerSnapshot& snapshot);
    void finish();
    void save(const BatteryStretch& stretch);
    void drop(const QUuid& id);

    SessionStore& m_store;
    QString m_path;
    bool m_loaded = false;
    std::vector<BatteryStretch> m_stretches;
    std::optional<BatteryStretch> m_current;
    std::optional<Timestamp> m_lastSave;
    QSet<QUuid> m_deleted; // never brought back by a load that was under way
};

} // namespace corvane
