#pragma once

#include <QString>
#include <array>
#include <optional>

namespace corvane {

// The ten physical zones temperature sensors are sorted into, in declaration order (the
// order of allCases and of every listing).
enum class ThermalZone {
    battery,
    charger,
    wirelessCoil,
    soc,
    storage,
    radio,
    display,
    camera,
    surface,
    other,
};

namespace thermal_zone {

inline constexpr std::array<ThermalZone, 10> allCases = {
    ThermalZone::battery, ThermalZone::charger, ThermalZone::wirelessCoil, ThermalZone::soc,
    ThermalZone::storage, ThermalZone::radio,   ThermalZone::display,      ThermalZone::camera,
    ThermalZone::surface, ThermalZone::other,
};

// The raw value, which is also the zone's identity: the case name.
QString rawValue(ThermalZone zone);
// Exactly the ten raw values are accepted; any other text gives nothing.
std::optional<ThermalZone> fromRawValue(const QString& raw);
// User-facing name (untranslated source text; translate with the "ThermalZone" context).
QString displayName(ThermalZone zone);
// Symbol name of the zone's icon.
QString iconName(ThermalZone zone);

// The zone a sensor belongs to, from its name alone. Total: every name gives a zone.
ThermalZone classify(const QString& sensorName);
// The readable label of a well-known sensor (exact, case-sensitive name), if it has one
// (untranslated source text; translate with the "ThermalZone" context).
std::optional<QString> friendlyLabel(const QString& sensorName);

} // namespace thermal_zone
} // namespace corvane
