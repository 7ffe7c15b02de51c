/*
 * Builds the adapter details for a charger supply, a Type-C port, or both. Names come from the
 * supply, with the port partner's USB vendor and product IDs filling any gap, and sourceText picks
 * the source label. The PD menu and its top wattage come from the partner's advertised source
 * capabilities. The negotiated voltage and current are kept only when they fit an advertised
 * profile. Every attribute file is read when the dictionary is built, so each call reflects the
 * current state.
 */
#include "platform/linux/sysfs/adapter_dictionary.h"

#include "model/registry_keys.h"
#include "platform/linux/sysfs/supply_numbers.h"

#include <algorithm>

namespace corvane::sysfs {

namespace {

// The adapter's "Source" text.
QString sourceText(const ChargerFiles* charger, const PortFiles* port) {
    // A wireless supply is labelled before usb_type is consulted, so its USB type never shows.
    if (charger && charger->kind == SupplyKind::wireless) {
        return QStringLiteral("Wireless");
    }
    const auto usbType = charger ? charger->usbType.readChoice() : std::nullopt;
    if (usbType) {
        if (usbType->startsWith(QLatin1StringView("PD"))) {
            return QStringLiteral("USB-C PD");
        }
        if (*usbType == QLatin1StringView("C")) {
            return QStringLiteral("USB-C");
        }
        // "Unknown" falls through to the port and kind checks. Any other type is appended as read,
        // so "DCP" gives "USB DCP".
        if (*usbType != QLatin1StringView("Unknown")) {
            return QStringLiteral("USB ") + *usbType; // BC1.2: SDP, DCP, CDP, ACA
        }
    }
    if (port) {
        const auto mode = port->powerOperationMode.readText();
        // Either signal is enough: the port reports PD operation, or the partner advertised source
        // capabilities even though the mode says otherwise.
        if (mode == QStringLiteral("usb_power_delivery") || !port->sourceCaps.empty()) {
            return QStringLiteral("USB-C PD");
        }
        return QStringLiteral("USB-C");
    }
    if (charger && charger->kind == SupplyKind::mains) {
        return QStringLiteral("Mains");
    }
    // Reached by a non-mains, non-wireless supply with no port and no usable usb_type, and also
    // when both arguments are null.
    return QStringLiteral("USB");
}

} // namespace

bool portSinks(const PortFiles& port) {
    return port.hasPartner && port.powerRole.readChoice() == QStringLiteral("sink");
}

PropertyDictionary adapterDictionary(const ChargerFiles* charger, const PortFiles* port) {
    PropertyDictionary d;
    if (charger) {
        // Without a model_name the supply's own name stands in.
        d[keys::adapter::name] = charger->model.value_or(charger->name);
        if (charger->manufacturer) {
            d[keys::adapter::manufacturer] = *charger->manufacturer;
        }
        if (charger->model) {
            d[keys::adapter::model] = *charger->model;
        }
        if (charger->serial) {
            d[keys::adapter::serialString] = *charger->serial;
        }
    } else if (port) {
        d[keys::adapter::name] = port->name;
    }
    if (port) {
        // The partner's USB identity stands in where the supply names no maker or model.
        if (!d.contains(keys::adapter::manufacturer) && port->partnerVid) {
            d[keys::adapter::manufacturer] =
                QStringLiteral("VID 0x%1").arg(*port->partnerVid, 4, 16, QLatin1Char('0'));
        }
        if (!d.contains(keys::adapter::model) && port->partnerPid) {
            d[keys::adapter::model] =
                QStringLiteral("PID 0x%1").arg(*port->partnerPid, 4, 16, QLatin1Char('0'));
        }
    }
    d[keys::adapter::source] = sourceText(charger, port);
    if (charger && charger->kind == SupplyKind::wireless) {
        d[keys::adapter::isWireless] = true;
    }

    // With no port, the empty list keeps the loops and counts below valid and gives zero matches.
    const std::vector<SourceCapability> noCaps;
    const auto& caps = port ? port->sourceCaps : noCaps;
    if (!caps.empty()) {
        PropertyList menu;
        std::int64_t maxMilliwatts = 0;
        for (const auto& cap : caps) {
            PropertyDictionary entry;
            entry[keys::adapter::profileIndex] = std::int64_t{cap.position};
            entry[keys::adapter::profileMaxVoltage] = cap.maxMv;
            entry[keys::adapter::profileMaxCurrent] = cap.maxMa;
            entry[keys::adapter::profileType] = cap.type;
            if (cap.type != QLatin1StringView("fixed")) {
                entry[keys::adapter::profileMinVoltage] = cap.minMv;
            }
            menu.emplace_back(std::move(entry));
            maxMilliwatts = std::max(maxMilliwatts, cap.milliwatts());
        }
        d[keys::adapter::pdMenu] = std::move(menu);
        // The rating is the largest profile's power, so profiles of 45000 and 65000 mW give 65 W.
        d[keys::adapter::watts] = roundedDiv(double(maxMilliwatts), 1000.0);
    }

    // The negotiated contract: what the port agreed on, not what flows.
    if (charger && charger->contract) {
        // Sysfs reports micro-units. Non-positive or unreadable values drop the contract entirely.
        const auto uv = positive(charger->voltageNow.readInteger());
        const auto ua = positive(charger->currentNow.readInteger());
        if (uv && ua) {
            // For example, 20000000 µV becomes 20000 mV.
            const std::int64_t mv = roundedDiv(double(*uv), 1000.0);
            const std::int64_t ma = roundedDiv(double(*ua), 1000.0);
            const auto matches = std::count_if(caps.begin(), caps.end(), [&](const auto& cap) {
                return cap.allows(mv, ma);
            });
            // A contract outside every advertised profile is a decoding artefact (UCSI
            // decodes a programmable profile as a fixed one): leave it out.
            if (caps.empty() || matches > 0) {
                d[keys::adapter::voltage] = mv;
                d[keys::adapter::current] = ma;
            }
            // The menu index is set only when exactly one profile allows the contract; when
            // several do, it is left out.
            if (matches == 1) {
                const auto it = std::find_if(caps.begin(), caps.end(), [&](const auto& cap) {
                    return cap.allows(mv, ma);
                });
                d[keys::adapter::pdMenuIndex] = std::int64_t{it->position};
            }
        }
    }
    return d;
}

} // namespace corvane::sysfs
