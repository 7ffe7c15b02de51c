/*
 * Holds the rules behind the adapter page's texts: which piece of advice applies, how utilisation
 * is clamped and worded, how rail and profile figures are formatted, and which handshake rows
 * appear. Each function reads only its arguments or the given snapshot and its adapter dictionary,
 * and most fall back to the dash or an empty result when a value is missing. Profile shapes come
 * from the PD menu entries in the adapter dictionary, matched to each profile by index. Handshake
 * names that are only kernel device names are dropped, and manufacturer texts that parse as a USB
 * vendor ID are replaced by the vendor's name when it is known.
 */
#include "ui/adapter/adapter_rules.h"

#include "model/registry_keys.h"
#include "platform/linux/usb_ids.h"
#include "ui/components/platform_texts.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <cmath>

namespace corvane::view {

namespace {

// Below this share of its rating the adapter is "well under" it.

// This file's texts, translated in the context "AdapterView".
struct AdapterViewTexts {
    Q_DECLARE_TR_FUNCTIONS(AdapterView)
};

// Converts thousandths to units, for example 20000 mV to 20.0 V.
double volts(std::int64_t millivolts) { return static_cast<double>(millivolts) / 1000.0; }
double amps(std::int64_t milliamps) { return static_cast<double>(milliamps) / 1000.0; }

} // namespace

Advice adapterAdvice(const AdviceFacts& f) {
    // The negated comparison also gives none for a NaN utilisation, and so does a utilisation at
    // or above wellUnderRating. Below it, the first fact that holds wins: throttled, then on hold,
    // then above 80 %, then wireless. For example, 95 % charged and not throttled or on hold gives
    // tapering.
    if (!f.utilisation || !(*f.utilisation < wellUnderRating)) return Advice::none;
    if (f.throttled) return Advice::throttled;
    if (f.chargingOnHold) return Advice::onHold;
    if (f.percent && *f.percent > 80) return Advice::tapering;
    if (f.wirelessInput) return Advice::wireless;
    return Advice::underRating;
}

QString adviceText(Advice advice) {
    switch (advice) {
    case Advice::none: return {};
    case Advice::throttled:
        return AdapterViewTexts::tr("Well under the adapter's rating while the system is thermally throttling — "
                  "the ceiling right now is heat, not the charger.");
    case Advice::onHold: return platform_text::text(QStringLiteral("adapter.advice.onHold"));
    case Advice::tapering:
        return AdapterViewTexts::tr("Above 80% the charger tapers to constant-voltage, so low draw here is normal "
                  "battery chemistry, not a weak charger.");
    case Advice::wireless:
        return AdapterViewTexts::tr("Wireless charging is capped well below what the adapter could deliver over "
                  "the cable.");
    case Advice::underRating:
        return platform_text::text(QStringLiteral("adapter.advice.underRating"));
    }
    // Reached only for a value outside the enumerators, which gets no text.
    return {};
}

double utilisationFraction(double utilisation) {
    // NaN and values of zero or less become 0, and anything above 1 is clamped to 1.
    if (!(utilisation > 0.0)) return 0.0; // also not a number
    return std::min(utilisation, 1.0);
}

QString utilisationText(double utilisation) {
    // Truncates rather than rounds: 0.999 gives "99", and 1.3 is clamped and gives "100".
    const double percent = std::trunc(utilisationFraction(utilisation) * 100.0);
    return percentText(QString::number(static_cast<int>(percent)));
}

PaletteColour utilisationTint(double utilisation) {
    // A utilisation exactly at wellUnderRating, or NaN, gets the caution colour.
    return utilisation > wellUnderRating ? PaletteColour::cell : PaletteColour::caution;
}

QString railFigure(std::optional<double> value, const QString& unit) {
    if (!value || !std::isfinite(*value)) return dash;
    return fixed(*value, 2) + QLatin1Char(' ') + unit;
}

QString railPowerText(std::optional<double> v, std::optional<double> a) {
    // The product's finiteness is tested, so a finite voltage and current whose product overflows
    // still give the dash; for example 5.0 and 3.0 give "15.0 W".
    if (!v || !a || !std::isfinite(*v * *a)) return dash;
    return fixed(*v * *a, 1) + QStringLiteral(" W");
}

ProfileShape profileShape(const PropertyDictionary* adapter, std::int64_t index) {
    const PropertyValue* menuValue = lookup(adapter, keys::adapter::pdMenu);
    const PropertyList* menu = menuValue ? menuValue->list() : nullptr;
    if (!menu) return {};
    for (const PropertyValue& entry : *menu) {
        const PropertyDictionary* fields = entry.dictionary();
        // Only the first menu entry whose index field equals `index` is used; the function returns
        // from that entry whatever it holds.
        if (!fields || integerValue(fields, keys::adapter::profileIndex) != index) continue;
        const QString type = textValue(fields, keys::adapter::profileType).value_or(QString());
        ProfileKind kind = ProfileKind::fixed;
        // Any other or missing type string counts as fixed.
        if (type == QLatin1String("programmable")) kind = ProfileKind::programmable;
        else if (type == QLatin1String("adjustable")) kind = ProfileKind::adjustable;
        else if (type == QLatin1String("variable")) kind = ProfileKind::variable;
        else if (type == QLatin1String("battery")) kind = ProfileKind::battery;
        const auto minimum = integerValue(fields, keys::adapter::profileMinVoltage);
        // A fixed profile, or one with no positive minimum voltage, gets the default shape.
        if (kind == ProfileKind::fixed || !minimum || *minimum <= 0) return {};
        return {kind, *minimum};
    }
    return {};
}

bool isRange(ProfileKind kind) { return kind != ProfileKind::fixed; }

QString profileText(const PDProfile& p, const ProfileShape& shape) {
    const QString current = QStringLiteral(" × ") + fixed(amps(p.currentMilliamps), 2) +
                            QStringLiteral(" A");
    // A range is written only when its minimum lies below the profile's voltage, for example 3300
    // and 21000 mV at 3000 mA give "3.3–21.0 V × 3.00 A"; otherwise only the voltage is written.
    if (isRange(shape.kind) && shape.minimumMillivolts < p.voltageMillivolts) {
        return fixed(volts(shape.minimumMillivolts), 1) + QStringLiteral("–") +
               fixed(volts(p.voltageMillivolts), 1) + QStringLiteral(" V") + current;
    }
    return fixed(volts(p.voltageMillivolts), 1) + QStringLiteral(" V") + current;
}

QString profileWattsText(const PDProfile& p) {
    // Rounded to whole watts: 20000 mV × 3250 mA gives "65 W".
    return fixed(volts(p.voltageMillivolts) * amps(p.currentMilliamps), 0) + QStringLiteral(" W");
}

QString profileMark(ProfileKind kind) {
    switch (kind) {
    case ProfileKind::programmable: return QStringLiteral("PPS");
    case ProfileKind::adjustable: return QStringLiteral("AVS");
    // Variable, battery and fixed profiles get no mark.
    default: return {};
    }
}

bool isKernelDeviceName(const QString& name) {
    // Names the kernel gives power supplies and Type-C ports: ACPI objects (BAT0, AC, ADP1,
    // ACAD), Type-C ports (port0) and driver names in lower case joined by '-' or '_'
    // (ucsi-source-psy-USBC000:001, axp20x-usb, cros-ec-charger, hidpp_battery_0).
    static const QRegularExpression acpi(QStringLiteral("^(BAT|AC|ADP|ACAD|CMB)[0-9A-Z]?\\d*$"));
    static const QRegularExpression port(QStringLiteral("^port\\d+(-partner)?$"));
    static const QRegularExpression driver(
        QStringLiteral("^[a-z][a-z0-9]*([-_][A-Za-z0-9:.]+)+$"));
    const QString n = name.trimmed();
    // Names with a space are treated as human names, so "USB-C PD" is kept while "axp20x-usb"
    // matches the driver pattern. The driver pattern needs at least one separator, so a bare
    // lower-case word such as "ac" is not taken for a kernel name.
    if (n.isEmpty() || n.contains(QLatin1Char(' '))) return false;
    return n.contains(QLatin1String("-psy-")) || acpi.match(n).hasMatch() ||
           port.match(n).hasMatch() || driver.match(n).hasMatch();
}

std::optional<QString> handshakeName(const std::optional<QString>& name) {
    // Hiding a kernel name leaves the value empty, so handshakeRows drops the Name row.
    if (!name || isKernelDeviceName(*name)) return std::nullopt;
    return name;
}

std::optional<QString> handshakeManufacturer(const std::optional<QString>& manufacturer) {
    if (!manufacturer) return std::nullopt;
    // Replaced only when the text parses as a vendor ID and that ID has a known name; otherwise
    // the text is shown as given.
    if (const auto vendorId = usb_ids::parseVendorText(*manufacturer)) {
        if (auto vendor = usb_ids::vendorName(*vendorId)) return vendor;
    }
    return manufacturer;
}

std::optional<QString> negotiatedText(const std::optional<PDProfile>& active) {
    if (!active) return std::nullopt;
    // For example 20000 mV and 3250 mA give "20.0 V × 3.25 A".
    return fixed(volts(active->voltageMillivolts), 1) + QStringLiteral(" V × ") +
           fixed(amps(active->currentMilliamps), 2) + QStringLiteral(" A");
}

QString transportText(bool wireless, const std::optional<QString>& source) {
    if (wireless) return AdapterViewTexts::tr("Wireless");
    const QString s = source.value_or(QString());
    // "USB-C" must be tested before "USB", which it also starts with; a missing or unknown source
    // gives "Wired".
    if (s.startsWith(QLatin1String("USB-C"))) return AdapterViewTexts::tr("USB-C");
    if (s.startsWith(QLatin1String("USB"))) return AdapterViewTexts::tr("USB");
    if (s.startsWith(QLatin1String("Mains"))) return AdapterViewTexts::tr("Mains");
    return AdapterViewTexts::tr("Wired");
}

bool wirelessTransport(const PowerSnapshot& s) {
    // Wireless when either the adapter dictionary's wireless flag is set or the snapshot reports
    // wireless input.
    return flagValue(s.adapterDictionary(), keys::adapter::isWireless) || s.isWirelessInput();
}

std::vector<LabelledValue> handshakeRows(const PowerSnapshot& s) {
    // The transport follows the adapter's own word on its source: the readout falls back
    // to "USB-C" for a source nobody named, which a barrel charger is not.
    const auto source = textValue(s.adapterDictionary(), keys::adapter::source);
    const std::pair<QString, std::optional<QString>> rows[] = {
        {AdapterViewTexts::tr("Name"), handshakeName(s.adapterName())},
        {AdapterViewTexts::tr("Manufacturer"), handshakeManufacturer(s.adapterManufacturer())},
        {AdapterViewTexts::tr("Model"), s.adapterModel()},
        {AdapterViewTexts::tr("Serial"), s.adapterSerial()},
        {AdapterViewTexts::tr("Source"), s.adapterSource()},
        {AdapterViewTexts::tr("Negotiated max"), negotiatedText(s.activeProfile())},
        {AdapterViewTexts::tr("Transport"), transportText(wirelessTransport(s), source)},
    };
    std::vector<LabelledValue> shown;
    for (const auto& [label, value] : rows) {
        // Rows whose value is missing or empty are left out, and the rest keep the array's order.
        if (value && !value->isEmpty()) shown.push_back({label, *value});
    }
    return shown;
}

std::vector<ProfileRowText> profileRows(const PowerSnapshot& s) {
    const auto active = s.activeProfile();
    std::vector<ProfileRowText> rows;
    for (const PDProfile& profile : s.pdProfiles()) {
        // Each profile looks up its own shape by its index, and it is marked active when its index
        // equals the active profile's index.
        const ProfileShape shape = profileShape(s.adapterDictionary(), profile.index);
        rows.push_back({profile.index, profileText(profile, shape), profileWattsText(profile),
                        profileMark(shape.kind), active && active->index == profile.index});
    }
    return rows;
}

} // namespace corvane::view
