// PowerMonitor's preferences (the rest of the class is in power_monitor.cpp): the two user
// preferences, kept in QSettings and written through on every assignment.
#include "monitor/power_monitor.h"

#include <QSettings>
#include <cmath>

namespace corvane {

namespace {

const QString kKeepScreenAwakeKey = QStringLiteral("keepScreenAwakeWhileCharging");
const QString kBatteryWattHoursKey = QStringLiteral("batteryWattHours");
constexpr double kDefaultBatteryWattHours = 15.0;

// A stored object read as a boolean: a boolean, the texts "true"/"false" (the settings
// file's own spelling) or the numbers 1/0; anything else is not a boolean.
std::optional<bool> storedBoolean(const QVariant& value) {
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
    bool ok = false;
    const double number = value.toDouble(&ok);
    return ok ? number : 0.0;
}

} // namespace

void PowerMonitor::readPreferences() {
    if (!m_settings) {
        return; // the defaults stand
    }
    const double wattHours = storedDouble(m_settings->value(kBatteryWattHoursKey));
    // An infinite capacity would make every estimate infinite: it is unusable like 0.
    m_configuredBatteryWattHours =
        wattHours > 0.0 && std::isfinite(wattHours) ? wattHours : kDefaultBatteryWattHours;
    m_keepScreenAwakeWhileCharging =
        storedBoolean(m_settings->value(kKeepScreenAwakeKey)).value_or(true);
}

void PowerMonitor::setKeepScreenAwakeWhileCharging(bool keep) {
    if (m_settings && m_preferencesWritable) {
        m_settings->setValue(kKeepScreenAwakeKey, keep);
        m_settings->sync();
    }
    assign(m_keepScreenAwakeWhileCharging, keep, &PowerMonitor::keepScreenAwakeWhileChargingChanged);
}

void PowerMonitor::setConfiguredBatteryWattHours(double wattHours) {
    if (m_settings && m_preferencesWritable) {
        m_settings->setValue(kBatteryWattHoursKey, wattHours);
        m_settings->sync();
    }
    assign(m_configuredBatteryWattHours, wattHours,
           &PowerMonitor::configuredBatteryWattHoursChanged);
}

} // namespace corvane
