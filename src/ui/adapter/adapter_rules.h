#pragma once

// What the adapter page shows, computed from the snapshot: the advice under the draw, the
// utilisation bar, the rails, the advertised profiles and the handshake's wording.

#include "model/power_snapshot.h"
#include "ui/components/view_rules.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <cstdint>
#include <optional>
#include <vector>

namespace corvane::view {

// A draw under this share of the adapter's rating is "well under" it.
inline constexpr double wellUnderRating = 0.75;

// Why the draw sits well under the adapter's rating, when it does; the first cause that
// holds wins, in this order.
enum class Advice { none, throttled, onHold, tapering, wireless, underRating };
struct AdviceFacts {
    std::optional<double> utilisation;
    bool throttled = false;
    bool chargingOnHold = false;
    std::optional<std::int64_t> percent;
    bool wirelessInput = false; // measured on the rails, not the adapter's own flag
};
Advice adapterAdvice(const AdviceFacts& facts);
// The advice in the active platform's wording; empty for none.
QString adviceText(Advice advice);

// Utilisation as drawn: the fraction of the bar (0…1; noisy negative input reads 0), the
// whole percentage truncated toward zero, and the bar's colour (cell above 75 %).
double utilisationFraction(double utilisation);
QString utilisationText(double utilisation);
PaletteColour utilisationTint(double utilisation);

// A rail's figure ("%.2f V", "%.2f A") or "—", and its power "%.1f W" when both are known.
QString railFigure(std::optional<double> value, const QString& unit);
QString railPowerText(std::optional<double> volts, std::optional<double> amps);

// An advertised profile. A programmable (PPS) or adjustable (AVS) one is a voltage range
// the device may ask anything of; a variable or battery one is a range as well.
enum class ProfileKind { fixed, programmable, adjustable, variable, battery };
struct ProfileShape {
    ProfileKind kind = ProfileKind::fixed;
    std::int64_t minimumMillivolts = 0; // the range's bottom; only for a range
};
// The kind and range of the menu entry with `index` in the adapter dictionary's menu; a
// fixed profile when the entry says nothing more.
ProfileShape profileShape(const PropertyDictionary* adapter, std::int64_t index);
bool isRange(ProfileKind kind);
// "9.0 V × 2.22 A", or for a range "3.3–21.0 V × 5.00 A".
QString profileText(const PDProfile& profile, const ProfileShape& shape);
// The power at the top of the profile, "%.0f W".
QString profileWattsText(const PDProfile& profile);
// "PPS", "AVS" or nothing.
QString profileMark(ProfileKind kind);

// The handshake's rows.
// A kernel device name ("ucsi-source-psy-USBC000:001", "BAT0", "AC", "axp20x-usb", "port0")
// names the driver's object, not the charger: the page leaves such a name out.
bool isKernelDeviceName(const QString& name);
std::optional<QString> handshakeName(const std::optional<QString>& name);
// "VID 0x05ac" in the adapter's manufacturer becomes the vendor's name when the system's
// USB id database knows it; anything else is kept as it is.
std::optional<QString> handshakeManufacturer(const std::optional<QString>& manufacturer);
// The negotiated contract, "%.1f V × %.2f A".
std::optional<QString> negotiatedText(const std::optional<PDProfile>& active);
// How power arrives: "Wireless", else from the adapter's source ("USB-C", "USB", "Mains"),
// "Wired" when the source does not say.
QString transportText(bool wireless, const std::optional<QString>& source);

// The page's wireless condition: the adapter says it is wireless, or the wireless rail
// measures the input.
bool wirelessTransport(const PowerSnapshot& snapshot);

// The handshake's rows that have a value, in order: label and value (translated labels).
struct LabelledValue {
    Q_GADGET
    QML_VALUE_TYPE(labelledValue)
    Q_PROPERTY(QString label MEMBER label)
    Q_PROPERTY(QString value MEMBER value)

public:
    QString label;
    QString value;
    friend bool operator==(const LabelledValue&, const LabelledValue&) = default;
};
std::vector<LabelledValue> handshakeRows(const PowerSnapshot& snapshot);

// The advertised profiles as drawn, in menu order.
struct ProfileRowText {
    Q_GADGET
    QML_VALUE_TYPE(profileRowText)
    Q_PROPERTY(QString text MEMBER text)
    Q_PROPERTY(QString watts MEMBER watts)
    Q_PROPERTY(QString mark MEMBER mark)
    Q_PROPERTY(bool active MEMBER active)

public:
    std::int64_t index = 0;
    QString text;  // "9.0 V × 2.22 A" or "3.3–21.0 V × 5.00 A"
    QString watts; // "20 W"
    QString mark;  // "PPS", "AVS" or empty
    bool active = false;

    friend bool operator==(const ProfileRowText&, const ProfileRowText&) = default;
};
std::vector<ProfileRowText> profileRows(const PowerSnapshot& snapshot);

} // namespace corvane::view
