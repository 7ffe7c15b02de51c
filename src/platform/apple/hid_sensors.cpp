/*
 * Reads the phone's HID sensor services through functions found by name at run time. create
 * resolves the HID, object and builder functions, then makes the event-system client and lists the
 * services once. readAll asks each listed service for its current event and turns its float value
 * into a Reading that carries the service's position in the list. The services and the client are
 * owned here and given back in the destructor.
 */
#include "platform/apple/hid_sensors.h"

#include <cmath>
#include <limits>

namespace corvane {

namespace {
// The values for the two matchings in refreshServices: power services are selected by usage page
// alone, temperature services by page and usage together.
constexpr std::int64_t vendorPowerPage = 0xFF08;
constexpr std::int64_t vendorTemperaturePage = 0xFF00;
constexpr std::int64_t temperatureUsage = 5;
} // namespace

std::unique_ptr<HIDSensors> HIDSensors::create(const QString& libraryPath) {
    void* handle = apple::openLibrary(libraryPath);
    if (!handle)
        return nullptr;

    std::unique_ptr<HIDSensors> reader(new HIDSensors());
    ClientCreate clientCreate = nullptr; // used once, not kept
    if (!apple::find(handle, "IOHIDEventSystemClientCreate", clientCreate) ||
        !apple::find(handle, "IOHIDEventSystemClientSetMatching", reader->setMatching) ||
        !apple::find(handle, "IOHIDEventSystemClientCopyServices", reader->copyServices) ||
        !apple::find(handle, "IOHIDServiceClientCopyProperty", reader->copyProperty) ||
        !apple::find(handle, "IOHIDServiceClientCopyEvent", reader->copyEvent) ||
        !apple::find(handle, "IOHIDEventGetFloatValue", reader->getFloat))
        return nullptr;

    // The object functions come before the client, so that a missing one leaves nothing
    // to release.
    auto cf = apple::CoreFoundation::resolve(handle);
    if (!cf)
        return nullptr;
    auto builder = apple::CoreFoundationBuilder::resolve(handle, *cf);
    if (!builder)
        return nullptr;
    reader->m_cf = std::move(*cf);
    reader->m_builder = std::move(*builder);

    // Made last, so every earlier failure returns before anything needs releasing; the destructor
    // releases it.
    reader->client = clientCreate(reader->m_cf.defaultAllocator);
    if (!reader->client)
        return nullptr;
    reader->refreshServices();
    return reader;
}

HIDSensors::~HIDSensors() {
    services.clear();
    if (client)
        m_cf.releaseFn(client);
}

void HIDSensors::refreshServices() {
    std::vector<Service> listed =
        matchServices({{QStringLiteral("PrimaryUsagePage"), vendorPowerPage}}, powerEventType);
    std::vector<Service> temperatures =
        matchServices({{QStringLiteral("PrimaryUsagePage"), vendorTemperaturePage},
                       {QStringLiteral("PrimaryUsage"), temperatureUsage}},
                      temperatureEventType);
    // Power services come first; a refresh replaces the whole list, so the positions readAll
    // reports can change after one.
    listed.insert(listed.end(), std::make_move_iterator(temperatures.begin()),
                  std::make_move_iterator(temperatures.end()));
    services = std::move(listed);
}

// A missing key, an absent or non-number property, or a failed conversion all give 0, so 0 cannot
// be told apart from a missing value.
std::int64_t HIDSensors::integerProperty(Ref service, const apple::Retained& key) const {
    if (!key)
        return 0;
    const apple::Retained value = m_cf.adopt(copyProperty(service, key.get()));
    if (!m_cf.isNumber(value.get()))
        return 0;
    const auto converted = m_cf.toValue(value.get());
    return converted ? integerValue(*converted).value_or(0) : 0;
}

std::vector<HIDSensors::Service> HIDSensors::matchServices(const Matching& matching,
                                                           std::int64_t eventType) {
    std::vector<Service> matched;
    // Without its dictionary the client would keep (or widen to) another matching, so a
    // matching that cannot be built lists nothing.
    const apple::Retained dictionary = m_builder.integerDictionary(matching);
    if (!dictionary)
        return matched;
    // setMatching must run before copyServices, which lists what the client's latest matching
    // selects; each call therefore changes the client's matching.
    setMatching(client, dictionary.get());

    const apple::Retained array = m_cf.adopt(copyServices(client));
    if (!m_cf.isArray(array.get()))
        return matched;

    const apple::Retained productKey = m_builder.text(QStringLiteral("Product"));
    const apple::Retained pageKey = m_builder.text(QStringLiteral("PrimaryUsagePage"));
    const apple::Retained usageKey = m_builder.text(QStringLiteral("PrimaryUsage"));

    const apple::Index count = m_cf.arrayGetCount(array.get());
    // A negative count is clamped to zero so the size_t cast cannot ask for a huge reservation;
    // the loop then runs no times.
    matched.reserve(static_cast<std::size_t>(std::max<apple::Index>(count, 0)));
    for (apple::Index i = 0; i < count; ++i) {
        Service service;
        service.ref = m_cf.retain(m_cf.arrayGetValueAtIndex(array.get(), i));
        // The name stays "?" unless the Product property exists and is text.
        service.name = QStringLiteral("?");
        if (productKey && service.ref) {
            const apple::Retained product =
                m_cf.adopt(copyProperty(service.ref.get(), productKey.get()));
            if (m_cf.isString(product.get())) {
                if (auto text = m_cf.toValue(product.get()); text && text->text())
                    service.name = *text->text();
            }
        }
        if (service.ref) {
            service.usagePage = integerProperty(service.ref.get(), pageKey);
            service.usage = integerProperty(service.ref.get(), usageKey);
        }
        service.eventType = eventType;
        matched.push_back(std::move(service));
    }
    return matched;
}

std::vector<HIDSensors::Reading> HIDSensors::readAll() {
    std::vector<Reading> readings;
    // The field code is the event type in the upper half of a 32-bit signed integer.
    constexpr std::int64_t largestFieldType = std::numeric_limits<std::int32_t>::max() >> 16;
    for (std::size_t i = 0; i < services.size(); ++i) {
        const Service& service = services[i];
        // Event types outside 0 to 32767 (the int32 maximum shifted right by 16) are skipped,
        // since their shifted field code would not fit a signed 32-bit integer.
        if (!service.ref || service.eventType < 0 || service.eventType > largestFieldType)
            continue;
        const apple::Retained event =
            m_cf.adopt(copyEvent(service.ref.get(), service.eventType, 0, 0));
        if (!event)
            continue;
        // For example, event type 3 gives the field code 3 << 16 = 196608.
        const auto field = static_cast<std::int32_t>(service.eventType << 16);
        const double value = getFloat(event.get(), field);
        // A missing event or a non-finite value drops only this service's reading; the others go
        // on.
        if (!std::isfinite(value))
            continue;
        // A usage readingKindFromRaw does not know becomes Kind::other; `i` names the service's
        // place in the list.
        const Kind kind = readingKindFromRaw(service.usage).value_or(Kind::other);
        readings.push_back(Reading{service.name, kind, value, static_cast<std::int64_t>(i)});
    }
    return readings;
}

} // namespace corvane
