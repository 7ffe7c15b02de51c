/*
 * Serves a recorded trace through the platform's reader interfaces, with every reader holding the
 * same shared ReplayTrace. Of these readers only the thermal source calls advance(), and only from
 * its second thermalState() call on. The others read whatever tick the trace currently stands on,
 * falling back to an empty tick. makeReplayPlatform always builds the thermal source and accessory
 * bridge, and adds battery and sensor readers only when the header flags them.
 */
#include "platform/replay/replay_readers.h"

#include "platform/bridge/battery_center_bridge.h"
#include "platform/bridge/memory_object_runtime.h"

#include <QCoreApplication>
#include <algorithm>

namespace corvane {

namespace {

const char* const kNoAccessoryData = QT_TRANSLATE_NOOP(
    "AccessoryBridge", "This trace holds no accessory batteries: none could be read when it "
                       "was recorded.");

// Gives a default-constructed tick when the trace has no current one, so no reader has to handle a
// null tick.
const TraceTick& tickOf(ReplayTrace& trace) {
    static const TraceTick empty;
    const TraceTick* tick = trace.current();
    return tick ? *tick : empty;
}

// A reading's index may exceed its position, so the count is the larger of the list size and the
// highest index plus one: two readings with indices 0 and 5 give 6.
std::int64_t sensorCount(const TraceTick& tick) {
    std::int64_t count = static_cast<std::int64_t>(tick.readings.size());
    for (const Reading& reading : tick.readings) {
        count = std::max(count, reading.index + 1);
    }
    return count;
}

} // namespace

// The first call returns the header's thermal state when the header has one, else the current
// tick's, without advancing; every later call advances one tick first.
std::int64_t ReplayThermalSource::thermalState() {
    if (!m_constructionRead) {
        m_constructionRead = true;
        return m_trace->header().thermalState.value_or(tickOf(*m_trace).thermalState);
    }
    m_trace->advance();
    return tickOf(*m_trace).thermalState;
}

// Before the trace has started, the header's value wins when present; this never advances the
// trace.
bool ReplayThermalSource::isLowPowerModeEnabled() {
    if (!m_trace->started()) {
        return m_trace->header().lowPowerMode.value_or(tickOf(*m_trace).lowPowerMode);
    }
    return tickOf(*m_trace).lowPowerMode;
}

std::optional<PropertyDictionary> ReplayBatteryReader::registryProperties(const QString&) {
    return tickOf(*m_trace).registry;
}

std::vector<PropertyDictionary> ReplayBatteryReader::powerSourceList() {
    return tickOf(*m_trace).powerSources;
}

std::optional<PropertyDictionary> ReplayBatteryReader::externalAdapterDetails() {
    return tickOf(*m_trace).adapterDetails;
}

// The code is stored here so chargeStatusError() reports the same tick's code; it keeps the last
// code read until this is called again.
std::optional<PropertyDictionary> ReplayBatteryReader::chargeStatusDictionary() {
    const TraceTick& tick = tickOf(*m_trace);
    m_chargeStatusError = tick.chargeStatusError;
    return tick.chargeStatus;
}

ReplaySensorReader::ReplaySensorReader(std::shared_ptr<ReplayTrace> trace)
    : m_trace(std::move(trace)) {
    refreshServices();
}

void ReplaySensorReader::refreshServices() { m_serviceCount = sensorCount(tickOf(*m_trace)); }

std::vector<Reading> ReplaySensorReader::readAll() { return tickOf(*m_trace).readings; }

ReplayAccessoryBridge::ReplayAccessoryBridge(std::shared_ptr<ReplayTrace> trace)
    : m_trace(std::move(trace)), m_runtime(MemoryObjectRuntime::withDeviceController()) {
    // A trace recorded without accessory data marks the bundle load as failed before the bridge is
    // created over the runtime.
    if (!m_trace->header().accessories) {
        m_runtime->setBundleLoad(BundleLoad::failed(QString::fromUtf8(kNoAccessoryData)));
    }
    m_bridge = std::make_unique<BatteryCenterBridge>(m_runtime);
}

ReplayAccessoryBridge::~ReplayAccessoryBridge() = default;

// Copies the current tick's device list into the runtime before the bridge reads it, or removes
// the list key when the tick has none; with no controller the runtime is left as it is.
std::vector<ExternalBatteryDevice> ReplayAccessoryBridge::currentDevices() {
    const TraceTick& tick = tickOf(*m_trace);
    if (auto controller = m_runtime->controller()) {
        if (tick.devices) {
            m_runtime->setDevices(*tick.devices);
        } else {
            controller->removeValue(MemoryObjectRuntime::deviceListKey);
        }
    }
    return m_bridge->currentDevices();
}

BridgeStatus ReplayAccessoryBridge::status() const { return m_bridge->status(); }

QString ReplayAccessoryBridge::controllerOrigin() const { return m_bridge->controllerOrigin(); }

QString replayDescription(const ReplayTrace& trace) {
    const QString what = trace.header().description.isEmpty()
                             ? QStringLiteral("no description")
                             : trace.header().description;
    if (trace.header().demo) {
        return QStringLiteral("Demo: %1").arg(what);
    }
    return QStringLiteral("Replay of %1: %2").arg(trace.name(), what);
}

Platform makeReplayPlatform(const std::shared_ptr<ReplayTrace>& trace) {
    Platform platform;
    platform.thermal = std::make_unique<ReplayThermalSource>(trace);
    if (trace->header().battery) {
        platform.battery = std::make_unique<ReplayBatteryReader>(trace);
    }
    if (trace->header().sensors) {
        platform.sensors = std::make_unique<ReplaySensorReader>(trace);
    }
    platform.accessories = std::make_unique<ReplayAccessoryBridge>(trace);
    platform.description = replayDescription(*trace);
    platform.deviceForm = trace->header().deviceForm;
    platform.machine = MachineFacts{trace->header().model, trace->header().system};
    return platform;
}

} // namespace corvane
