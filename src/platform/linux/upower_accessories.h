#pragma once

// How a UPower device becomes an accessory device object: the property names the accessory
// bridge reads, filled from UPower's device properties.

#include "model/property_value.h"

#include <QString>
#include <QVariantMap>
#include <optional>

namespace corvane::upower {

// UPower's device kinds (org.freedesktop.UPower.Device Type) that matter here.
enum DeviceType : qint64 {
    typeLinePower = 1,
    typeBattery = 2,
    typeUps = 3,
    typeMouse = 5,
    typeKeyboard = 6,
    typeTablet = 10,
    typeGamingInput = 12,
    typePen = 13,
    typeTouchpad = 14,
    typeHeadset = 17,
    typeSpeakers = 18,
    typeHeadphones = 19,
    typeWearable = 26,
    typeBluetoothGeneric = 28,
};

// The accessory category number for a UPower device kind: keyboard 5; touchpad 6; mouse 8
// (a category of this program's own: the phone knows none); pen and tablet 7 (stylus);
// headset and headphones 2; speakers 1; wearable 3; a battery or UPS that does not power
// the system 4 (an external battery); anything else 0.
qint64 categoryForType(qint64 type);

// Whether a device is linked over a radio: Bluetooth (BlueZ-backed devices, a Bluetooth
// address in the native path, UPower's Bluetooth kind) or a wireless receiver (HID++).
bool isWireless(qint64 type, const QString& nativePath);

// The device object's properties for one UPower device, or absent for a system power
// supply (PowerSupply true) and for line power:
//   "name" ← Model; "identifier" ← Serial, else NativePath; "accessoryIdentifier" ← the
//   object path; "accessoryCategory" from Type; "vendor" ← Vendor; "percentCharge" ←
//   Percentage rounded; "charging" ← State is Charging; "connected" ← IsPresent or Online;
//   "lowBattery" ← WarningLevel Low, Critical or Action; "approximatesPercentCharge" ←
//   BatteryLevel is a coarse level (neither Unknown nor None); "transportType" 3 (wireless)
//   or 2 (wired).
// A property UPower did not report is left out (empty texts count as not reported).
std::optional<PropertyDictionary> accessoryProperties(const QVariantMap& device,
                                                      const QString& objectPath);

} // namespace corvane::upower
