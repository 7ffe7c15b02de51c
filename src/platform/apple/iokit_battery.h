#pragma once

#include "platform/apple/core_foundation.h"
#include "platform/readers.h"

#include <memory>

namespace corvane {

// The battery's power-management registry entry and the power-source records, read from
// the IOKit library opened by path at run time. The dictionaries are handed on unchanged;
// no key is interpreted here.
class IOKitBattery final : public BatteryReader {
public:
    static constexpr const char* defaultLibraryPath =
        "/System/Library/Frameworks/IOKit.framework/IOKit";

    // A reader, or null when the library cannot be opened or one of the registry functions
    // (or the object functions that read their results) is missing. The library is never
    // closed and its handle is not kept.
    static std::unique_ptr<IOKitBattery> create(const QString& libraryPath =
                                                    QString::fromLatin1(defaultLibraryPath));

    std::optional<PropertyDictionary> registryProperties(const QString& className) override;
    std::vector<PropertyDictionary> powerSourceList() override;
    std::optional<PropertyDictionary> externalAdapterDetails() override;
    std::optional<PropertyDictionary> chargeStatusDictionary() override;
    std::int32_t chargeStatusError() const override { return m_chargeStatusError; }

    // Which of the optional power-source functions the library offers.
    bool hasPowerSourceFunctions() const {
        return copyPowerSourcesInfo && copyPowerSourcesList && powerSourceDescription;
    }

private:
    using Ref = apple::Ref;
    using ServiceMatching = apple::fn::ServiceMatching;
    using GetMatchingService = apple::fn::GetMatchingService;
    using CreateProperties = apple::fn::RegistryEntryCreateProperties;
    using ObjectRelease = apple::fn::ObjectRelease;
    using CopyPowerSourcesInfo = apple::fn::CopyPowerSourcesInfo;
    using CopyPowerSourcesList = apple::fn::CopyPowerSourcesList;
    using PowerSourceDescription = apple::fn::GetPowerSourceDescription;
    using CopyAdapterDetails = apple::fn::CopyExternalPowerAdapterDetails;
    using CopyChargeStatus = apple::fn::CopyChargeStatus;

    IOKitBattery() = default;

    // A converted dictionary from an object this reader owns, which is released here.
    std::optional<PropertyDictionary> takeDictionary(Ref owned) const;

    ServiceMatching serviceMatching = nullptr;
    GetMatchingService getMatchingService = nullptr;
    CreateProperties createProperties = nullptr;
    ObjectRelease objectRelease = nullptr;
    CopyPowerSourcesInfo copyPowerSourcesInfo = nullptr;
    CopyPowerSourcesList copyPowerSourcesList = nullptr;
    PowerSourceDescription powerSourceDescription = nullptr;
    CopyAdapterDetails copyAdapterDetails = nullptr;
    CopyChargeStatus copyChargeStatus = nullptr;
    std::int32_t m_chargeStatusError = 0;

    apple::CoreFoundation m_cf;
};

} // namespace corvane
