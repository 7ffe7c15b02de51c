// The Linux thermal source's poll (every tick) and the accessory bridge's device read (every
// fifth tick), plus the cost of handing a changed UPower device list to the bridge's runtime.
#include "platform/bridge/battery_center_bridge.h"
#include "platform/bridge/memory_object_runtime.h"
#include "platform/linux/sysfs/linux_thermal_source.h"

#include <benchmark/benchmark.h>

using namespace corvane;

namespace {

// CORVANE_FIXTURES_DIR is pasted into the literal at compile time, so the tree both thermal
// benchmarks read is fixed for each build.
const QString thinkpad = QStringLiteral(CORVANE_FIXTURES_DIR "/thinkpad-usbc-pd/sys");

// What the UPower backend makes of a typical accessory.
std::vector<PropertyDictionary> accessories(int count) {
    // Each device differs by index: the identifier ends in the zero-padded two-digit index (i = 3
    // gives "03") and the charge is 40 + i, so 16 devices span 40 to 55.
    std::vector<PropertyDictionary> list;
    for (int i = 0; i < count; ++i) {
        list.push_back({{"name", QStringLiteral("Accessory %1").arg(i)},
                        {"identifier", QStringLiteral("c2:26:44:be:3e:%1").arg(i, 2, 10, QLatin1Char('0'))},
                        {"accessoryIdentifier", QStringLiteral("/org/freedesktop/UPower/devices/d%1").arg(i)},
                        {"accessoryCategory", std::int64_t{6}},
                        {"vendor", "Logitech"},
                        {"percentCharge", std::int64_t{40 + i}},
                        {"charging", false},
                        {"connected", true},
                        {"lowBattery", false},
                        {"approximatesPercentCharge", false},
                        {"transportType", std::int64_t{3}}});
    }
    return list;
}

// The source is built once before the loop, so only the two queries are timed and construction is
// not.
void ThermalPoll(benchmark::State& state) {
    LinuxThermalSource source(thinkpad, nullptr);
    for (auto _ : state) {
        benchmark::DoNotOptimize(source.thermalState());
        benchmark::DoNotOptimize(source.isLowPowerModeEnabled());
    }
}
BENCHMARK(ThermalPoll);

// Times only rescan, on a source already constructed outside the loop.
void ThermalRescan(benchmark::State& state) {
    LinuxThermalSource source(thinkpad, nullptr);
    for (auto _ : state) {
        source.rescan();
    }
}
BENCHMARK(ThermalRescan);

// The devices are set before the bridge is built and never changed in the loop, so every iteration
// reads the same 1, 4 or 16 devices.
void BridgeCurrentDevices(benchmark::State& state) {
    auto runtime = MemoryObjectRuntime::withDeviceController();
    runtime->setDevices(accessories(static_cast<int>(state.range(0))));
    BatteryCenterBridge bridge(runtime);
    for (auto _ : state) {
        benchmark::DoNotOptimize(bridge.currentDevices());
    }
}
BENCHMARK(BridgeCurrentDevices)->Arg(1)->Arg(4)->Arg(16);

// The list is built once outside the loop, so each iteration times only handing the same contents
// to setDevices again.
void RuntimeSetDevices(benchmark::State& state) {
    auto runtime = MemoryObjectRuntime::withDeviceController();
    const auto list = accessories(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        runtime->setDevices(list);
    }
}
BENCHMARK(RuntimeSetDevices)->Arg(1)->Arg(4)->Arg(16);

} // namespace
