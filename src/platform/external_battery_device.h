#pragma once

#include "model/hashing.h"

#include <QString>
#include <cstdint>
#include <map>
#include <optional>

namespace corvane {

// One accessory battery (headphones, a mouse, a keyboard, a watch, the device itself).
struct ExternalBatteryDevice {
    enum class Category : std::int64_t {
        unknown = 0,
        speaker = 1,
        headphone = 2,
        watch = 3,
        batteryCase = 4,
        keyboard = 5,
        trackpad = 6,
        pencil = 7,
        // Beyond the phone's own categories: a mouse (from UPower), which is no trackpad.
        mouse = 8,
    };
    enum class Transport : std::int64_t { internalPower = 1, wired = 2, wireless = 3 };

    QString id;
    QString name;
    std::optional<QString> groupName;
    Category category = Category::unknown;
    std::optional<QString> vendor;
    std::optional<std::int64_t> percent;
    bool isCharging = false;
    bool isConnected = false;
    bool isInternal = false;
    bool isLowBattery = false;
    bool isApproximate = false;
    std::int64_t parts = 0;
    std::optional<Transport> transport;
    std::map<QString, QString> raw;

    // "Left", "Right", "Left + Right", "Case", "Earbuds + Case", or nothing for parts 0.
    std::optional<QString> partLabel() const;
    // Symbol name of the device's icon.
    QString iconName() const;

    friend bool operator==(const ExternalBatteryDevice&, const ExternalBatteryDevice&) = default;
};

} // namespace corvane

template <> struct std::hash<corvane::ExternalBatteryDevice> {
    std::size_t operator()(const corvane::ExternalBatteryDevice& d) const noexcept;
};
