#pragma once

#include "platform/linux/sysfs/power_supply.h"

#include <QString>
#include <cstdint>

// How the sensor reader names what it finds in /sys/class/hwmon and /sys/class/thermal.
// Names follow "chip and label", so a person can tell the sensor, rewritten where a word
// would put the sensor in the wrong thermal zone (coretemp's "Package id 0" begins with the
// battery word "pack": it becomes "CPU pkg 0") or where the chip's name says nothing about
// the part ("iwlwifi_1" becomes "wifi iwlwifi"). The whole table lives in sensor_names.cpp.
namespace corvane::sysfs {

enum class SensorSource { hwmon, thermalZone };

enum class SensorTreatment {
    listed,            // a reading under `name`
    skipped,           // not a sensor (a constant placeholder)
    supplyMirror,      // the power supply class's copy of a supply: read from the supply
    placeholderIfCold, // listed, unless its critical limit shows it is a board's fake zone
    duplicateOfCoretemp, // listed, unless coretemp reports the same package sensor
};

struct SensorNaming {
    SensorTreatment treatment = SensorTreatment::listed;
    QString name;
};

// The naming of one sensor. `chip` is the hwmon `name` or the thermal zone `type`; `label`
// the channel's label (empty when the driver gives none); `channel` the hwmon channel
// ("temp1", "in0"), added to an unlabelled sensor's name when its chip has several
// channels of that kind (`onlyChannel` false).
SensorNaming nameSensor(SensorSource source, const QString& chip, const QString& label,
                        const QString& channel = QString(), bool onlyChannel = true);

// A critical limit at or below this (m°C) marks a zone as a firmware placeholder: desktop
// boards expose constant ACPI zones such as 16.8 °C with a 20.8 °C critical trip.
inline constexpr std::int64_t kPlaceholderCriticalMilliCelsius = 40000;

// The name of a power supply's own temperature (`temp`): the supply's name when it already
// says what it is ("axp20x-battery", "usb"), else the part's word before it ("Battery BAT0").
QString supplyTemperatureName(const QString& supplyName, SupplyKind kind);

} // namespace corvane::sysfs
