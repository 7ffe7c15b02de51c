#pragma once

#include "platform/readers.h"

#include <QString>
#include <memory>
#include <vector>

namespace corvane {

// The sensor reader over sysfs. Readings, in volts, amperes, degrees Celsius (and watts
// for powers, of kind other):
//   - the charger's measured input, where a driver measures it (a USB or mains supply
//     that is not a UCSI/TCPM contract, Apple SMC's "AC Input Voltage/Current"): "Charger
//     VQ0u" / "Charger IQ0u", or "Charger VQ1u" / "Charger IQ1u" for a wireless charger,
//     read only while the supply is online (charger ICs, which print the battery side
//     there, give none);
//   - the battery rail: "Charger VQ0l" (voltage_now) and "Charger IQ0B" (the current, +
//     into the battery, direction from `status`);
//   - the temperatures of batteries and chargers, of every hwmon chip and of every
//     thermal zone, each sensor once (hwmon copies of supplies and of zones are skipped),
//     named by the table of sensor_names.cpp;
//   - other hwmon voltages, currents and powers.
// Names that repeat get " 2", " 3", ... in listing order.
//
// refreshServices() walks the trees, reads names and labels once and keeps every value
// file open; readAll() only reads values, one pread per file. A value that cannot be read
// or holds garbage leaves its sensor out of that call (a gap in the indexes).
class SysfsSensorReader final : public SensorReader {
public:
    explicit SysfsSensorReader(QString sysfsRoot = QStringLiteral("/sys"));
    ~SysfsSensorReader() override;

    void refreshServices() override;
    std::vector<Reading> readAll() override;
    std::int64_t serviceCount() const override;

    struct Service;

private:
    QString m_root;
    std::vector<Service> m_services;
};

} // namespace corvane
