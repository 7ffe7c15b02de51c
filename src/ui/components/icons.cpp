#include "ui/components/icons.h"

#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

namespace corvane {
namespace icons {

namespace {

// One row of the table: a symbol name and the font glyph drawn for it.
struct Entry {
    const char* name;
    char32_t codepoint; // the Material Icons glyph, named in the comment
};

// Sorted by symbol name.
constexpr std::array table = {
    Entry{"airpods", 0xf003},                            // earbuds
    Entry{"antenna.radiowaves.left.and.right", 0xe8bf},  // settings_input_antenna
    Entry{"applepencil", 0xe746},                        // draw
    Entry{"applewatch", 0xe334},                         // watch
    Entry{"arrow.triangle.branch", 0xe0b6},              // call_split
    Entry{"arrow.triangle.swap", 0xe8d4},                // swap_horiz
    Entry{"battery.100", 0xe1a4},                        // battery_full
    Entry{"battery.100.bolt", 0xe1a3},                   // battery_charging_full
    Entry{"battery.25", 0xebe0},                         // battery_2_bar
    Entry{"battery.50", 0xebe2},                         // battery_4_bar
    Entry{"bell", 0xe7f4},                               // notifications
    Entry{"bolt.badge.clock", 0xe8b5},                   // schedule
    Entry{"bolt.circle", 0xe932},                        // offline_bolt
    Entry{"bolt.fill", 0xea0b},                          // bolt
    Entry{"bolt.horizontal", 0xec1c},                    // electric_bolt
    Entry{"bolt.square", 0xf102},                        // electrical_services
    Entry{"cable.connector", 0xefe6},                    // cable
    Entry{"camera", 0xe412},                             // photo_camera
    Entry{"chart.line.uptrend.xyaxis", 0xe8e5},          // trending_up
    Entry{"chart.xyaxis.line", 0xe6e1},                  // show_chart
    Entry{"checkmark.circle", 0xe92d},                   // check_circle_outline
    Entry{"circle", 0xe836},                             // radio_button_unchecked
    Entry{"clock.arrow.circlepath", 0xe889},             // history
    Entry{"computermouse", 0xe323},                      // mouse
    Entry{"cpu", 0xe322},                                // memory
    Entry{"desktopcomputer", 0xe30c},                    // desktop_windows
    Entry{"exclamationmark.triangle", 0xf083},           // warning_amber
    Entry{"exclamationmark.triangle.fill", 0xe002},      // warning
    Entry{"gauge.with.dots.needle.67percent", 0xe9e4},   // speed
    Entry{"gearshape", 0xe8b8},                          // settings
    Entry{"headphones", 0xf01f},                         // headphones
    Entry{"hifispeaker", 0xe32d},                        // speaker
    Entry{"info.circle", 0xe88f},                        // info_outline
    Entry{"internaldrive", 0xe1db},                      // storage
    Entry{"iphone", 0xe32c},                             // smartphone
    Entry{"iphone.gen3", 0xe325},                        // phone_iphone
    Entry{"keyboard", 0xe312},                           // keyboard
    Entry{"laptopcomputer", 0xe31e},                     // laptop
    Entry{"largecircle.fill.circle", 0xe837},            // radio_button_checked
    Entry{"list.bullet", 0xe241},                        // format_list_bulleted
    Entry{"list.bullet.rectangle", 0xe0ee},              // list_alt
    Entry{"magictrackpad", 0xe913},                      // touch_app
    Entry{"person.text.rectangle", 0xea67},              // badge
    Entry{"powerplug", 0xe63c},                          // power
    Entry{"powerplug.fill", 0xe63c},                     // power
    Entry{"questionmark.circle", 0xe8fd},                // help_outline
    Entry{"record.circle", 0xe837},                      // radio_button_checked
    Entry{"sensor", 0xe51e},                             // sensors
    Entry{"square.and.arrow.down", 0xe171},              // save_alt
    Entry{"square.on.square", 0xe3e0},                   // filter_none
    Entry{"square.stack.3d.up.fill", 0xe53b},            // layers
    Entry{"sum", 0xe24a},                                // functions
    Entry{"thermometer.high", 0xf076},                   // thermostat
    Entry{"thermometer.medium", 0xe1ff},                 // device_thermostat
    Entry{"thermometer.variable", 0xe1ff},               // device_thermostat
    Entry{"trash", 0xe872},                              // delete
    Entry{"wave.3.right", 0xe1e2},                       // wifi_tethering
    Entry{"wave.3.right.circle", 0xea71},                // contactless
    Entry{"waveform.path.ecg", 0xeaa2},                  // monitor_heart
};

// Requires each name to be strictly greater than the one before, so both disorder and a repeated
// name fail the build.
constexpr bool sortedByName() {
    for (std::size_t i = 1; i < table.size(); ++i) {
        if (!(std::string_view(table[i - 1].name) < std::string_view(table[i].name)))
            return false;
    }
    return true;
}
// codepoint's binary search depends on this order; the check runs at compile time, so an unsorted
// table never builds.
static_assert(sortedByName(), "keep the icon table sorted by name");

} // namespace

std::optional<char32_t> codepoint(const QString& name) {
    // The names are compared as bytes, in the same string_view order the table is checked in, so
    // the search agrees with the static_assert.
    const QByteArray key = name.toUtf8();
    const auto it = std::lower_bound(table.begin(), table.end(), key,
                                     [](const Entry& e, const QByteArray& k) {
                                         return std::string_view(e.name) <
                                                std::string_view(k.constData(), k.size());
                                     });
    // lower_bound gives the first name not below the key, which can be a longer name: "bolt" lands
    // on "bolt.badge.clock", and this exact comparison then returns nothing.
    if (it == table.end() || key != it->name) return std::nullopt;
    // Two names may share a code point; each is looked up on its own.
    return it->codepoint;
}

// Follows the table's order, which is sorted by name; the names are plain ASCII, so Latin-1 reads
// them unchanged.
QStringList names() {
    QStringList all;
    for (const auto& e : table) all.append(QString::fromLatin1(e.name));
    return all;
}

QString loadFont() {
    // The static runs the lambda once, on the first call; later calls return the same family.
    static const QString family = [] {
        // Without a QGuiApplication or without the file, nothing is added to the font database and
        // the lookup falls back to the family name.
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) &&
            QFile::exists(QString::fromLatin1(fontPath))) {
            const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(fontPath));
            // A failed addApplicationFont returns -1, which yields no families and so reaches the
            // fallback.
            const QStringList families = QFontDatabase::applicationFontFamilies(id);
            if (!families.isEmpty()) return families.first();
        }
        // The family name is still returned, so text in this family finds the font if the system
        // has it.
        return QStringLiteral("Material Icons");
    }();
    return family;
}

} // namespace icons

// The family is read once at construction, matching the CONSTANT property.
Icons::Icons(QObject* parent) : QObject(parent), m_family(icons::loadFont()) {}

QString Icons::glyph(const QString& name) const {
    const auto cp = icons::codepoint(name);
    if (!cp) return {};
    const char32_t c = *cp;
    // The code point becomes a one-character QString; an unknown name gives an empty one.
    return QString::fromUcs4(&c, 1);
}

} // namespace corvane
