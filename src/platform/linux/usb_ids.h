#pragma once

// Vendor names from the system's USB id database (usb.ids, as shipped by Debian's hwdata
// and usbutils). The file is found at run time; without it nothing is resolved.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace corvane::usb_ids {

// Where the database is looked for, first found wins.
QStringList searchPaths();
// Replaces the places to look (tests); forgets what was read.
void setSearchPaths(const QStringList& paths);

// The vendor's name for a USB vendor id, read from the first database that exists.
std::optional<QString> vendorName(std::uint16_t vendorId);

// "VID 0x05ac" (any case of the hex digits) → 0x05ac; anything else → nothing.
std::optional<std::uint16_t> parseVendorText(const QString& text);

} // namespace corvane::usb_ids
