/*
 * Tracks continuous periods on battery from successive snapshots and keeps them in a list file
 * beside the charge history, edited on the session store's queue. observe() opens a stretch when
 * there is no external power and a percent is known, extends it each tick, and saves it every
 * persistIntervalSeconds. It finishes the stretch when power returns or the percent is lost.
 * Finished stretches worth keeping go into both the file and m_stretches, and the others are
 * removed from the file. load() merges the file into the list on the store's thread, skipping the
 * open stretch and ids deleted in this run.
 */
#include "monitor/battery_stretch_recorder.h"

#include "sessions/session_store.h"

#include <QDir>
#include <QPointer>
#include <algorithm>
#include <cmath>

namespace corvane {

namespace {

// A capacity of 0, a negative value or NaN is left unset.
std::optional<double> positive(std::optional<double> value) {
    return value && std::isfinite(*value) && *value > 0 ? value : std::nullopt;
}

} // namespace

BatteryStretchRecorder::BatteryStretchRecorder(SessionStore& store, QObject* parent)
    : QObject(parent), m_store(store),
      m_path(QDir(store.directory()).filePath(kBatteryStretchFileName)) {}

bool BatteryStretchRecorder::canDelete() const { return !m_store.isReadOnly(); }

void BatteryStretchRecorder::load() {
    if (m_store.directory().isEmpty()) {
        // With no store directory there is nothing to read, but the list still counts as loaded,
        // so isLoaded() does not wait forever.
        m_loaded = true;
        return;
    }
    QPointer<BatteryStretchRecorder> self(this);
    SessionStore* store = &m_store; // lives on this thread, and longer than the queue
    // A process that only views the history takes the writer's file as it is; the writer
    // merges it with what it recorded since it started.
    const bool viewing = m_store.isReadOnly();
    m_store.readBesideFile([self, store, viewing, path = m_path] {
        auto read = readListFile(path, batteryStretchCodec());
        auto stored = std::holds_alternative<std::vector<BatteryStretch>>(read)
                          ? std::get<std::vector<BatteryStretch>>(std::move(read))
                          : std::vector<BatteryStretch>{};
        QMetaObject::invokeMethod(
            store,
            [self, viewing, stored = std::move(stored)]() mutable {
                // The recorder may have been destroyed while the read waited on the queue.
                if (!self) return;
                // A viewer starts from nothing, so its list is exactly the file. The writer starts
                // from its own list, so stretches it finished after queueing the read are kept.
                std::vector<BatteryStretch> merged =
                    viewing ? std::vector<BatteryStretch>{} : self->m_stretches;
                for (BatteryStretch& s : stored) {
                    // The open stretch is saved periodically, so the file can hold a partial copy
                    // of it; skipping that copy keeps it from showing as finished.
                    const bool open = self->m_current && self->m_current->id == s.id;
                    // A read that ran before a drop reached the file would otherwise bring a
                    // deleted stretch back.
                    if (!open && !self->m_deleted.contains(s.id)) {
                        upsertStretch(merged, s);
                    }
                }
                self->m_loaded = true;
                if (merged != self->m_stretches) {
                    self->m_stretches = std::move(merged);
                    Q_EMIT self->stretchesChanged();
                }
            },
            Qt::QueuedConnection);
    });
}

void BatteryStretchRecorder::observe(const PowerSnapshot& snapshot) {
    // A snapshot without a percent counts as off battery and ends any open stretch.
    const bool onBattery = !snapshot.externalConnected() && snapshot.percent().has_value();
    if (!onBattery) {
        finish();
        return;
    }
    if (!m_current) {
        begin(snapshot);
    } else {
        update(snapshot);
    }
    // Because begin() clears m_lastSave, a new stretch is saved on its first tick once persist()
    // finds it worth keeping; the absolute difference also lets a clock set back trigger a save.
    if (!m_lastSave || std::abs(snapshot.date() - *m_lastSave) >= persistIntervalSeconds) {
        persist();
    }
}

void BatteryStretchRecorder::begin(const PowerSnapshot& snapshot) {
    BatteryStretch s;
    s.id = QUuid::createUuid();
    s.start = snapshot.date();
    s.end = snapshot.date();
    s.startPercent = *snapshot.percent();
    s.endPercent = s.startPercent;
    s.fullWattHours = positive(snapshot.fullEnergyWattHours());
    m_current = s;
    m_lastSave.reset();
    Q_EMIT currentChanged();
}

void BatteryStretchRecorder::update(const PowerSnapshot& snapshot) {
    BatteryStretch& s = *m_current;
    const double gap = snapshot.date() - s.end;
    // Only forward gaps of up to maxGapSeconds add time. Ticks 60 s apart add 60 s each, while a
    // 600 s gap after sleep adds nothing, though end still moves forward below.
    if (gap > 0 && gap <= maxGapSeconds) {
        s.observedSeconds += gap;
        const auto watts = snapshot.batteryWatts();
        // Zero or negative battery watts mean discharge, and the draw is the negated value: −12 W
        // over a 60 s gap adds 60 measured seconds and 12·60/3600 = 0.2 Wh.
        if (watts && std::isfinite(*watts) && *watts <= 0) {
            const double draw = -*watts;
            s.measuredSeconds += gap;
            s.drawnWattHours += draw * gap / 3600.0;
            // value_or(draw) makes the first measured draw the starting peak.
            s.peakWatts = std::max(s.peakWatts.value_or(draw), draw);
        }
    }
    // end only moves forward, so a snapshot dated earlier cannot shorten the stretch.
    if (snapshot.date() > s.end) {
        s.end = snapshot.date();
    }
    s.endPercent = *snapshot.percent();
    // A missing or non-positive reading keeps the last good full capacity.
    if (const auto full = positive(snapshot.fullEnergyWattHours())) {
        s.fullWattHours = full;
    }
    Q_EMIT currentChanged();
}

void BatteryStretchRecorder::finish() {
    if (!m_current) {
        return;
    }
    BatteryStretch s = std::move(*m_current);
    // The open stretch is cleared before the signal, so listeners already see none.
    m_current.reset();
    Q_EMIT currentChanged();
    if (!isWorthKeeping(s)) {
        drop(s.id); // the copy saved while it was open leaves the file
        return;
    }
    save(s);
    upsertStretch(m_stretches, s);
    Q_EMIT stretchesChanged();
}

void BatteryStretchRecorder::persist() {
    // A stretch not yet worth keeping leaves m_lastSave unchanged, so observe() tries again on the
    // next tick.
    if (m_current && isWorthKeeping(*m_current)) {
        m_lastSave = m_current->end;
        save(*m_current);
    }
}

bool BatteryStretchRecorder::deleteStretch(const QUuid& id) {
    // A viewing process is refused before the list is touched, and an unknown id returns false
    // without recording anything.
    if (!canDelete() || !removeStretch(m_stretches, id)) {
        return false;
    }
    // Remembered so that a load already queued does not restore the stretch from a file the drop
    // has not reached yet.
    m_deleted.insert(id);
    drop(id);
    Q_EMIT stretchesChanged();
    return true;
}

void BatteryStretchRecorder::save(const BatteryStretch& stretch) {
    SessionStore* store = &m_store;
    // The stretch is captured by value for the queued edit, and the callback always returns true;
    // drop() instead returns removeStretch's result.
    m_store.changeBesideFile([store, path = m_path, stretch] {
        const BesideFileOutcome outcome = editListFile<BatteryStretch>(
            path, batteryStretchCodec(), [&stretch](std::vector<BatteryStretch>& list) {
                upsertStretch(list, stretch);
                return true;
            });
        store->noteBesideFile(kBatteryStretchFileName, outcome.setAsidePath, outcome.error);
    });
}

void BatteryStretchRecorder::drop(const QUuid& id) {
    SessionStore* store = &m_store;
    // The same queued edit as save(), removing by id; the outcome is reported under the stretch
    // file's name.
    m_store.changeBesideFile([store, path = m_path, id] {
        const BesideFileOutcome outcome = editListFile<BatteryStretch>(
            path, batteryStretchCodec(),
            [&id](std::vector<BatteryStretch>& list) { return removeStretch(list, id); });
        store->noteBesideFile(kBatteryStretchFileName, outcome.setAsidePath, outcome.error);
    });
}

} // namespace corvane
