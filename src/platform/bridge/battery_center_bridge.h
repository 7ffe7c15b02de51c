#pragma once

#include "platform/bridge/object_runtime.h"
#include "platform/external_battery_device.h"
#include "platform/readers.h"

#include <QString>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace corvane {

// Lists the batteries of connected accessories by driving an accessory framework entirely by
// name through an object runtime: the bundle is loaded, the controller class looked up, the
// controller's device list read by key and each device object turned into an
// ExternalBatteryDevice. How far it got is kept in status(). Construction never fails.
class BatteryCenterBridge final : public AccessoryBridge {
public:
    using Status = BridgeStatus;

    // Registered with the controller; device lists are polled, so it ignores every callback.
    class DeviceObserver final : public RuntimeObserver {
    public:
        void connectedDevicesDidChange(const RuntimeValue&) override {}
    };

    static inline const QString frameworkSubpath =
        QStringLiteral("/System/Library/PrivateFrameworks/BatteryCenter.framework");

    explicit BatteryCenterBridge(std::shared_ptr<ObjectRuntime> runtime);

    std::vector<ExternalBatteryDevice> currentDevices() override;
    Status status() const override { return m_status; }
    QString controllerOrigin() const override { return m_controllerOrigin; }
    bool awaitingFirstDeviceList() const override {
        return m_runtime && m_runtime->awaitingFirstDeviceList();
    }

    // The value of a key, read only when the object answers to "get"+Key, key, "is"+Key or
    // "_"+key (Key: first character uppercased); absent otherwise or when the read gives nil.
    static std::optional<RuntimeValue> propertyValue(const RuntimeObject& object,
                                                     const QString& key);
    // Every present value of a simply typed declared property, over the object's class chain
    // from its own class up to, not including, the root class; later classes replace earlier
    // entries of the same name.
    static std::map<QString, RuntimeValue> propertyMap(const RuntimeObject& object);
    // One device record from one element of the device list.
    static ExternalBatteryDevice makeDevice(const RuntimeValue& element);

private:
    std::shared_ptr<ObjectRuntime> m_runtime;
    Status m_status = Status::of(Status::Case::ready);
    QString m_controllerOrigin;
    RuntimeObjectPtr m_controller;
    std::shared_ptr<DeviceObserver> m_observer;
};

} // namespace corvane
