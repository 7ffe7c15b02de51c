#include "app/recorder_run.h"

#include "app/signal_watcher.h"
#include "monitor/fleet_metrics.h"
#include "monitor/power_monitor.h"
#include "monitor/recorder_service.h"
#include "platform/linux/sysfs/power_supply_events.h"
#include "sessions/data_directory_lock.h"

#include <QDBusConnection>
#include <QDir>
#include <QEventLoop>
#include <QTimer>

namespace corvane {

namespace {

// How often a waiting recorder looks whether the directory is free.
constexpr int kLockRetryMs = 3000;
// Events come in bursts (online, then the battery's status, then the PD contract): one tick
// shortly after the first is enough, and by then sysfs says what changed.
constexpr int kWakeDelayMs = 250;

} // namespace

int recorderTickIntervalMs(bool externalConnected) {
    return externalConnected ? kRecorderChargingTickMs : kRecorderIdleTickMs;
}

std::shared_ptr<DataDirectoryLock> waitForDataDirectory(const QString& directory,
                                                        const SignalWatcher& signals,
                                                        const RunStreams& streams) {
    QDir().mkpath(directory);
    auto lock = std::make_shared<DataDirectoryLock>(directory);
    bool said = false;
    while (!signals.received()) {
        // Once taken, the lock is kept and handed to the session store: letting it go in
        // between would let a recorder started in the same moment take it first.
        if (lock->acquire() || lock->state() == DataDirectoryLock::State::unavailable) {
            return lock; // when unavailable, the store says why and the run ends there
        }
        if (!said) {
            said = true;
            streams.err(
                QStringLiteral("corvane: another Corvane%1 records into %2; waiting until it ends")
                    .arg(lock->holderPid() ? QStringLiteral(" (process %1)").arg(*lock->holderPid())
                                           : QString(),
                         QDir::toNativeSeparators(directory)));
        }
        QEventLoop loop;
        QTimer::singleShot(kLockRetryMs, &loop, &QEventLoop::quit);
        QObject::connect(&signals, &SignalWatcher::signalReceived, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return nullptr;
}

std::unique_ptr<FleetMetricsFile> startMetricsFile(PowerMonitor& monitor, const QString& path,
                                                   const RunStreams& streams) {
    auto metrics = std::make_unique<FleetMetricsFile>(monitor, path);
    FleetMetricsFile* file = metrics.get();
    QObject::connect(file, &FleetMetricsFile::errorChanged, file, [file, &streams] {
        if (!file->error().isEmpty()) {
            streams.err(QStringLiteral("corvane: metrics not written: ") + file->error());
        }
    });
    streams.err(QStringLiteral("corvane: writing metrics to %1").arg(QDir::toNativeSeparators(path)));
    return metrics;
}

struct RecorderBusPresence::Parts {
    std::unique_ptr<RecorderService> service;
};

RecorderBusPresence::RecorderBusPresence(PowerMonitor& monitor, const RunStreams& streams)
    : m_parts(std::make_unique<Parts>()) {
    m_parts->service = std::make_unique<RecorderService>(monitor);
    if (auto error = m_parts->service->registerOn(QDBusConnection::sessionBus())) {
        streams.err(QStringLiteral("corvane: %1; windows cannot delete sessions while this "
                                   "recorder runs")
                        .arg(*error));
    }
}

RecorderBusPresence::~RecorderBusPresence() = default;

void runLiveRecorder(PowerMonitor& monitor, const SignalWatcher& signals,
                     const RunStreams& streams) {
    // The pace follows the charger: decided at the end of each tick, before the next is armed.
    QObject::connect(&monitor, &PowerMonitor::lastExternalConnectedChanged, &monitor, [&monitor] {
        monitor.setTickInterval(
            recorderTickIntervalMs(monitor.lastExternalConnected().value_or(false)));
    });
    monitor.setTickInterval(kRecorderIdleTickMs);

    QTimer wake;
    wake.setSingleShot(true);
    wake.setInterval(kWakeDelayMs);
    QObject::connect(&wake, &QTimer::timeout, &monitor, [&monitor] {
        if (monitor.isRunning() && monitor.tickInterval() > kRecorderChargingTickMs) {
            monitor.stop();
            monitor.start(); // a tick now, then the pace it decides
        }
    });
    QString why;
    const std::unique_ptr<PowerSupplyEvents> events = PowerSupplyEvents::open(&why);
    if (events) {
        QObject::connect(events.get(), &PowerSupplyEvents::changed, &wake,
                         qOverload<>(&QTimer::start));
    } else {
        streams.err(QStringLiteral("corvane: %1; a charger plugged in is noticed at the next "
                                   "tick, within a minute")
                        .arg(why));
    }

    QEventLoop loop;
    QObject::connect(&signals, &SignalWatcher::signalReceived, &loop, &QEventLoop::quit);
    monitor.start();
    loop.exec();
}

} // namespace corvane
