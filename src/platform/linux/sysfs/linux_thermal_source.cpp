/*
 * Rates the system's heat on a 0–3 scale from sysfs thermal zones, their trip points and
 * throttling cooling devices, and reports whether a low-power profile is active. rescan opens the
 * files and keeps them in lists. thermalState counts polls, rescans when due, then reads each kept
 * file afresh. power-profiles-daemon, when present, can raise the level to serious and settles the
 * low-power question ahead of the platform profile files. The constructor rescans, so the lists
 * exist before the first poll.
 */
#include "platform/linux/sysfs/linux_thermal_source.h"

#include <QRegularExpression>

namespace corvane {

namespace {

// The levels are ordered so that std::max keeps the worse of two findings.
constexpr std::int64_t kNominal = 0;
constexpr std::int64_t kFair = 1;
constexpr std::int64_t kSerious = 2;
constexpr std::int64_t kCritical = 3;

// Temperatures outside this range (m°C) are not readings but garbage: below absolute zero,
// or the all-ones values some sensors print when they fail.
constexpr std::int64_t kLowestMilliCelsius = -273150;
constexpr std::int64_t kHighestMilliCelsius = 1000000;

// Both bounds are excluded: a reading of exactly -273150 or 1000000 is rejected too.
std::optional<std::int64_t> plausibleTemperature(const sysfs::AttributeFile& file) {
    const auto value = file.readInteger();
    if (!value || *value <= kLowestMilliCelsius || *value >= kHighestMilliCelsius) {
        return std::nullopt;
    }
    return value;
}

bool isLowPowerPlatformProfile(const QString& profile) {
    return profile == QLatin1String("low-power") || profile == QLatin1String("quiet") ||
           profile == QLatin1String("cool");
}

// "high-operating-temperature" among the reasons (newer daemons list several, comma-separated).
bool degradedByHeat(const QString& reasons) {
    // Each part is trimmed before comparing, so "foo, high-operating-temperature" matches on its
    // second part.
    const QStringList parts = reasons.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        if (part.trimmed() == QLatin1String("high-operating-temperature")) {
            return true;
        }
    }
    return false;
}

} // namespace

bool isThrottlingCoolingDevice(const QString& type, const QStringList& powerSupplies) {
    if (type.isEmpty()) {
        return false;
    }
    // "Processor" must match the whole type (case ignored), "cpufreq" may appear anywhere, and
    // "intel_powerclamp" must match exactly.
    if (type.compare(QLatin1String("Processor"), Qt::CaseInsensitive) == 0 ||
        type.contains(QLatin1String("cpufreq"), Qt::CaseInsensitive) ||
        type == QLatin1String("intel_powerclamp")) {
        return true;
    }
    // A power-supply name must equal the type exactly, case included. A "charger" substring
    // matches in any case.
    return type.contains(QLatin1String("charger"), Qt::CaseInsensitive) ||
           powerSupplies.contains(type);
}

LinuxThermalSource::LinuxThermalSource(QString sysfsRoot,
                                       std::shared_ptr<const PowerProfilesState> profiles)
    : m_root(std::move(sysfsRoot)), m_profiles(std::move(profiles)) {
    rescan();
}

void LinuxThermalSource::rescan() {
    // The lists are rebuilt from nothing, so zones and devices that disappeared are dropped. The
    // poll counter restarts, so the next rescan comes kRescanPolls polls after this one.
    m_zones.clear();
    m_coolingDevices.clear();
    m_platformProfiles.clear();
    m_pollsSinceScan = 0;

    // The legacy single file is used alone when it opens; the class directory is searched only
    // when it does not.
    sysfs::AttributeFile legacyProfile(m_root + QStringLiteral("/firmware/acpi/platform_profile"));
    if (legacyProfile.isOpen()) {
        m_platformProfiles.push_back(std::move(legacyProfile));
    } else {
        const QString classDir = m_root + QStringLiteral("/class/platform-profile");
        for (const QString& name : sysfs::listDirectory(classDir)) {
            sysfs::AttributeFile profile(classDir + QLatin1Char('/') + name + QStringLiteral("/profile"));
            if (profile.isOpen()) {
                m_platformProfiles.push_back(std::move(profile));
            }
        }
    }

    const QString thermal = m_root + QStringLiteral("/class/thermal");
    static const QRegularExpression tripType(QStringLiteral("^trip_point_(\\d+)_type$"));
    // Listed once per rescan and passed to every cooling-device check.
    const QStringList powerSupplies = sysfs::listDirectory(m_root + QStringLiteral("/class/power_supply"));

    for (const QString& name : sysfs::listDirectory(thermal)) {
        const QString dir = thermal + QLatin1Char('/') + name;
        if (name.startsWith(QLatin1String("thermal_zone"))) {
            // Only an explicit "disabled" skips the zone; a missing or unreadable mode file keeps
            // it.
            if (sysfs::readText(dir + QStringLiteral("/mode")) == QStringLiteral("disabled")) {
                continue; // the kernel acts on no trip point of a disabled zone
            }
            Zone zone{sysfs::AttributeFile(dir + QStringLiteral("/temp")), {}};
            if (!zone.temperature.isOpen()) {
                continue;
            }
            for (const QString& entry : sysfs::listDirectory(dir)) {
                // For example, "trip_point_2_type" captures "2", and the matching temperature file
                // is opened as "trip_point_2_temp".
                const auto match = tripType.match(entry);
                if (!match.hasMatch()) {
                    continue;
                }
                const auto kindText = sysfs::readText(dir + QLatin1Char('/') + entry);
                Trip::Kind kind;
                if (kindText == QStringLiteral("passive")) {
                    kind = Trip::Kind::passive;
                } else if (kindText == QStringLiteral("hot")) {
                    kind = Trip::Kind::hot;
                } else if (kindText == QStringLiteral("critical")) {
                    kind = Trip::Kind::critical;
                } else {
                    continue; // active trips switch fans; they do not throttle
                }
                Trip trip{kind, sysfs::AttributeFile(dir + QStringLiteral("/trip_point_") +
                                                     match.captured(1) + QStringLiteral("_temp"))};
                if (trip.temperature.isOpen()) {
                    zone.trips.push_back(std::move(trip));
                }
            }
            // A zone with no usable trips is still kept, but it can never raise the level.
            m_zones.push_back(std::move(zone));
        } else if (name.startsWith(QLatin1String("cooling_device"))) {
            const auto type = sysfs::readText(dir + QStringLiteral("/type"));
            if (!type || !isThrottlingCoolingDevice(*type, powerSupplies)) {
                continue;
            }
            CoolingDevice device{sysfs::AttributeFile(dir + QStringLiteral("/cur_state"))};
            if (device.state.isOpen()) {
                m_coolingDevices.push_back(std::move(device));
            }
        }
    }
}

std::int64_t LinuxThermalSource::thermalState() {
    // With kRescanPolls at 60, the 60th call after a scan rescans before reading; rescan then
    // resets the counter to 0.
    if (++m_pollsSinceScan >= kRescanPolls) {
        rescan();
    }
    std::int64_t state = stateFromSysfs();
    // The daemon can only lift the level to serious. It never lowers a level and never reports
    // critical.
    if (state < kSerious && m_profiles) {
        const auto degraded = m_profiles->performanceDegraded();
        if (degraded && degradedByHeat(*degraded)) {
            state = kSerious;
        }
    }
    return state;
}

std::int64_t LinuxThermalSource::stateFromSysfs() {
    std::int64_t state = kNominal;
    for (const Zone& zone : m_zones) {
        const auto temperature = plausibleTemperature(zone.temperature);
        if (!temperature) {
            continue;
        }
        for (const Trip& trip : zone.trips) {
            const auto tripTemperature = plausibleTemperature(trip.temperature);
            // Unprogrammed trip points read 0 (or less); they mark nothing.
            if (!tripTemperature || *tripTemperature <= 0) {
                continue;
            }
            if (trip.kind == Trip::Kind::passive) {
                if (*temperature >= *tripTemperature) {
                    state = std::max(state, kSerious);
                } else if (*temperature >= *tripTemperature - kFairMarginMilliCelsius) {
                    state = std::max(state, kFair);
                }
            } else if (*temperature >= *tripTemperature) {
                return kCritical;
            }
        }
    }
    // Cooling devices are read only when the zones have not already given serious or worse.
    if (state < kSerious) {
        for (const CoolingDevice& device : m_coolingDevices) {
            const auto current = device.state.readInteger();
            // intel_powerclamp reads -1 while idle injection is off.
            if (current && *current > 0) {
                return kSerious;
            }
        }
    }
    return state;
}

bool LinuxThermalSource::isLowPowerModeEnabled() {
    if (m_profiles) {
        // A profile from the daemon settles the answer, even one other than power-saver. The
        // platform files are read only when the daemon gives no profile.
        if (const auto profile = m_profiles->activeProfile()) {
            return *profile == QLatin1String("power-saver");
        }
    }
    // Any single file naming a low-power profile is enough.
    for (const sysfs::AttributeFile& file : m_platformProfiles) {
        const auto profile = file.readText();
        if (profile && isLowPowerPlatformProfile(*profile)) {
            return true;
        }
    }
    return false;
}

} // namespace corvane
