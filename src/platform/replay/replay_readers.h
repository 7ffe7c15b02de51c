#pragma once

// Readers that give, tick by tick, what a trace recorded. The monitor reads its sources in a
// fixed order on every tick, and the thermal source is always read first, so the thermal
// source moves the trace on: its first read comes from the thermal monitor's construction
// and is served from the trace's first tick; every later read is a tick's poll and advances
// one line. The other readers serve the line the trace stands on.

#include "model/clock.h"
#include "platform/platform_factory.h"
#include "platform/readers.h"
#include "platform/replay/trace_reader.h"

#include <memory>

namespace corvane {

class BatteryCenterBridge;
class MemoryObjectRuntime;

// The trace's time: its start plus the current tick's `t`.
class ReplayClock final : public Clock {
public:
    explicit ReplayClock(std::shared_ptr<ReplayTrace> trace) : m_trace(std::move(trace)) {}
    Timestamp now() const override { return m_trace->currentTime(); }

private:
    std::shared_ptr<ReplayTrace> m_trace;
};

class ReplayThermalSource final : public ThermalSource {
public:
    explicit ReplayThermalSource(std::shared_ptr<ReplayTrace> trace) : m_trace(std::move(trace)) {}
    std::int64_t thermalState() override;
    bool isLowPowerModeEnabled() override;

private:
    std::shared_ptr<ReplayTrace> m_trace;
    bool m_constructionRead = false;
};

class ReplayBatteryReader final : public BatteryReader {
public:
    explicit ReplayBatteryReader(std::shared_ptr<ReplayTrace> trace) : m_trace(std::move(trace)) {}
    std::optional<PropertyDictionary> registryProperties(const QString& className) override;
    std::vector<PropertyDictionary> powerSourceList() override;
    std::optional<PropertyDictionary> externalAdapterDetails() override;
    std::optional<PropertyDictionary> chargeStatusDictionary() override;
    std::int32_t chargeStatusError() const override { return m_chargeStatusError; }

private:
    std::shared_ptr<ReplayTrace> m_trace;
    std::int32_t m_chargeStatusError = 0;
};

class ReplaySensorReader final : public SensorReader {
public:
    // Lists the first tick's sensors, as a reader lists its services when it is created.
    explicit ReplaySensorReader(std::shared_ptr<ReplayTrace> trace);
    // The sensor list is the current tick's: one entry per position up to the highest
    // reading index.
    void refreshServices() override;
    std::vector<Reading> readAll() override;
    std::int64_t serviceCount() const override { return m_serviceCount; }

private:
    std::shared_ptr<ReplayTrace> m_trace;
    std::int64_t m_serviceCount = 0;
};

// The accessory bridge run over an in-memory object runtime whose controller lists the
// current tick's device objects. A trace without accessory data leaves the bridge in
// frameworkMissing; a tick without a device list makes the list missing.
class ReplayAccessoryBridge final : public AccessoryBridge {
public:
    explicit ReplayAccessoryBridge(std::shared_ptr<ReplayTrace> trace);
    ~ReplayAccessoryBridge() override;
    std::vector<ExternalBatteryDevice> currentDevices() override;
    BridgeStatus status() const override;
    QString controllerOrigin() const override;

private:
    std::shared_ptr<ReplayTrace> m_trace;
    std::shared_ptr<MemoryObjectRuntime> m_runtime;
    std::unique_ptr<BatteryCenterBridge> m_bridge;
};

// The readers of a trace, with the readers its header says were missing left out, and the
// description of where the data come from.
Platform makeReplayPlatform(const std::shared_ptr<ReplayTrace>& trace);
// "Demo: …" for a demo trace, "Replay of FILE: …" for any other.
QString replayDescription(const ReplayTrace& trace);

} // namespace corvane
