// The power model's share of one tick: building a snapshot from what the readers returned
// and reading every derived property once, as the screens and the recorder do.

#include "model/power_snapshot.h"
#include "model/thermal_zone.h"
#include "realistic_tick.h"

#include <benchmark/benchmark.h>

using namespace corvane;

namespace {

const Timestamp tickDate = Timestamp::fromSince2001(740000000.0);

void readEverything(const PowerSnapshot& s) {
    benchmark::DoNotOptimize(s.isCharging());
    benchmark::DoNotOptimize(s.externalConnected());
    benchmark::DoNotOptimize(s.isFullyCharged());
    benchmark::DoNotOptimize(s.percent());
    benchmark::DoNotOptimize(s.isFinishingCharge());
    benchmark::DoNotOptimize(s.lowPowerModeActive());
    benchmark::DoNotOptimize(s.rawChargeStatus());
    benchmark::DoNotOptimize(s.isChargingOnHold());
    benchmark::DoNotOptimize(s.statusText());
    benchmark::DoNotOptimize(s.timeRemainingMinutes());
    benchmark::DoNotOptimize(s.cycleCount());
    benchmark::DoNotOptimize(s.designCapacity());
    benchmark::DoNotOptimize(s.maxCapacity());
    benchmark::DoNotOptimize(s.adapter());
    benchmark::DoNotOptimize(s.adapterName());
    benchmark::DoNotOptimize(s.adapterManufacturer());
    benchmark::DoNotOptimize(s.adapterModel());
    benchmark::DoNotOptimize(s.adapterSerial());
    benchmark::DoNotOptimize(s.adapterSource());
    benchmark::DoNotOptimize(s.isWirelessInput());
    benchmark::DoNotOptimize(s.pdProfiles());
    benchmark::DoNotOptimize(s.activeProfile());
    benchmark::DoNotOptimize(s.adapterRatedWatts());
    benchmark::DoNotOptimize(s.adapterUtilisation());
}

// Copying the reader's output, which the monitor hands over by value.
void BM_CopyTickInputs(benchmark::State& state) {
    const auto tick = bench::makeRealisticTick();
    for (auto _ : state) {
        auto registry = tick.registry;
        auto sensors = tick.sensors;
        benchmark::DoNotOptimize(registry);
        benchmark::DoNotOptimize(sensors);
    }
}
BENCHMARK(BM_CopyTickInputs);

// Construction: rails, input and battery power, zones, hottest values (inputs copied in).
void BM_SnapshotBuild(benchmark::State& state) {
    const auto tick = bench::makeRealisticTick();
    for (auto _ : state) {
        benchmark::DoNotOptimize(tick.snapshot(tickDate));
    }
}
BENCHMARK(BM_SnapshotBuild);

// Every derived property read once from a built snapshot.
void BM_SnapshotReadout(benchmark::State& state) {
    const auto snapshot = bench::makeRealisticTick().snapshot(tickDate);
    for (auto _ : state) {
        readEverything(snapshot);
    }
}
BENCHMARK(BM_SnapshotReadout);

// One tick's model work: build, then read everything once.
void BM_SnapshotTick(benchmark::State& state) {
    const auto tick = bench::makeRealisticTick();
    for (auto _ : state) {
        const PowerSnapshot snapshot = tick.snapshot(tickDate);
        readEverything(snapshot);
    }
}
BENCHMARK(BM_SnapshotTick);

// Zone classification of the tick's 100 temperature names.
void BM_ClassifyTemperatureNames(benchmark::State& state) {
    const auto tick = bench::makeRealisticTick();
    std::vector<QString> names;
    for (const Reading& r : tick.sensors) {
        if (r.kind == ReadingKind::temperature) {
            names.push_back(r.name);
        }
    }
    for (auto _ : state) {
        for (const QString& name : names) {
            benchmark::DoNotOptimize(thermal_zone::classify(name));
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(names.size()));
}
BENCHMARK(BM_ClassifyTemperatureNames);

} // namespace
