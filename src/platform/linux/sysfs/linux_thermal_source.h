#pragma once

#include "platform/linux/power_profiles.h"
#include "platform/linux/sysfs/sysfs_file.h"
#include "platform/readers.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

namespace corvane {

// The system's thermal state and low-power flag on Linux.
//
// Raw state: 3 (critical) when an enabled thermal zone is at or above one of its `hot` or
// `critical` trip points; 2 (serious) when a zone is at or above a `passive` trip point, a
// processor or charger cooling device is active (0 < cur_state), or power-profiles-daemon
// reports performance degraded for "high-operating-temperature"; 1 (fair) when a zone is
// within 10 °C of a passive trip point; else 0 (nominal).
// Low-power flag: power-profiles-daemon's active profile is "power-saver"; without the daemon,
// the ACPI platform profile is "low-power", "quiet" or "cool".
//
// Values are read at every poll through descriptors kept open; the lists of zones, trip
// points and cooling devices are scanned at construction and again every kRescanPolls polls.
// Unreadable or malformed files count as absent.
class LinuxThermalSource final : public ThermalSource {
public:
    static constexpr int kRescanPolls = 60;
    static constexpr std::int64_t kFairMarginMilliCelsius = 10000;

    // profiles may be null (no power-profiles-daemon information).
    LinuxThermalSource(QString sysfsRoot, std::shared_ptr<const PowerProfilesState> profiles);

    std::int64_t thermalState() override;
    bool isLowPowerModeEnabled() override;

    // Rescans the thermal tree now.
    void rescan();

private:
    struct Trip {
        enum class Kind { passive, hot, critical };
        Kind kind;
        sysfs::AttributeFile temperature;
    };
    struct Zone {
        sysfs::AttributeFile temperature;
        std::vector<Trip> trips;
    };
    struct CoolingDevice {
        sysfs::AttributeFile state;
    };

    std::int64_t stateFromSysfs();

    QString m_root;
    std::shared_ptr<const PowerProfilesState> m_profiles;
    std::vector<Zone> m_zones;
    std::vector<CoolingDevice> m_coolingDevices;
    // firmware/acpi/platform_profile, else class/platform-profile/*/profile (kernel 6.14+).
    std::vector<sysfs::AttributeFile> m_platformProfiles;
    int m_pollsSinceScan = 0;
};

// Whether a cooling device of this type throttles the processor or the charger: processor
// and cpufreq devices, Intel's idle injection, and devices named after a power supply or a
// charger. powerSupplies lists the names under class/power_supply.
bool isThrottlingCoolingDevice(const QString& type, const QStringList& powerSupplies);

} // namespace corvane
