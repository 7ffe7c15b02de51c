/*
 * Checks that isPowerSupplyUevent wakes for kernel uevents whose SUBSYSTEM field is power_supply
 * or typec, and not for usb or input events or lookalikes. Each message is built field by field,
 * and each case is named after its label.
 */
#include "platform/linux/sysfs/power_supply_events.h"

#include "param_names.h"

#include <gtest/gtest.h>

namespace corvane {
namespace {

// Builds a message the way the kernel sends one, with each field followed by a NUL byte: {"A=1",
// "B=2"} gives the 8 bytes A=1, NUL, B=2, NUL.
QByteArray uevent(std::initializer_list<const char*> fields) {
    QByteArray message;
    for (const char* field : fields) {
        message += field;
        message += '\0';
    }
    return message;
}

struct UeventCase {
    const char* label;
    QByteArray message;
    // What isPowerSupplyUevent must return for message; an empty message must give false.
    bool wakes;
};

class PowerSupplyUevents : public ::testing::TestWithParam<UeventCase> {};

TEST_P(PowerSupplyUevents, WakeOnlyForChargersBatteriesAndPorts) {
    // The prefix case shows that the SUBSYSTEM value must match as a whole, not just begin with
    // power_supply.
    EXPECT_EQ(isPowerSupplyUevent(GetParam().message), GetParam().wakes);
}

INSTANTIATE_TEST_SUITE_P(
    Kernel, PowerSupplyUevents,
    ::testing::Values(
        UeventCase{"charger plugged in",
                   uevent({"change@/devices/LNXSYSTM:00/ACPI0003:00/power_supply/AC",
                           "ACTION=change", "SUBSYSTEM=power_supply", "POWER_SUPPLY_NAME=AC",
                           "POWER_SUPPLY_ONLINE=1", "SEQNUM=4242"}),
                   true},
        UeventCase{"type c partner",
                   uevent({"add@/devices/platform/usbc/typec/port0/port0-partner", "ACTION=add",
                           "SUBSYSTEM=typec", "SEQNUM=7"}),
                   true},
        UeventCase{"usb device",
                   uevent({"add@/devices/pci0000:00/usb1/1-1", "ACTION=add", "SUBSYSTEM=usb"}),
                   false},
        // Only a field counts: a device path that names a power supply is not one.
        UeventCase{"path mentions power supply",
                   uevent({"change@/devices/SUBSYSTEM=power_supply", "ACTION=change",
                           "SUBSYSTEM=input"}),
                   false},
        UeventCase{"prefix of the subsystem",
                   uevent({"change@/x", "SUBSYSTEM=power_supply_extra"}), false},
        UeventCase{"empty", QByteArray(), false}),
    testing::ByLabel());

} // namespace
} // namespace corvane
