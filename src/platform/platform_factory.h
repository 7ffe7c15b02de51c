#pragma once

#include "platform/device_form.h"
#include "platform/readers.h"

#include <QString>
#include <memory>

namespace corvane {

// Facts about the machine the readers read, as shown in the settings: its model and its
// system. A recording carries those of the machine it was made on (absent when it does not
// say), so that a replay never shows the facts of the machine it is played on.
struct MachineFacts {
    std::optional<QString> model;
    std::optional<QString> system;
    friend bool operator==(const MachineFacts&, const MachineFacts&) = default;
};

// The readers the monitor engine owns. A reader that is missing on this system is null;
// the accessory bridge and the thermal source are always present.
struct Platform {
    std::unique_ptr<ThermalSource> thermal;
    std::unique_ptr<BatteryReader> battery;
    std::unique_ptr<SensorReader> sensors;
    std::unique_ptr<AccessoryBridge> accessories;
    // One line saying which readers are in use, for the command line and the logs.
    QString description;
    // What kind of device the readers read; unknown for a trace that does not say.
    std::optional<DeviceForm> deviceForm;
    // The machine's facts when they are not this running system's own (a replay); absent:
    // the monitor reads them from this system.
    std::optional<MachineFacts> machine;
};

struct PlatformOptions {
    // Root of the sysfs tree the Linux readers read ("/sys" on a running system).
    QString sysfsRoot = QStringLiteral("/sys");
};

// An accessory bridge for a system with no source of accessory batteries: its status is
// frameworkMissing with the reason, and it lists no device.
class MissingAccessoryBridge final : public AccessoryBridge {
public:
    explicit MissingAccessoryBridge(QString reason);
    std::vector<ExternalBatteryDevice> currentDevices() override { return {}; }
    BridgeStatus status() const override { return BridgeStatus::frameworkMissing(m_reason); }
    QString controllerOrigin() const override { return QStringLiteral("none"); }

private:
    QString m_reason;
};

// The sysfs root the readers use for a given directory: the directory itself when it holds
// class/, else its sys/ folder when that holds class/ (a saved tree of a device keeps sysfs
// under sys/), else the directory unchanged.
QString resolveSysfsRoot(const QString& directory);

// The readers of this system, created in the order thermal, battery, sensors, accessories.
Platform makeDefaultPlatform(const PlatformOptions& options = {});

} // namespace corvane
