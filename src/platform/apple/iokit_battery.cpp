/*
 * Reads battery data through IOKit functions looked up by name in a library opened at run time.
 * create() resolves them once; each reader method then calls them, takes ownership of what a call
 * returns and converts the result into a PropertyDictionary. Registry reads need the four required
 * functions. The power-source, adapter and charge-status reads each check their optional functions
 * first and come back empty when one is missing. All Core Foundation work goes through m_cf, which
 * is resolved from the same handle.
 */
#include "platform/apple/iokit_battery.h"

namespace corvane {

std::unique_ptr<IOKitBattery> IOKitBattery::create(const QString& libraryPath) {
    void* handle = apple::openLibrary(libraryPath);
    if (!handle)
        return nullptr;

    std::unique_ptr<IOKitBattery> reader(new IOKitBattery());
    // Each find() writes the resolved address into the reader's field; if any one of these four
    // fails, the partly filled reader is discarded.
    if (!apple::find(handle, "IOServiceMatching", reader->serviceMatching) ||
        !apple::find(handle, "IOServiceGetMatchingService", reader->getMatchingService) ||
        !apple::find(handle, "IORegistryEntryCreateCFProperties", reader->createProperties) ||
        !apple::find(handle, "IOObjectRelease", reader->objectRelease))
        return nullptr;

    // Optional: a missing one only empties the operation that needs it.
    apple::find(handle, "IOPSCopyPowerSourcesInfo", reader->copyPowerSourcesInfo);
    apple::find(handle, "IOPSCopyPowerSourcesList", reader->copyPowerSourcesList);
    apple::find(handle, "IOPSGetPowerSourceDescription", reader->powerSourceDescription);
    apple::find(handle, "IOPSCopyExternalPowerAdapterDetails", reader->copyAdapterDetails);
    apple::find(handle, "IOPSCopyChargeStatus", reader->copyChargeStatus);

    // The Core Foundation functions are resolved from the IOKit handle as well, after every other
    // lookup, so a reader is returned only with m_cf usable.
    auto cf = apple::CoreFoundation::resolve(handle);
    if (!cf)
        return nullptr;
    reader->m_cf = std::move(*cf);
    return reader;
}

std::optional<PropertyDictionary> IOKitBattery::takeDictionary(Ref owned) const {
    const apple::Retained holder = m_cf.adopt(owned);
    return m_cf.toDictionary(holder.get());
}

std::optional<PropertyDictionary> IOKitBattery::registryProperties(const QString& className) {
    const QByteArray name = className.toUtf8();
    if (name.contains('\0')) // would name a different class once cut at the NUL
        return std::nullopt;

    Ref matching = serviceMatching(name.constData());
    if (!matching)
        return std::nullopt;
    // The matching dictionary is taken over by the call, whatever it finds.
    const std::uint32_t service = getMatchingService(0, matching);
    if (service == 0)
        return std::nullopt;

    Ref properties = nullptr;
    const std::int32_t result = createProperties(service, &properties, m_cf.defaultAllocator, 0);
    // Whatever landed in the out slot is ours, even next to a failure code.
    const apple::Retained holder = m_cf.adopt(properties);
    std::optional<PropertyDictionary> dictionary;
    if (result == 0)
        dictionary = m_cf.toDictionary(holder.get());
    // The registry entry is released after its properties have been converted, whether
    // createProperties succeeded or not.
    objectRelease(service);
    return dictionary;
}

std::vector<PropertyDictionary> IOKitBattery::powerSourceList() {
    std::vector<PropertyDictionary> descriptions;
    if (!hasPowerSourceFunctions())
        return descriptions;

    // The snapshot holder is declared before the list, so it is destroyed after the list and stays
    // alive through every description read below.
    const apple::Retained snapshot = m_cf.adopt(copyPowerSourcesInfo());
    if (!snapshot)
        return descriptions;
    const apple::Retained list = m_cf.adopt(copyPowerSourcesList(snapshot.get()));
    // Anything but an array gives no descriptions.
    if (!m_cf.isArray(list.get()))
        return descriptions;

    const apple::Index count = m_cf.arrayGetCount(list.get());
    for (apple::Index i = 0; i < count; ++i) {
        // A source whose description does not convert to a dictionary is skipped, so the result
        // can be shorter than count.
        Ref source = m_cf.arrayGetValueAtIndex(list.get(), i);
        // The description belongs to the snapshot: read, never released here.
        if (auto description = m_cf.toDictionary(powerSourceDescription(snapshot.get(), source)))
            descriptions.push_back(std::move(*description));
    }
    return descriptions;
}

std::optional<PropertyDictionary> IOKitBattery::externalAdapterDetails() {
    if (!copyAdapterDetails)
        return std::nullopt;
    return takeDictionary(copyAdapterDetails());
}

std::optional<PropertyDictionary> IOKitBattery::chargeStatusDictionary() {
    if (!copyChargeStatus)
        return std::nullopt;
    Ref status = nullptr;
    // The code is stored before any check, so chargeStatusError() reports the last attempted call;
    // when the function is missing, the previous code stays.
    m_chargeStatusError = copyChargeStatus(&status);
    // Released whatever the code; converted only on success.
    const apple::Retained holder = m_cf.adopt(status);
    if (m_chargeStatusError != 0)
        return std::nullopt;
    return m_cf.toDictionary(holder.get());
}

} // namespace corvane
