/*
 * A fixed table pairs each text id with two wordings: the phone wording and a Linux wording. A
 * process-wide flag chooses which column is shown. Lookups scan the table linearly, either by id
 * (text, textWhileRecording, phoneWording) or by the untranslated phone wording (adapt).
 * Translation happens at lookup time under the context "PlatformText", so both columns must be the
 * literal source strings that the translation files were built from. Changing the flag affects
 * only later lookups. Texts already handed out keep the wording they had.
 */
#include "ui/components/platform_texts.h"

#include <QCoreApplication>
#include <array>

namespace corvane::platform_text {

namespace {

// One table row. All three members point at string literals with static storage, which lets the
// table be constexpr and lets find hand out pointers that stay valid for the whole run.
// QT_TRANSLATE_NOOP only marks each literal for extraction under "PlatformText" and leaves it
// untranslated; translated() does the actual lookup.
struct Entry {
    // Matched exactly and case-sensitively by find, which returns the first hit, so a repeated id
    // would hide its later rows. The ".recorder" suffix is the naming rule that textWhileRecording
    // relies on.
    const char* id;
    // Also the key that adapt compares whole texts against. Several rows repeat the same phone
    // wording: the three thermal caveats, and each ".recorder" row with its base row.
    const char* phone; // the program's original wording
    // Read only while linuxFlag() is true; may hold placeholders such as %1 and %2, which callers
    // fill in.
    const char* onLinux; // the wording used on Linux
};

// clang-format off
constexpr std::array table = {
    Entry{"thermal.serious",
          QT_TRANSLATE_NOOP("PlatformText", "Throttling: iOS is limiting charge current and clocks."),
          QT_TRANSLATE_NOOP("PlatformText", "Throttling: the system is limiting charge current and clocks.")},
    Entry{"thermal.critical",
          QT_TRANSLATE_NOOP("PlatformText", "Overheated: charging is suspended until the phone cools."),
          QT_TRANSLATE_NOOP("PlatformText", "Overheated: charging is suspended until the device cools.")},
    Entry{"settings.recording.note",
          QT_TRANSLATE_NOOP("PlatformText", "Sensors can only be read while Corvane is on screen, so a charge is only recorded for as long as the phone stays awake. With this on, the screen is held on — but only while a charger is connected, never on battery."),
          QT_TRANSLATE_NOOP("PlatformText", "Sensors are only read while Corvane is open, so a charge is only recorded for as long as the device stays awake. With this on, the screen is held on — but only while a charger is connected and Corvane is in front, never on battery.")},
    Entry{"settings.battery.note",
          QT_TRANSLATE_NOOP("PlatformText", "Used only for the %-rate estimate, which is the sole way to see discharge power: no discharge-current sensor is exposed to a sandboxed app. Look up your model's rating — an iPhone 17 Pro Max is about 19.7 Wh — and enter it here."),
          QT_TRANSLATE_NOOP("PlatformText", "Used only for the %-rate estimate, which shows discharge power when the battery reports neither its current nor its power. Look up your battery's rating in watt-hours — it is printed on the battery or in the device's technical data — and enter it here.")},
    Entry{"settings.designCapacity.prefix",
          QT_TRANSLATE_NOOP("PlatformText", "IOKit reported a design capacity of "),
          QT_TRANSLATE_NOOP("PlatformText", "The battery reported a design capacity of ")},
    Entry{"settings.system",
          QT_TRANSLATE_NOOP("PlatformText", "iOS %1"),
          QT_TRANSLATE_NOOP("PlatformText", "%1, Linux %2")},
    Entry{"settings.sensors",
          QT_TRANSLATE_NOOP("PlatformText", "HID sensors"),
          QT_TRANSLATE_NOOP("PlatformText", "Hardware sensors")},
    Entry{"settings.about.sources",
          QT_TRANSLATE_NOOP("PlatformText", "Corvane reads the phone's own power management sensors through private frameworks — IOKit, IOHIDEventSystemClient and BatteryCenter. Nothing leaves the device and nothing is written outside the app's own container."),
          QT_TRANSLATE_NOOP("PlatformText", "Corvane reads the device's own power management sensors through the kernel's sysfs — power supplies, USB Power Delivery, hwmon and thermal zones — and through UPower and power-profiles-daemon. Nothing leaves the device and nothing is written outside Corvane's own data and settings folders.")},
    Entry{"settings.about.caveat",
          QT_TRANSLATE_NOOP("PlatformText", "Those APIs are private, so this build is for sideloading only: it cannot pass App Store review, and any iOS update may change or remove what it reads."),
          QT_TRANSLATE_NOOP("PlatformText", "These interfaces are public, but every driver fills in a different part of them: a figure your hardware does not report is shown as \"—\", never as 0, and a kernel update may add to or change what Corvane can read.")},
    // A desktop window is hidden or minimised, not sent to the background, and goes on
    // measuring while it is.
    Entry{"settings.session.note",
          QT_TRANSLATE_NOOP("PlatformText", "A charge session survives the app being backgrounded: it ends when you unplug, not when you switch away. Any stretch the app missed is left out of the totals rather than estimated, and the session says how much of itself was actually measured."),
          QT_TRANSLATE_NOOP("PlatformText", "Hiding or minimising the window does not end a charge session: Corvane goes on measuring while it is hidden, and the session ends when you unplug. Any stretch Corvane missed — closed, or the system asleep — is left out of the totals rather than estimated, and the session says how much of itself was actually measured.")},
    Entry{"history.measuredFor",
          QT_TRANSLATE_NOOP("PlatformText", "Measured for %1 of %2 — the app was backgrounded for the rest, and those gaps are excluded rather than estimated."),
          QT_TRANSLATE_NOOP("PlatformText", "Measured for %1 of %2 — Corvane was closed or the system was asleep for the rest, and those gaps are excluded rather than estimated.")},
    Entry{"history.empty.note",
          QT_TRANSLATE_NOOP("PlatformText", "A session starts when you plug in and is saved when you unplug. Energy is integrated from the live sensors, so keep Corvane in the foreground for the totals to cover the whole charge."),
          QT_TRANSLATE_NOOP("PlatformText", "A session starts when you plug in and is saved when you unplug. Energy is integrated from the live sensors, so keep Corvane running for the totals to cover the whole charge.")},
    // With the background recorder running, a closed window leaves no gap: only sleep, or
    // a time when neither ran, does.
    Entry{"history.measuredFor.recorder",
          QT_TRANSLATE_NOOP("PlatformText", "Measured for %1 of %2 — the app was backgrounded for the rest, and those gaps are excluded rather than estimated."),
          QT_TRANSLATE_NOOP("PlatformText", "Measured for %1 of %2 — the system was asleep, or neither Corvane nor its background recorder was running, for the rest, and those gaps are excluded rather than estimated.")},
    Entry{"history.empty.note.recorder",
          QT_TRANSLATE_NOOP("PlatformText", "A session starts when you plug in and is saved when you unplug. Energy is integrated from the live sensors, so keep Corvane in the foreground for the totals to cover the whole charge."),
          QT_TRANSLATE_NOOP("PlatformText", "A session starts when you plug in and is saved when you unplug. The background recorder integrates the energy from the live sensors with the window open or closed.")},
    Entry{"settings.recording.note.recorder",
          QT_TRANSLATE_NOOP("PlatformText", "Sensors can only be read while Corvane is on screen, so a charge is only recorded for as long as the phone stays awake. With this on, the screen is held on — but only while a charger is connected, never on battery."),
          QT_TRANSLATE_NOOP("PlatformText", "The background recorder reads the sensors with the window open or closed, so a charge is recorded for as long as the device stays awake. With this on, the screen is held on — but only while a charger is connected and Corvane is in front, never on battery.")},
    Entry{"history.wireless",
          QT_TRANSLATE_NOOP("PlatformText", "MagSafe"),
          QT_TRANSLATE_NOOP("PlatformText", "Wireless")},
    // A session keeps only whether its charger was wireless, not which wired input it
    // used (USB-C, USB or a barrel connector): on Linux say what is known.
    Entry{"history.transport.wired",
          QT_TRANSLATE_NOOP("PlatformText", "USB-C"),
          QT_TRANSLATE_NOOP("PlatformText", "Wired")},
    // What the charger delivered and the cell did not store also ran the computer, so on
    // Linux it is not all lost (the power page says "System and losses"; a third of a
    // phone-wide row has room for two words only).
    Entry{"history.lost",
          QT_TRANSLATE_NOOP("PlatformText", "Lost"),
          QT_TRANSLATE_NOOP("PlatformText", "Not stored")},
    Entry{"history.roundTrip",
          QT_TRANSLATE_NOOP("PlatformText", "Round trip"),
          QT_TRANSLATE_NOOP("PlatformText", "Stored share")},
    Entry{"adapter.notConnected",
          QT_TRANSLATE_NOOP("PlatformText", "Plug in a charger to read its handshake. USB-PD adapters advertise a menu of voltage/current profiles; the phone picks one and this page shows which, alongside what is actually flowing."),
          QT_TRANSLATE_NOOP("PlatformText", "Plug in a charger to read its handshake. USB-PD adapters advertise a menu of voltage/current profiles; the device picks one and this page shows which, alongside what is actually flowing.")},
    Entry{"adapter.advice.onHold",
          QT_TRANSLATE_NOOP("PlatformText", "Charging is on hold, so almost nothing is being drawn. Optimized Battery Charging or a charge limit looks exactly like this."),
          QT_TRANSLATE_NOOP("PlatformText", "Charging is on hold, so almost nothing is being drawn. A charge threshold set in the firmware or a charge limit looks exactly like this.")},
    Entry{"adapter.advice.underRating",
          QT_TRANSLATE_NOOP("PlatformText", "Drawing well under the adapter's rating. A thin cable, a shared port, or a profile the phone declined can all do this."),
          QT_TRANSLATE_NOOP("PlatformText", "Drawing well under the adapter's rating. A thin cable, a shared port, or a profile the device declined can all do this.")},
    Entry{"adapter.noProfiles",
          QT_TRANSLATE_NOOP("PlatformText", "This adapter published no PD profile menu. Legacy USB-A chargers and some wireless pads report only a single voltage and current."),
          QT_TRANSLATE_NOOP("PlatformText", "No PD profile menu is known for this adapter: it published none, or the kernel does not expose USB Power Delivery for this port. Barrel and USB-A chargers and some wireless pads report only a single voltage and current.")},
    Entry{"adapter.rail.usb",
          QT_TRANSLATE_NOOP("PlatformText", "USB-C input"),
          QT_TRANSLATE_NOOP("PlatformText", "Charger input")},
    Entry{"devices.none",
          QT_TRANSLATE_NOOP("PlatformText", "Accessory battery levels aren't available on this version of iOS."),
          QT_TRANSLATE_NOOP("PlatformText", "No connected accessory reports a battery level.")},
    Entry{"devices.bridge.missing",
          QT_TRANSLATE_NOOP("PlatformText", "The accessory battery service could not be reached, so accessory battery levels can't be shown."),
          QT_TRANSLATE_NOOP("PlatformText", "UPower could not be reached, so accessory battery levels can't be shown.")},
    Entry{"devices.bridge.missingBecause",
          QT_TRANSLATE_NOOP("PlatformText", "Accessory battery levels can't be shown: %1."),
          QT_TRANSLATE_NOOP("PlatformText", "Accessory battery levels can't be shown: %1. They come from UPower.")},
    Entry{"devices.bridge.unavailable",
          QT_TRANSLATE_NOOP("PlatformText", "The accessory battery service did not answer, so accessory battery levels can't be shown."),
          QT_TRANSLATE_NOOP("PlatformText", "UPower did not answer, so accessory battery levels can't be shown.")},
    Entry{"devices.bridge.noList",
          QT_TRANSLATE_NOOP("PlatformText", "The accessory battery service gave no device list, so accessory battery levels can't be shown."),
          QT_TRANSLATE_NOOP("PlatformText", "UPower gave no device list, so accessory battery levels can't be shown.")},
    Entry{"thermal.caveat.phone",
          QT_TRANSLATE_NOOP("PlatformText", "The temperatures are measured; the positions are not. iOS reports sensor names and values and no coordinates at all, so each zone is drawn at a fixed spot that follows the usual layout of a recent iPhone — logic board up top behind the cameras, battery through the middle, charge IC by the port. Real layouts differ by model. Read this as a legend for the list below, not as a map of your phone."),
          QT_TRANSLATE_NOOP("PlatformText", "The temperatures are measured; the positions are not. Linux reports sensor names and values and no coordinates at all, so each zone is drawn at a fixed spot that follows the usual layout of a phone — processor up top beside the cameras, battery through the middle, charge IC by the port. Real layouts differ by model. Read this as a legend for the list below, not as a map of your phone.")},
    Entry{"thermal.caveat.laptop",
          QT_TRANSLATE_NOOP("PlatformText", "The temperatures are measured; the positions are not. iOS reports sensor names and values and no coordinates at all, so each zone is drawn at a fixed spot that follows the usual layout of a recent iPhone — logic board up top behind the cameras, battery through the middle, charge IC by the port. Real layouts differ by model. Read this as a legend for the list below, not as a map of your phone."),
          QT_TRANSLATE_NOOP("PlatformText", "The temperatures are measured; the positions are not. Linux reports sensor names and values and no coordinates at all, so each zone is drawn at a fixed spot that follows the usual layout of a laptop — processor and storage under the keyboard, battery along the palm rest, charger by the side port, radios near the hinge, display in the lid. Real layouts differ by model. Read this as a legend for the list below, not as a map of your laptop.")},
    Entry{"thermal.caveat.desktop",
          QT_TRANSLATE_NOOP("PlatformText", "The temperatures are measured; the positions are not. iOS reports sensor names and values and no coordinates at all, so each zone is drawn at a fixed spot that follows the usual layout of a recent iPhone — logic board up top behind the cameras, battery through the middle, charge IC by the port. Real layouts differ by model. Read this as a legend for the list below, not as a map of your phone."),
          QT_TRANSLATE_NOOP("PlatformText", "The temperatures are measured; the positions are not. Linux reports sensor names and values and no coordinates at all, so each zone is drawn at a fixed spot that follows the usual layout of a desktop tower — processor at the top of the board, storage below it, power supply at the bottom. Real layouts differ by model. Read this as a legend for the list below, not as a map of your computer.")},
    Entry{"thermal.batteryRecord",
          QT_TRANSLATE_NOOP("PlatformText", "IOPMPowerSource"),
          QT_TRANSLATE_NOOP("PlatformText", "power supply %1")},
    Entry{"thermal.batteryRecord.unnamed",
          QT_TRANSLATE_NOOP("PlatformText", "IOPMPowerSource"),
          QT_TRANSLATE_NOOP("PlatformText", "the battery's power supply")},
    Entry{"thermal.noSensors",
          QT_TRANSLATE_NOOP("PlatformText", "No temperature sensors were found. The simulator has none; on a device they appear as soon as the app has read the HID service list."),
          QT_TRANSLATE_NOOP("PlatformText", "No temperature sensors were found. This system shows none in hwmon or in its thermal zones; they appear here as soon as a driver provides one.")},
    Entry{"dashboard.fromWireless",
          QT_TRANSLATE_NOOP("PlatformText", "from MagSafe"),
          QT_TRANSLATE_NOOP("PlatformText", "from wireless charger")},
    Entry{"dashboard.notStored",
          QT_TRANSLATE_NOOP("PlatformText", "Lost as heat"),
          QT_TRANSLATE_NOOP("PlatformText", "System and losses")},
    Entry{"dashboard.efficiency",
          QT_TRANSLATE_NOOP("PlatformText", "Efficiency"),
          QT_TRANSLATE_NOOP("PlatformText", "Share to cell")},
    Entry{"dashboard.roundTrip",
          QT_TRANSLATE_NOOP("PlatformText", "Round trip"),
          QT_TRANSLATE_NOOP("PlatformText", "Stored share")},
    Entry{"dashboard.wirelessNote",
          QT_TRANSLATE_NOOP("PlatformText", "Charging wirelessly. The charge IC exposes the coil's voltage but no current to pair with it, so the power coming in cannot be measured — only what reaches the cell. The figure the charger reports about itself is a ceiling, not a reading, and does not move."),
          QT_TRANSLATE_NOOP("PlatformText", "Charging wirelessly. The driver reports the coil's voltage but no current to pair with it, so the power coming in cannot be measured — only what reaches the cell. The figure the charger reports about itself is a ceiling, not a reading, and does not move.")},
    Entry{"dashboard.noSession",
          QT_TRANSLATE_NOOP("PlatformText", "Plug in to start measuring. Energy is integrated from the live sensors while the app is open, and saved to History when you unplug."),
          QT_TRANSLATE_NOOP("PlatformText", "Plug in to start measuring. Energy is integrated from the live sensors while Corvane runs, and saved to History when you unplug.")},
    // A laptop's battery is a pack of several cells, and the page's own legend says
    // "Into battery": one word for one thing.
    Entry{"dashboard.intoCell",
          QT_TRANSLATE_NOOP("PlatformText", "Into cell"),
          QT_TRANSLATE_NOOP("PlatformText", "Into battery")},
    Entry{"history.peakIntoCell",
          QT_TRANSLATE_NOOP("PlatformText", "Peak into cell"),
          QT_TRANSLATE_NOOP("PlatformText", "Peak into battery")},
    // Zone and rail names in plain words: a computer's owner does not speak of dies and ICs.
    Entry{"thermal.zone.charger",
          QT_TRANSLATE_NOOP("PlatformText", "Charge IC"),
          QT_TRANSLATE_NOOP("PlatformText", "Charger chip")},
    Entry{"thermal.zone.soc",
          QT_TRANSLATE_NOOP("PlatformText", "SoC dies"),
          QT_TRANSLATE_NOOP("PlatformText", "Processor")},
    Entry{"adapter.rail.battery",
          QT_TRANSLATE_NOOP("PlatformText", "Battery rail"),
          QT_TRANSLATE_NOOP("PlatformText", "Battery")},
    Entry{"dashboard.noSensors",
          QT_TRANSLATE_NOOP("PlatformText", "No HID power sensors were found. On the simulator this is expected — IOKit reads the Mac's battery and the phone's PMU sensors do not exist. Run on the device for real numbers."),
          QT_TRANSLATE_NOOP("PlatformText", "No hardware power sensors were found: this device's drivers expose no charger or battery-rail readings and no temperatures through sysfs. Figures the battery reports itself are still shown.")},
};
// clang-format on

bool& linuxFlag() {
#ifdef Q_OS_LINUX
    // A function-local static: the build platform picks the default, and setLinuxWording
    // overwrites it for all later lookups in the process.
    static bool flag = true;
#else
    // On other builds the phone column is the default until setLinuxWording(true) is called.
    static bool flag = false;
#endif
    // Returned by reference so setLinuxWording can write through the same accessor that
    // translated() reads.
    return flag;
}

// A linear scan over the table in declaration order, comparing the QString against a Latin-1 view
// of each id. It yields a pointer into the static table, or nullptr for an unknown or empty id.
// Ids with non-Latin-1 characters can never match.
const Entry* find(const QString& id) {
    for (const auto& e : table) {
        if (id == QLatin1String(e.id)) return &e;
    }
    return nullptr;
}

// The chosen literal is the source text handed to the translator. With no translation for it, Qt
// returns that literal decoded as UTF-8, so the dashes in the wordings come through intact. The
// flag is read on every call, so the column follows the latest setLinuxWording.
QString translated(const Entry& e) {
    return QCoreApplication::translate("PlatformText", linuxFlag() ? e.onLinux : e.phone);
}

} // namespace

// Reports the live flag, not the build default.
bool linuxWording() { return linuxFlag(); }
// Switches the column for every later text, textWhileRecording and adapt call. phoneWording is
// unaffected because it never reads the flag.
void setLinuxWording(bool on) { linuxFlag() = on; }

// An empty QString marks an unknown id; an entry's own wording is never empty, so callers can test
// isEmpty().
QString text(const QString& id) {
    const Entry* e = find(id);
    return e ? translated(*e) : QString();
}

// The suffix is only tried when recording in the background. For example, ("history.empty.note",
// true) finds "history.empty.note.recorder". ("history.lost", true) has no such row and falls back
// to text("history.lost"). With false, the base entry is always used. The recorder rows repeat
// their base row's phone wording, so under phone wording the flag changes nothing visible.
QString textWhileRecording(const QString& id, bool recordsInBackground) {
    if (recordsInBackground) {
        if (const Entry* e = find(id + QStringLiteral(".recorder"))) return translated(*e);
    }
    return text(id);
}

// Neither translated nor dependent on the flag: the raw phone literal, decoded as UTF-8, which is
// the exact string adapt matches against.
QString phoneWording(const QString& id) {
    const Entry* e = find(id);
    return e ? QString::fromUtf8(e->phone) : QString();
}

// Compares whole strings against the untranslated phone literals. A text that was already
// translated, or that had its placeholders filled, does not match and comes back unchanged. The
// first matching row wins: the phone wording shared by "thermal.caveat.phone", ".laptop" and
// ".desktop" always adapts to the phone caveat's Linux wording. Likewise "history.measuredFor"
// wins over its ".recorder" row. When the phone column is active, a match still comes back
// translated.
QString adapt(const QString& phoneText) {
    for (const auto& e : table) {
        if (phoneText == QString::fromUtf8(e.phone)) return translated(e);
    }
    return phoneText;
}

// Ids in table order, ".recorder" variants included, one per row; the result does not depend on
// the wording flag.
QStringList ids() {
    QStringList all;
    for (const auto& e : table) all.append(QString::fromLatin1(e.id));
    return all;
}

} // namespace corvane::platform_text
