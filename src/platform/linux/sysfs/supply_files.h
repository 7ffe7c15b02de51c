#pragma once

#include "platform/linux/sysfs/power_supply.h"
#include "platform/linux/sysfs/sysfs_file.h"
#include "platform/linux/sysfs/usb_pd_capabilities.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

// What the battery reader found at its last scan of the power-supply and typec classes, with
// the attribute files kept open for the reads of every tick.
namespace corvane::sysfs {

struct BatteryFiles {
    QString name;
    AttributeFile status, present, capacity, capacityLevel, voltageNow, currentNow, powerNow, energyNow,
        energyFull, chargeNow, chargeFull, temp, cycleCount, timeToFull, timeToEmpty,
        chargeBehaviour, startThreshold, endThreshold;
    std::optional<std::int64_t> voltageMinDesign, energyFullDesign, chargeFullDesign;
    QString driver; // the name of the device's driver, empty when sysfs does not say
    std::optional<QString> manufacturer, model, serial; // read once: they name the battery
};

struct PortFiles {
    QString name; // "port0"
    int number = 0;
    QString device; // canonical path of the parent device, empty when unknown
    AttributeFile powerRole, powerOperationMode;
    bool hasPartner = false;
    std::optional<std::uint32_t> partnerVid, partnerPid;
    std::vector<SourceCapability> sourceCaps;
};

struct ChargerFiles {
    QString name;
    SupplyKind kind = SupplyKind::other;
    bool contract = false;
    AttributeFile online, status, voltageNow, currentNow, usbType;
    std::optional<QString> manufacturer, model, serial;
    int port = -1; // index into Topology::ports
};

} // namespace corvane::sysfs
