/*
 * Derives UPower's charge-limit settings for one battery from its device properties and switches
 * that limit on or off. UPowerChargeLimit owns its own UPowerDeviceCache. On each devicesChanged
 * or battery change, follow finds the battery by kernel name, derives its threshold and emits
 * changed only when the threshold or device path differs. enable sends EnableChargeThreshold
 * asynchronously and holds m_busy until finish reports the outcome; upowerReplyFor maps D-Bus
 * errors to done, notAuthorised or failed.
 */
#include "platform/linux/upower_charge_limit.h"

#include "platform/linux/linux_platform_dbus.h"
#include "platform/linux/upower_bridge.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QTimer>

namespace corvane {

namespace {

// Which thresholds UPower writes (ChargeThresholdSettingsSupported, in newer versions).
constexpr qint64 kWritesStart = 1;
// Bit flags tested against ChargeThresholdSettingsSupported.
constexpr qint64 kWritesEnd = 2;

// A threshold in percent; UPower reports the largest unsigned number for one it leaves alone.
std::optional<int> percentOf(const QVariant& value) {
    // Only 1 to 100 is kept: 80 gives 80, while 0, 101 or the unsigned maximum give nothing.
    const auto number = dbus::integerOf(value);
    return number && *number >= 1 && *number <= 100 ? std::optional(int(*number)) : std::nullopt;
}

} // namespace

std::optional<UPowerChargeThreshold> upowerChargeThreshold(const QVariantMap& properties) {
    const auto supported = dbus::boolOf(properties.value(QStringLiteral("ChargeThresholdSupported")));
    // A missing or false ChargeThresholdSupported means no limit at all, rather than a disabled
    // one.
    if (!supported || !*supported) {
        return std::nullopt;
    }
    UPowerChargeThreshold threshold;
    threshold.enabled =
        dbus::boolOf(properties.value(QStringLiteral("ChargeThresholdEnabled"))).value_or(false);
    threshold.end = percentOf(properties.value(QStringLiteral("ChargeEndThreshold")));
    threshold.start = percentOf(properties.value(QStringLiteral("ChargeStartThreshold")));
    // When the mask is reported, a threshold UPower does not write is dropped: 2 keeps only the
    // end, 1 only the start, 3 both, 0 neither; without the property both stay as read.
    if (const auto writes =
            dbus::integerOf(properties.value(QStringLiteral("ChargeThresholdSettingsSupported")))) {
        if (!(*writes & kWritesEnd)) threshold.end.reset();
        if (!(*writes & kWritesStart)) threshold.start.reset();
    }
    // A start is kept only below an end: start 75 with end 80 stays, while start 80 with end 80,
    // or any start without an end, is dropped.
    if (threshold.start && (!threshold.end || *threshold.start >= *threshold.end)) {
        threshold.start.reset();
    }
    return threshold;
}

ChargeLimitReply upowerReplyFor(const QString& errorName, const QString& errorMessage) {
    // An empty error name means the call succeeded.
    if (errorName.isEmpty()) {
        return {ChargeLimitOutcome::done, {}};
    }
    // GeneralError counts as a refusal only with the "Operation is not allowed" prefix, because
    // UPower also uses that error name for other failures.
    const bool denied =
        errorName == QLatin1String("org.freedesktop.DBus.Error.AccessDenied") ||
        errorName == QLatin1String("org.freedesktop.DBus.Error.InteractiveAuthorizationRequired") ||
        errorName == QLatin1String("org.freedesktop.UPower.PermissionDenied") ||
        (errorName == QLatin1String("org.freedesktop.UPower.GeneralError") &&
         errorMessage.startsWith(QLatin1String("Operation is not allowed")));
    if (denied) {
        return {ChargeLimitOutcome::notAuthorised, errorMessage};
    }
    // A failure shows UPower's message prefixed with "UPower: ", or the bare error name when the
    // message is empty.
    return {ChargeLimitOutcome::failed,
            errorMessage.isEmpty() ? errorName : QStringLiteral("UPower: ") + errorMessage};
}

UPowerChargeLimit::UPowerChargeLimit(QDBusConnection system, QObject* parent)
    : QObject(parent), m_bus(system), m_cache(std::make_unique<UPowerDeviceCache>(system)) {
    connect(m_cache.get(), &UPowerDeviceCache::devicesChanged, this, &UPowerChargeLimit::follow);
}

UPowerChargeLimit::~UPowerChargeLimit() = default;

void UPowerChargeLimit::setBattery(const std::optional<QString>& name) {
    // Setting the same battery again does nothing.
    if (name != m_battery) {
        m_battery = name;
        follow();
    }
}

void UPowerChargeLimit::follow() {
    const auto device = m_battery ? m_cache->supplyNamed(*m_battery) : std::nullopt;
    auto threshold = device ? upowerChargeThreshold(device->properties) : std::nullopt;
    // The device path is kept only together with a threshold, so enable never calls a device that
    // has no limit.
    const QString path = threshold ? device->path : QString();
    if (threshold == m_threshold && path == m_devicePath) {
        return;
    }
    m_threshold = threshold;
    m_devicePath = path;
    Q_EMIT changed();
}

void UPowerChargeLimit::enable(bool on) {
    // A request made while another is in flight is ignored and gets no finished() of its own.
    if (m_busy) {
        return;
    }
    m_busy = true;
    Q_EMIT busyChanged();
    if (!m_threshold) {
        // The failure is queued on the event loop, so finished() always arrives after enable
        // returns, just as it does for a real call.
        QTimer::singleShot(0, this, [this] {
            finish({ChargeLimitOutcome::failed, tr("UPower has no charge limit for this battery.")});
        });
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        UPowerDeviceCache::service, m_devicePath, UPowerDeviceCache::deviceInterface, enableMethod);
    call << on;
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, dbus::kCallTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this](QDBusPendingCallWatcher* done) {
                done->deleteLater();
                const QDBusMessage reply = done->reply();
                // Any reply that is not an error message counts as done.
                finish(reply.type() == QDBusMessage::ErrorMessage
                           ? upowerReplyFor(reply.errorName(), reply.errorMessage())
                           : ChargeLimitReply{ChargeLimitOutcome::done, {}});
            });
}

void UPowerChargeLimit::finish(const ChargeLimitReply& reply) {
    // busy is cleared before finished() is emitted, so a listener may call enable again from its
    // handler.
    m_busy = false;
    Q_EMIT busyChanged();
    Q_EMIT finished(reply);
}

} // namespace corvane
