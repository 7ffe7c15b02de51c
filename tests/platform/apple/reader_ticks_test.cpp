/*
 * Runs a battery reader and a HID sensor reader through 600 ticks against the scripted library in
 * lib. Some stretches of 50 ticks make the charge status and power-source list calls fail. After
 * every tick it checks that live objects, open registry entries and service reference counts still
 * match what the readers held right after they were created.
 */
#include "apple_test_support.h"
#include "platform/apple/hid_sensors.h"
#include "platform/apple/iokit_battery.h"

namespace corvane {
namespace {

using testing::StandIn;
using testing::StandInTest;
using Ref = StandIn::Ref;

using ReaderTicksTest = StandInTest;

// The monitor's calls, tick after tick, including failing ones: what the readers hold stays
// the same (the client, its matching and the listed services) and everything else they are
// handed goes back exactly once.
TEST_F(ReaderTicksTest, ManyTicksHoldNothingBeyondTheClientAndItsServices) {
    lib.setRegistry("IOPMPowerSource",
                    lib.make(PropertyDictionary{{QStringLiteral("Voltage"), 4100},
                                                {QStringLiteral("AdapterDetails"),
                                                 PropertyDictionary{{QStringLiteral("Watts"), 20}}},
                                                {QStringLiteral("Menu"), PropertyList{1, 2.5, "x"}}}));
    // A dictionary, a null description and a plain number are added. Of the three sources only the
    // dictionary is expected to appear in powerSourceList.
    lib.addPowerSource(lib.make(PropertyDictionary{{QStringLiteral("Type"),
                                                    QStringLiteral("InternalBattery")}}));
    lib.addPowerSource(nullptr);
    lib.addPowerSource(lib.make(PropertyValue(3)));
    lib.setAdapterDetails(lib.make(PropertyDictionary{{QStringLiteral("Watts"), 20}}));
    std::vector<Ref> services;
    for (int i = 0; i < 4; ++i) {
        Ref s = lib.addService(i < 2 ? 0xFF08 : 0xFF00, i < 2 ? 3 : 5, i < 2 ? 25 : 15);
        lib.setProperty(s, "Product", lib.text("sensor " + std::to_string(i)));
        lib.setProperty(s, "PrimaryUsage", lib.make(PropertyValue(i < 2 ? 3 : 5)));
        // Service 1 gets no event, so only three of the four services give one and readAll is
        // expected to return three.
        lib.setEvent(s, i != 1, 1.0 + i);
        services.push_back(s);
    }
    {
        auto battery = IOKitBattery::create(STANDIN_FULL);
        auto sensors = HIDSensors::create(STANDIN_FULL);
        ASSERT_NE(battery, nullptr);
        ASSERT_NE(sensors, nullptr);
        const long held = lib.liveObjects();
        for (int tick = 1; tick <= 600; ++tick) {
            // Ticks 50 to 99, 150 to 199 and so on fail, since 49/50 is 0, 99/50 is 1 and 100/50
            // is 2.
            const bool failing = (tick / 50) % 2 == 1;
            // A failing tick still hands out the charge dictionary, with code -1. The reader must
            // release it while reporting no value, or the live-object check below fails.
            lib.setChargeStatus(failing ? -1 : 0,
                                lib.make(PropertyDictionary{{QStringLiteral("chargeStatus"),
                                                             QStringLiteral("Charging")}}));
            lib.setMode("IOPSCopyPowerSourcesList", failing ? StandIn::wrongType : StandIn::normal);

            ASSERT_TRUE(battery->registryProperties(QStringLiteral("IOPMPowerSource")));
            ASSERT_EQ(battery->powerSourceList().size(), failing ? 0u : 1u);
            ASSERT_TRUE(battery->externalAdapterDetails());
            ASSERT_EQ(sensors->readAll().size(), 3u);
            ASSERT_EQ(battery->chargeStatusDictionary().has_value(), !failing);
            if (tick % 15 == 0)
                sensors->refreshServices();

            ASSERT_EQ(lib.liveObjects(), held) << "tick " << tick;
            ASSERT_EQ(lib.ioOutstanding(), 0) << "tick " << tick;
            ASSERT_EQ(lib.misuse(), 0) << lib.lastMisuse();
            // One reference is the service's own and one comes from the sensor reader's service
            // list; refreshServices must leave it at exactly one.
            for (Ref s : services)
                ASSERT_EQ(lib.refCount(s), 2);
        }
        // Exactly 600 registry releases over 600 ticks, with none outstanding after any tick.
        EXPECT_EQ(lib.calls("IOObjectRelease"), 600);
    }
    for (Ref s : services)
        EXPECT_EQ(lib.refCount(s), 1);
}

} // namespace
} // namespace corvane
