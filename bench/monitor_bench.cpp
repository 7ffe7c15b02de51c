// The monitor engine's whole tick: reading every (fake) reader, building and publishing the
// snapshot, the cadences, the live history, the estimate and the recorder with a charge
// session open, as it runs once a second while a device charges.

#include "monitor/power_monitor.h"
#include "realistic_tick.h"
#include "sessions/session_store.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace corvane;

namespace {

// The readers return fresh copies of the realistic tick every time, as real readers build
// their results anew; the figures vary from tick to tick. The variants are made before the
// timing starts.
struct TickSource {
    std::vector<bench::RealisticTick> variants;
    std::size_t current = 0;
    TickSource() {
        for (int i = 0; i < 64; ++i) {
            variants.push_back(bench::makeRealisticTick(i * 131));
        }
    }
    const bench::RealisticTick& data() const { return variants[current]; }
    void advance() { current = (current + 1) % variants.size(); }
};

class BenchBattery final : public BatteryReader {
public:
    explicit BenchBattery(std::shared_ptr<TickSource> source) : m_source(std::move(source)) {}
    std::optional<PropertyDictionary> registryProperties(const QString&) override {
        return m_source->data().registry;
    }
    std::vector<PropertyDictionary> powerSourceList() override {
        return {m_source->data().powerSource};
    }
    std::optional<PropertyDictionary> externalAdapterDetails() override {
        return m_source->data().adapterDetails;
    }
    std::optional<PropertyDictionary> chargeStatusDictionary() override {
        return m_source->data().chargeStatus;
    }
    std::int32_t chargeStatusError() const override { return 0; }

private:
    std::shared_ptr<TickSource> m_source;
};

class BenchSensors final : public SensorReader {
public:
    explicit BenchSensors(std::shared_ptr<TickSource> source) : m_source(std::move(source)) {}
    void refreshServices() override {}
    std::vector<Reading> readAll() override { return m_source->data().sensors; }
    std::int64_t serviceCount() const override {
        return static_cast<std::int64_t>(m_source->data().sensors.size());
    }

private:
    std::shared_ptr<TickSource> m_source;
};

class BenchBridge final : public AccessoryBridge {
public:
    std::vector<ExternalBatteryDevice> currentDevices() override {
        std::vector<ExternalBatteryDevice> devices(3);
        for (std::size_t i = 0; i < devices.size(); ++i) {
            devices[i].id = QStringLiteral("device-%1").arg(i);
            devices[i].name = QStringLiteral("Accessory %1").arg(i);
            devices[i].percent = 40 + static_cast<std::int64_t>(i) * 20;
            devices[i].isConnected = true;
        }
        return devices;
    }
    BridgeStatus status() const override { return BridgeStatus::of(BridgeStatus::Case::ready); }
    QString controllerOrigin() const override { return QStringLiteral("sharedInstance"); }
};

class StepClock final : public Clock {
public:
    Timestamp now() const override { return m_now; }
    void advance(double seconds) { m_now = m_now + seconds; }

private:
    Timestamp m_now = Timestamp::fromSince2001(740000000.0);
};

void ensureApplication() {
    static int argc = 1;
    static char name[] = "monitor_bench";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
}

struct Rig {
    QTemporaryDir dir;
    std::shared_ptr<TickSource> source = std::make_shared<TickSource>();
    std::shared_ptr<StepClock> clock = std::make_shared<StepClock>();
    std::unique_ptr<PowerMonitor> monitor;

    Rig() {
        ensureApplication();
        Platform platform;
        platform.thermal = std::make_unique<NominalThermalSource>();
        platform.battery = std::make_unique<BenchBattery>(source);
        platform.sensors = std::make_unique<BenchSensors>(source);
        platform.accessories = std::make_unique<BenchBridge>();
        MonitorOptions options;
        options.dataDirectory = dir.path();
        options.settingsFile = dir.filePath(QStringLiteral("settings.ini"));
        monitor = std::make_unique<PowerMonitor>(std::move(platform), clock, options);
        QDeadlineTimer deadline(5000);
        while (!monitor->isLoaded() && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
    }
    ~Rig() { monitor->store().waitForDrained(10000); }

    void tick() {
        clock->advance(1.0);
        source->advance();
        monitor->refresh();
    }
};

// A charge from plug-in on: the session grows to 1500 samples (two hours at one sample
// every 5 s), saved every 30 ticks.
void BM_MonitorTick(benchmark::State& state) {
    Rig rig;
    for (auto _ : state) {
        rig.tick();
    }
    state.counters["samples"] = static_cast<double>(rig.monitor->currentSession()->samples.size());
}
BENCHMARK(BM_MonitorTick)->Iterations(7500)->Unit(benchmark::kMicrosecond);

// A long charge: the open session already holds about 1500 samples, so every tick copies
// and compares a full session and the list is thinned along the way.
void BM_MonitorTickLongSession(benchmark::State& state) {
    Rig rig;
    for (int i = 0; i < 7495; ++i) {
        rig.tick();
    }
    for (auto _ : state) {
        rig.tick();
    }
    state.counters["samples"] = static_cast<double>(rig.monitor->currentSession()->samples.size());
}
BENCHMARK(BM_MonitorTickLongSession)->Iterations(2000)->Unit(benchmark::kMicrosecond);

} // namespace
