#pragma once

#include "app/run.h"

#include <QString>
#include <memory>

namespace corvane {

class DataDirectoryLock;
class FleetMetricsFile;
class PowerMonitor;
class SignalWatcher;

// The background recorder's pace: a tick a second while a charger is connected (a charge is
// measured as in the window), one a minute on battery, where nothing is recorded and a
// wake-up from the kernel's power-supply events brings the next tick forward.
inline constexpr int kRecorderChargingTickMs = 1000;
inline constexpr int kRecorderIdleTickMs = 60000;
int recorderTickIntervalMs(bool externalConnected);

// Waits until this process can take the data directory (a window may hold it; it is let go
// when that window closes), checking every few seconds and saying once why it waits.
// Returns the lock, held (for the session store to take over) or unavailable (the store
// then says why); nothing when a signal ended the wait.
std::shared_ptr<DataDirectoryLock> waitForDataDirectory(const QString& directory,
                                                        const SignalWatcher& signals,
                                                        const RunStreams& streams);

// Keeps the Prometheus textfile at `path` up to date from the monitor's ticks; a write that
// fails is said on standard error (once, until one succeeds again), and recording goes on.
std::unique_ptr<FleetMetricsFile> startMetricsFile(PowerMonitor& monitor, const QString& path,
                                                   const RunStreams& streams);

// Serves the recorder's D-Bus interface for as long as it lives (see RecorderService);
// says on standard error when it cannot, and the recording goes on without it.
class RecorderBusPresence {
public:
    RecorderBusPresence(PowerMonitor& monitor, const RunStreams& streams);
    ~RecorderBusPresence();

private:
    struct Parts;
    std::unique_ptr<Parts> m_parts;
};

// Reads this device until a signal arrives, at the recorder's pace.
void runLiveRecorder(PowerMonitor& monitor, const SignalWatcher& signals,
                     const RunStreams& streams);

} // namespace corvane
