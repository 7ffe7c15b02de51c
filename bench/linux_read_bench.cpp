// One tick of the Linux readers on the largest fixture tree (a ThinkPad charging over USB-C
// PD): the battery reader's four operations and the sensor reader's readAll, as the
// monitor calls them. Counters: files opened and attribute reads per tick.

#include "platform/linux/sysfs/battery_reader.h"
#include "platform/linux/sysfs/sensor_reader.h"
#include "platform/linux/sysfs/sysfs_file.h"

#include <benchmark/benchmark.h>

namespace {

using namespace corvane;

const QString kRoot = QStringLiteral(CORVANE_FIXTURES_DIR "/thinkpad-usbc-pd/sys");
const QString kRegistryClass = QStringLiteral("IOPMPowerSource");

void LinuxReadTick(benchmark::State& state) {
    SysfsBatteryReader battery(kRoot);
    SysfsSensorReader sensors(kRoot);
    const auto opened = sysfs::openCount();
    const auto reads = sysfs::readCount();
    for (auto _ : state) {
        auto registry = battery.registryProperties(kRegistryClass);
        auto sources = battery.powerSourceList();
        auto adapter = battery.externalAdapterDetails();
        auto readings = sensors.readAll();
        auto status = battery.chargeStatusDictionary();
        benchmark::DoNotOptimize(registry);
        benchmark::DoNotOptimize(sources);
        benchmark::DoNotOptimize(adapter);
        benchmark::DoNotOptimize(readings);
        benchmark::DoNotOptimize(status);
    }
    const double ticks = static_cast<double>(state.iterations());
    state.counters["opened_per_tick"] = static_cast<double>(sysfs::openCount() - opened) / ticks;
    state.counters["reads_per_tick"] = static_cast<double>(sysfs::readCount() - reads) / ticks;
    state.counters["sensors"] = static_cast<double>(sensors.serviceCount());
}
BENCHMARK(LinuxReadTick)->Unit(benchmark::kMicrosecond);

// What the monitor pays when it rescans: walking the trees and opening every file again.
void SensorRescan(benchmark::State& state) {
    SysfsSensorReader sensors(kRoot);
    for (auto _ : state) {
        sensors.refreshServices();
    }
}
BENCHMARK(SensorRescan)->Unit(benchmark::kMicrosecond);

void BatteryReaderScan(benchmark::State& state) {
    for (auto _ : state) {
        SysfsBatteryReader battery(kRoot);
        benchmark::DoNotOptimize(battery);
    }
}
BENCHMARK(BatteryReaderScan)->Unit(benchmark::kMicrosecond);

} // namespace
