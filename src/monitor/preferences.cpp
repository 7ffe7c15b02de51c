/*
 * Loads the user's preferences from a settings file (the application's own settings when no path
 * is given, otherwise an INI file) and writes each change straight back with an immediate sync.
 * The file is first checked without blocking, so a FIFO, a device or an unreadable path leaves the
 * settings object null: the built-in defaults stand and every setter only changes memory. Stored
 * values are read leniently, and any value that cannot be read falls back to its default.
 * Notification switches and the lifted UPower limit are saved under their own writability flag,
 * apart from the general one.
 */
#include "monitor/preferences.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace corvane {

namespace {

const QString kKeepScreenAwakeKey = QStringLiteral("keepScreenAwakeWhileCharging");
const QString kBatteryWattHoursKey = QStringLiteral("batteryWattHours");
const QString kUPowerLimitLiftedKey = QStringLiteral("upowerChargeLimitLiftedFor");

QString notificationKey(AlertKind kind) {
    switch (kind) {
    case AlertKind::charged: return QStringLiteral("notifyCharged");
    case AlertKind::slowedByHeat: return QStringLiteral("notifySlowedByHeat");
    case AlertKind::chargerLimited: return QStringLiteral("notifyChargerLimited");
    case AlertKind::accessoryLow: return QStringLiteral("notifyAccessoryLow");
    }
    return {};
}

// Returns a reference into the struct, so reading and setting a switch share one mapping from kind
// to field; accessoryLow, and any value outside the enum, falls through to the final return.
bool& switchOf(AlertSwitches& switches, AlertKind kind) {
    switch (kind) {
    case AlertKind::charged: return switches.charged;
    case AlertKind::slowedByHeat: return switches.slowedByHeat;
    case AlertKind::chargerLimited: return switches.chargerLimited;
    case AlertKind::accessoryLow: break;
    }
    return switches.accessoryLow;
}

// Every kind readNotificationSwitches walks; a new AlertKind needs an entry here, in
// notificationKey and in switchOf.
constexpr AlertKind kAlertKinds[] = {AlertKind::charged, AlertKind::slowedByHeat,
                                     AlertKind::chargerLimited, AlertKind::accessoryLow};

// A stored object read as a boolean: a boolean, the texts "true"/"false" (the settings
// file's own spelling) or the numbers 1/0; anything else is not a boolean.
std::optional<bool> storedBoolean(const QVariant& value) {
    // For example, " TRUE " and "1" give true, while "yes" or the number 2 give nullopt, and the
    // caller then falls back to its default.
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::QString:
    case QMetaType::QByteArray: {
        const QString text = value.toString().trimmed();
        if (text.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0 ||
            text == QStringLiteral("1")) {
            return true;
        }
        if (text.compare(QStringLiteral("false"), Qt::CaseInsensitive) == 0 ||
            text == QStringLiteral("0")) {
            return false;
        }
        return std::nullopt;
    }
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    // A whole-number test, so 1.0 counts as true but 0.5 is not a boolean.
    case QMetaType::Double: {
        const double number = value.toDouble();
        if (number == 0.0 || number == 1.0) {
            return number == 1.0;
        }
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

// A stored number read as a double; 0 when the key is missing or holds no number.
double storedDouble(const QVariant& value) {
    // A missing key gives an invalid QVariant, so ok stays false and the result is 0, which the
    // constructor rejects in favour of the default.
    bool ok = false;
    const double number = value.toDouble(&ok);
    return ok ? number : 0.0;
}

// Reading a FIFO or a device would block until somebody writes to it: only a regular file
// (or none yet) is handed to QSettings. The check itself never waits.
std::optional<QString> unusableSettingsFile(const QString& file) {
    const QFileInfo info(file);
    // A dangling symlink reports exists() as false but still goes on to open(), so its error is
    // reported rather than silently ignored.
    if (!info.exists() && !info.isSymLink()) {
        return std::nullopt;
    }
    // With O_NONBLOCK, opening a FIFO that has no writer returns at once instead of hanging; fstat
    // then inspects the very object that was opened.
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        return QStringLiteral("cannot read %1: %2")
            .arg(QDir::toNativeSeparators(file), QString::fromLocal8Bit(std::strerror(errno)));
    }
    struct stat status = {};
    const bool regular = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
    ::close(fd);
    if (!regular) {
        return QStringLiteral("%1 is not a regular file; the preferences are not read from it "
                              "or saved to it")
            .arg(QDir::toNativeSeparators(file));
    }
    return std::nullopt;
}

std::unique_ptr<QSettings> openSettings(const QString& file, QString& error) {
    if (file.isEmpty()) {
        return std::make_unique<QSettings>();
    }
    if (auto problem = unusableSettingsFile(file)) {
        error = *problem;
        return nullptr;
    }
    return std::make_unique<QSettings>(file, QSettings::IniFormat);
}

} // namespace

Preferences::Preferences(const QString& file, QObject* parent)
    : QObject(parent), m_settings(openSettings(file, m_error)) {
    if (!m_settings) {
        return; // the defaults stand
    }
    // For example, a stored "abc" or -3 both give the default of 15 Wh.
    const double wattHours = storedDouble(m_settings->value(kBatteryWattHoursKey));
    // An infinite capacity would make every estimate infinite: it is unusable like 0.
    m_configuredBatteryWattHours =
        wattHours > 0.0 && std::isfinite(wattHours) ? wattHours : defaultBatteryWattHours;
    m_keepScreenAwakeWhileCharging =
        storedBoolean(m_settings->value(kKeepScreenAwakeKey)).value_or(true);
    readNotificationSwitches();
    // A missing key reads as an empty string, meaning no battery.
    m_upowerLimitLiftedFor = m_settings->value(kUPowerLimitLiftedKey).toString();
}

void Preferences::readNotificationSwitches() {
    for (const AlertKind kind : kAlertKinds) {
        switchOf(m_notifications, kind) =
            storedBoolean(m_settings->value(notificationKey(kind))).value_or(true);
    }
}

AlertSwitches Preferences::currentNotificationSwitches() {
    if (!m_settings) return m_notifications;
    // QSettings::sync also writes out any unsaved local changes before reloading.
    m_settings->sync(); // reads the file again when another process changed it
    const AlertSwitches before = m_notifications;
    readNotificationSwitches();
    // Signals only when a switch actually differs, so repeated polling stays quiet.
    if (m_notifications != before) Q_EMIT notificationSwitchesChanged();
    return m_notifications;
}

void Preferences::setNotificationSwitch(AlertKind kind, bool on) {
    if (m_settings && m_notificationsWritable) {
        m_settings->setValue(notificationKey(kind), on);
        m_settings->sync();
    }
    // Memory follows the choice even when nothing is saved, so the running process still honours
    // it.
    bool& current = switchOf(m_notifications, kind);
    if (current == on) return;
    current = on;
    Q_EMIT notificationSwitchesChanged();
}

Preferences::~Preferences() = default;

void Preferences::save(const QString& key, const QVariant& value) {
    if (m_settings && m_writable) {
        m_settings->setValue(key, value);
        m_settings->sync();
    }
}

void Preferences::setKeepScreenAwakeWhileCharging(bool keep) {
    // Written before the comparison, so an unchanged value is still saved when writable.
    save(kKeepScreenAwakeKey, keep);
    if (keep == m_keepScreenAwakeWhileCharging) return;
    m_keepScreenAwakeWhileCharging = keep;
    Q_EMIT keepScreenAwakeWhileChargingChanged();
}

void Preferences::setConfiguredBatteryWattHours(double wattHours) {
    save(kBatteryWattHoursKey, wattHours);
    if (wattHours == m_configuredBatteryWattHours) return;
    m_configuredBatteryWattHours = wattHours;
    Q_EMIT configuredBatteryWattHoursChanged();
}

void Preferences::setUPowerLimitLiftedFor(const QString& battery) {
    if (m_settings && m_notificationsWritable) {
        // Removing the key rather than storing an empty string leaves nothing behind in the file;
        // the next read still yields empty.
        if (battery.isEmpty()) {
            m_settings->remove(kUPowerLimitLiftedKey);
        } else {
            m_settings->setValue(kUPowerLimitLiftedKey, battery);
        }
        m_settings->sync();
    }
    m_upowerLimitLiftedFor = battery;
}

} // namespace corvane
