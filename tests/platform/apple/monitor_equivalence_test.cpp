#include "apple_test_support.h"
#include "fakes.h"
#include "monitor/power_monitor.h"
#include "platform/apple/hid_sensors.h"
#include "platform/apple/iokit_battery.h"
#include "platform/replay/replay_readers.h"
#include "platform/replay/trace_format.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

namespace corvane {
namespace {

using testing::StandIn;
using testing::StandInTest;
using Ref = StandIn::Ref;

// Holds whatever time the test last set; now never advances on its own.
class SetClock final : public Clock {
public:
    Timestamp now() const override { return time; }
    Timestamp time;
};

// The sensors the phone lists: power rails first, then temperatures, as the reader lists
// them.
struct Sensor {
    const char* name;
    std::int64_t page;
    std::int64_t usage;
};
// The order matters: a reading's index in tickData is a position in this array. It is also the
// place the reader gives that service, since power-page services come first.
const Sensor sensors[] = {
    {"Charger VQ0u", 0xFF08, 3}, {"Charger IQ0u", 0xFF08, 2}, {"Charger VQ0l", 0xFF08, 3},
    {"Charger IQ0B", 0xFF08, 2}, {"TG0B", 0xFF00, 5},         {"TP1d", 0xFF00, 5},
};

// A plug-in, a charge with a gap of unobserved time, and an unplug: what every reader
// returns on tick i, as a trace line.
TraceTick tickData(int i) {
    TraceTick tick;
    // Ticks 0 to 19 are a second apart, then tick 20 lands at 65, leaving a 46-second gap.
    tick.t = i < 20 ? i : i + 45.0;
    // Plugged for ticks 4 to 31, and charging on all of those except tick 10.
    const bool plugged = i >= 4 && i < 32;
    const bool charging = plugged && i != 10;
    const double cellVolts = 3.8 + 0.005 * i;
    // At i = 5 while charging the value is 1.5 - 0.05 = 1.45. When unplugged, or at tick 10, it is
    // a fixed -0.35.
    const double cellAmps = charging ? 1.5 - 0.01 * i : -0.35;

    PropertyDictionary adapter{{QStringLiteral("Watts"), 20},
                               {QStringLiteral("Name"), QStringLiteral("20W USB-C Power Adapter")},
                               {QStringLiteral("UsbHvcHvcIndex"), 1},
                               {QStringLiteral("UsbHvcMenu"),
                                PropertyList{PropertyDictionary{{QStringLiteral("Index"), 0},
                                                                {QStringLiteral("MaxVoltage"), 5000},
                                                                {QStringLiteral("MaxCurrent"), 3000}},
                                             PropertyDictionary{{QStringLiteral("Index"), 1},
                                                                {QStringLiteral("MaxVoltage"), 9000},
                                                                {QStringLiteral("MaxCurrent"), 2220}}}}};
    // Volts and amps are scaled by 1000 and truncated to integers. CurrentCapacity uses integer
    // division, so i = 10 gives 43.
    PropertyDictionary registry{
        {QStringLiteral("Voltage"), static_cast<std::int64_t>(cellVolts * 1000)},
        {QStringLiteral("InstantAmperage"), static_cast<std::int64_t>(cellAmps * 1000)},
        {QStringLiteral("Temperature"), 3000 + 7 * i},
        {QStringLiteral("CurrentCapacity"), 40 + i / 3},
        {QStringLiteral("ExternalConnected"), plugged},
        {QStringLiteral("IsCharging"), charging},
        {QStringLiteral("FullyCharged"), false},
        {QStringLiteral("DesignCapacity"), 3279},
        {QStringLiteral("ManufactureDate"), Timestamp::fromSince2001(6.9e8)},
        {QStringLiteral("Serial"), QByteArray("F5D\x01", 4)},
    };
    // The adapter appears inside the registry and as adapterDetails only while plugged.
    if (plugged)
        registry.emplace(QStringLiteral("AdapterDetails"), adapter);
    tick.registry = registry;
    tick.powerSources = {
        {{QStringLiteral("Type"), QStringLiteral("UPS")}},
        {{QStringLiteral("Type"), QStringLiteral("InternalBattery")},
         {QStringLiteral("Current Capacity"), 40 + i / 3},
         {QStringLiteral("Is Charging"), charging},
         {QStringLiteral("Power Source State"),
          plugged ? QStringLiteral("AC Power") : QStringLiteral("Battery Power")}},
    };
    if (plugged)
        tick.adapterDetails = adapter;
    // The charge status cannot be read on one tick.
    tick.chargeStatusError = i == 15 ? static_cast<std::int32_t>(0xE00002D8) : 0;
    // On tick 15 there is no charge status, only the code.
    if (tick.chargeStatusError == 0)
        tick.chargeStatus = PropertyDictionary{
            {QStringLiteral("chargeStatus"),
             charging ? QStringLiteral("Charging") : QStringLiteral("Not Charging")}};

    // Input rails give no event off the charger; the wireless rails do not exist here.
    const double values[] = {9.01 - 0.001 * i, 1.9 + 0.002 * i, cellVolts, cellAmps,
                             30.5 + 0.25 * i, 33.0 + 0.125 * i};
    // s is the index into both sensors and values, and it becomes the reading's index. The first
    // two sensors are skipped while unplugged.
    for (std::int64_t s = 0; s < 6; ++s) {
        if (s < 2 && !plugged)
            continue;
        const Sensor& sensor = sensors[s];
        tick.readings.push_back(Reading{QString::fromUtf8(sensor.name),
                                        readingKindFromRaw(sensor.usage).value(), values[s], s});
    }
    return tick;
}

bool waitUntilLoaded(const PowerMonitor& monitor) {
    // Polls for up to 5 s, letting queued events run in 10 ms slices. The result is the final
    // isLoaded, so a timeout gives false.
    QDeadlineTimer deadline(5000);
    while (!monitor.isLoaded() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return monitor.isLoaded();
}

using MonitorEquivalenceTest = StandInTest;

// The monitor builds the same snapshots and live history from the phone's readers over the
// stand-in library as from a trace holding what those readers return.
TEST_F(MonitorEquivalenceTest, PhoneReadersAndATraceOfTheSameDataGiveTheSameSnapshots) {
    constexpr int ticks = 40;
    const Timestamp start = Timestamp::fromSince2001(7.3e8);

    // The services are registered in the order of sensors, so services[reading.index] is the
    // matching service.
    std::vector<Ref> services;
    for (const Sensor& sensor : sensors) {
        const std::int64_t eventType = sensor.page == 0xFF08 ? 25 : 15;
        Ref service = lib.addService(sensor.page, sensor.usage, eventType);
        lib.setProperty(service, "Product", lib.text(sensor.name));
        lib.setProperty(service, "PrimaryUsagePage", lib.make(PropertyValue(sensor.page)));
        lib.setProperty(service, "PrimaryUsage", lib.make(PropertyValue(sensor.usage)));
        services.push_back(service);
    }

    QTemporaryDir phoneDir, replayDir;
    ASSERT_TRUE(phoneDir.isValid() && replayDir.isValid());

    // The trace of the same data.
    const QString tracePath = replayDir.filePath(QStringLiteral("trace.jsonl"));
    {
        QFile file(tracePath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        TraceHeader header;
        header.startedAt = start;
        header.description = QStringLiteral("same data as the stand-in");
        // Set to false; the phone platform below also gets only a MissingAccessoryBridge.
        header.accessories = false;
        file.write(writeTraceHeader(header) + '\n');
        for (int i = 0; i < ticks; ++i)
            file.write(writeTraceTick(tickData(i)) + '\n');
    }
    auto opened = ReplayTrace::open(tracePath);
    // ReplayTrace::open returns a variant, and only its shared_ptr alternative means the trace was
    // opened.
    ASSERT_TRUE(std::holds_alternative<std::shared_ptr<ReplayTrace>>(opened));
    auto trace = std::get<std::shared_ptr<ReplayTrace>>(opened);

    std::vector<PowerSnapshot> fromPhone, fromTrace;
    std::vector<LiveSample> phoneLive, traceLive;
    {
        Platform phone;
        phone.thermal = std::make_unique<NominalThermalSource>();
        phone.battery = IOKitBattery::create(STANDIN_FULL);
        phone.sensors = HIDSensors::create(STANDIN_FULL);
        phone.accessories = std::make_unique<MissingAccessoryBridge>(QStringLiteral("none"));
        ASSERT_TRUE(phone.battery && phone.sensors);
        auto clock = std::make_shared<SetClock>();
        PowerMonitor phoneMonitor(std::move(phone), clock, testing::monitorOptionsIn(phoneDir));
        PowerMonitor traceMonitor(makeReplayPlatform(trace), std::make_shared<ReplayClock>(trace),
                                  testing::monitorOptionsIn(replayDir));
        ASSERT_TRUE(waitUntilLoaded(phoneMonitor));
        ASSERT_TRUE(waitUntilLoaded(traceMonitor));

        for (int i = 0; i < ticks; ++i) {
            const TraceTick data = tickData(i);
            lib.setRegistry("IOPMPowerSource", lib.make(*data.registry));
            // Power sources are cleared first, so each tick lists only its own two.
            lib.clearPowerSources();
            for (const PropertyDictionary& source : data.powerSources)
                lib.addPowerSource(lib.make(source));
            lib.setAdapterDetails(data.adapterDetails ? lib.make(*data.adapterDetails) : nullptr);
            lib.setChargeStatus(data.chargeStatusError,
                                data.chargeStatus ? lib.make(*data.chargeStatus) : nullptr);
            // Every event is cleared before this tick's are set. A rail with no reading then gives
            // no event instead of the previous tick's value.
            for (Ref service : services)
                lib.setEvent(service, false);
            for (const Reading& reading : data.readings)
                lib.setEvent(services[static_cast<std::size_t>(reading.index)], true,
                             reading.value);
            // The clock is set before refresh, so the phone monitor stamps the tick with the same
            // time the trace holds.
            clock->time = start + data.t;

            phoneMonitor.refresh();
            traceMonitor.refresh();
            fromPhone.push_back(phoneMonitor.snapshot());
            fromTrace.push_back(traceMonitor.snapshot());
        }
        phoneLive = phoneMonitor.live();
        traceLive = traceMonitor.live();
        EXPECT_EQ(phoneMonitor.sessionTotals(), traceMonitor.sessionTotals());
        EXPECT_EQ(phoneMonitor.battery()->chargeStatusError(),
                  traceMonitor.battery()->chargeStatusError());
        // Both monitors are shut down and destroyed inside this scope, so their readers release
        // everything before TearDown's check.
        phoneMonitor.shutdown();
        traceMonitor.shutdown();
    }

    ASSERT_EQ(fromPhone.size(), fromTrace.size());
    for (std::size_t i = 0; i < fromPhone.size(); ++i) {
        // The failure messages count ticks from 1.
        EXPECT_TRUE(fromPhone[i] == fromTrace[i]) << "tick " << i + 1;
        EXPECT_EQ(fromPhone[i].sensors(), fromTrace[i].sensors()) << "tick " << i + 1;
        EXPECT_EQ(fromPhone[i].registry(), fromTrace[i].registry()) << "tick " << i + 1;
    }
    // The data reached the snapshots: a charge with input power, then none.
    EXPECT_TRUE(fromPhone[10].inputWatts().has_value());
    EXPECT_FALSE(fromPhone[39].inputWatts().has_value());
    EXPECT_EQ(phoneLive, traceLive);
}

} // namespace
} // namespace corvane
