#pragma once

// Readers and a clock whose values the test sets; each counts how it was called.

#include "model/clock.h"
#include "model/registry_keys.h"
#include "monitor/power_monitor.h"
#include "platform/platform_factory.h"
#include "platform/readers.h"

#include <QTemporaryDir>
#include <memory>
#include <optional>
#include <vector>

namespace corvane::testing {

class FakeClock final : public Clock {
public:
    explicit FakeClock(Timestamp start = Timestamp::fromSince2001(700000000.0)) : m_now(start) {}
    Timestamp now() const override { return m_now; }
    std::optional<double> elapsedSeconds() const override { return m_elapsed; }
    void set(Timestamp t) { m_now = t; }
    void advance(double seconds) {
        m_now = m_now + seconds;
        if (m_elapsed) *m_elapsed += seconds;
    }
    // Gives the clock a boot clock that follows advance() and nothing else.
    void startBootClock() { m_elapsed = 1000.0; }
    void advanceBootClockOnly(double seconds) { *m_elapsed += seconds; }

private:
    Timestamp m_now;
    std::optional<double> m_elapsed;
};

class FakeBattery final : public BatteryReader {
public:
    std::optional<PropertyDictionary> registry = PropertyDictionary{};
    std::vector<PropertyDictionary> sources;
    std::optional<PropertyDictionary> adapter;
    std::optional<PropertyDictionary> chargeStatus;
    int registryReads = 0;

    std::optional<PropertyDictionary> registryProperties(const QString& className) override {
        ++registryReads;
        lastClassName = className;
        return registry;
    }
    std::vector<PropertyDictionary> powerSourceList() override { return sources; }
    std::optional<PropertyDictionary> externalAdapterDetails() override { return adapter; }
    std::optional<PropertyDictionary> chargeStatusDictionary() override { return chargeStatus; }
    std::int32_t chargeStatusError() const override { return chargeStatus ? 0 : -1; }

    // Sets the registry keys the monitor's readout uses; absent values remove the key.
    void setState(bool connected, std::optional<std::int64_t> percent, bool charging,
                  std::optional<std::int64_t> milliamps = std::nullopt) {
        PropertyDictionary dict = registry.value_or(PropertyDictionary{});
        dict[keys::registry::externalConnected] = connected;
        dict[keys::registry::isCharging] = charging;
        if (percent) {
            dict[keys::registry::currentCapacity] = *percent;
        } else {
            dict.erase(keys::registry::currentCapacity);
        }
        if (milliamps) {
            dict[keys::registry::voltage] = std::int64_t{4000};
            dict[keys::registry::instantAmperage] = *milliamps;
        } else {
            dict.erase(keys::registry::voltage);
            dict.erase(keys::registry::instantAmperage);
        }
        registry = dict;
    }

    QString lastClassName;
};

class FakeSensors final : public SensorReader {
public:
    std::vector<Reading> readings;
    int refreshes = 0;
    int reads = 0;

    void refreshServices() override { ++refreshes; }
    std::vector<Reading> readAll() override {
        ++reads;
        return readings;
    }
    std::int64_t serviceCount() const override {
        return static_cast<std::int64_t>(readings.size());
    }

    // A wired input of `watts` at 5 V (no readings for 0), plus the given temperatures.
    void setInput(double watts, std::vector<Reading> temperatures = {}) {
        readings.clear();
        if (watts > 0.0) {
            readings.push_back({QString(keys::reading::usbInputVoltage), Reading::Kind::voltage, 5.0, 0});
            readings.push_back(
                {QString(keys::reading::usbInputCurrent), Reading::Kind::current, watts / 5.0, 1});
        }
        for (auto& t : temperatures) {
            t.index = static_cast<std::int64_t>(readings.size());
            readings.push_back(t);
        }
    }
};

class FakeBridge final : public AccessoryBridge {
public:
    std::vector<ExternalBatteryDevice> devices;
    int reads = 0;
    // A status to report instead of the one the device list implies (a missing bridge).
    std::optional<BridgeStatus> forcedStatus;

    std::vector<ExternalBatteryDevice> currentDevices() override {
        ++reads;
        return devices;
    }
    BridgeStatus status() const override {
        if (forcedStatus) return *forcedStatus;
        return BridgeStatus::of(devices.empty() ? BridgeStatus::Case::empty
                                                : BridgeStatus::Case::ready);
    }
    QString controllerOrigin() const override { return QStringLiteral("sharedInstance"); }
};

class FakeThermal final : public ThermalSource {
public:
    std::int64_t state = 0;
    bool lowPower = false;
    std::int64_t thermalState() override { return state; }
    bool isLowPowerModeEnabled() override { return lowPower; }
};

// Fakes for every reader, handed to a monitor as its platform. The pointers stay valid as
// long as the monitor that owns the readers lives.
struct FakePlatform {
    FakeThermal* thermal = nullptr;
    FakeBattery* battery = nullptr;
    FakeSensors* sensors = nullptr;
    FakeBridge* bridge = nullptr;

    Platform make() {
        Platform platform;
        auto t = std::make_unique<FakeThermal>();
        auto b = std::make_unique<FakeBattery>();
        auto s = std::make_unique<FakeSensors>();
        auto a = std::make_unique<FakeBridge>();
        thermal = t.get();
        battery = b.get();
        sensors = s.get();
        bridge = a.get();
        platform.thermal = std::move(t);
        platform.battery = std::move(b);
        platform.sensors = std::move(s);
        platform.accessories = std::move(a);
        platform.description = QStringLiteral("fake readers");
        return platform;
    }
};

// Monitor options that keep the session file, the preferences and the device roots inside
// a test's temporary directory, away from the user's own.
inline MonitorOptions monitorOptionsIn(const QTemporaryDir& dir) {
    MonitorOptions o;
    o.dataDirectory = dir.path();
    o.settingsFile = dir.filePath(QStringLiteral("settings.ini"));
    o.sysfsRoot = dir.filePath(QStringLiteral("sys"));
    o.procRoot = dir.filePath(QStringLiteral("proc"));
    return o;
}

} // namespace corvane::testing
