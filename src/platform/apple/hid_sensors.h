#pragma once

#include "platform/apple/core_foundation.h"
#include "platform/readers.h"

#include <memory>

namespace corvane {

// The power-rail and temperature sensors of the HID event system, read through one
// event-system client from the IOKit library opened by path at run time. Each reading gets
// its kind from the service's usage; its role is decided by name elsewhere.
class HIDSensors final : public SensorReader {
public:
    using Reading = corvane::Reading;
    using Kind = ReadingKind;

    static constexpr const char* defaultLibraryPath =
        "/System/Library/Frameworks/IOKit.framework/IOKit";
    static constexpr std::int64_t powerEventType = 25;
    static constexpr std::int64_t temperatureEventType = 15;

    // One matched sensor service. The service is retained for as long as the record lives.
    struct Service {
        apple::Retained ref;
        QString name;                 // "Product", or "?"
        std::int64_t usagePage = 0;   // "PrimaryUsagePage", or 0
        std::int64_t usage = 0;       // "PrimaryUsage", or 0
        std::int64_t eventType = 0;   // the event to ask this service for

        friend bool operator==(const Service&, const Service&) = default;
    };

    // Keys and integer values of a matching dictionary, in the order given.
    using Matching = std::vector<std::pair<QString, std::int64_t>>;

    // A reader with its services listed once, or null when the library cannot be opened,
    // a function is missing or no client can be created. The library is never closed and
    // its handle is not kept.
    static std::unique_ptr<HIDSensors> create(const QString& libraryPath =
                                                  QString::fromLatin1(defaultLibraryPath));
    // Releases the client and the services.
    ~HIDSensors() override;
    HIDSensors(const HIDSensors&) = delete;
    HIDSensors& operator=(const HIDSensors&) = delete;

    // Lists the power sensors, then the temperature sensors, each in the platform's order.
    void refreshServices() override;
    // The services that satisfy one matching, to be asked for events of the given type.
    std::vector<Service> matchServices(const Matching& matching, std::int64_t eventType);
    // The current value of every listed service; a service that gives no event or no finite
    // value leaves a gap in `index`.
    std::vector<Reading> readAll() override;

    std::int64_t serviceCount() const override {
        return static_cast<std::int64_t>(services.size());
    }
    const std::vector<Service>& currentServices() const { return services; }

private:
    using Ref = apple::Ref;
    using ClientCreate = apple::fn::HIDClientCreate;
    using SetMatching = apple::fn::HIDClientSetMatching;
    using CopyServices = apple::fn::HIDClientCopyServices;
    using CopyProperty = apple::fn::HIDServiceCopyProperty;
    using CopyEvent = apple::fn::HIDServiceCopyEvent;
    using GetFloat = apple::fn::HIDEventGetFloatValue;

    HIDSensors() = default;

    // The integer value of a number property, or 0.
    std::int64_t integerProperty(Ref service, const apple::Retained& key) const;

    Ref client = nullptr;
    SetMatching setMatching = nullptr;
    CopyServices copyServices = nullptr;
    CopyProperty copyProperty = nullptr;
    CopyEvent copyEvent = nullptr;
    GetFloat getFloat = nullptr;
    std::vector<Service> services;

    apple::CoreFoundation m_cf;
    apple::CoreFoundationBuilder m_builder;
};

} // namespace corvane
