#pragma once

#include <QString>
#include <cstdint>
#include <vector>

// The source capabilities a USB Power Delivery partner advertises, as the kernel's typec
// class lists them under usb_power_delivery/source-capabilities.
namespace corvane::sysfs {

// One advertised source capability of a Type-C partner.
struct SourceCapability {
    int position = 0;      // 1-based, from the "<position>:<kind>" directory name
    QString type;          // "fixed", "variable", "battery", "programmable", "adjustable"
    std::int64_t minMv = 0;
    std::int64_t maxMv = 0;
    std::int64_t maxMa = 0; // at the top of the range
    // A range whose current limit changes part-way: up to splitMv, belowSplitMa applies.
    std::int64_t splitMv = 0;
    std::int64_t belowSplitMa = 0;

    // The most power it offers, in mW.
    std::int64_t milliwatts() const;
    // Whether a contract of mv and ma lies within it, allowing one step of the PD encoding.
    bool allows(std::int64_t mv, std::int64_t ma) const;
};

// The capabilities under a partner's usb_power_delivery directory `pdPath`, by position;
// kinds this program does not know and entries that do not read are left out.
std::vector<SourceCapability> readSourceCapabilities(const QString& pdPath);

} // namespace corvane::sysfs
