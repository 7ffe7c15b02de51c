#include "platform/linux/recorder_unit.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QTimer>

namespace corvane {

namespace {

const QString kManagerService = QStringLiteral("org.freedesktop.systemd1");
const QString kManagerPath = QStringLiteral("/org/freedesktop/systemd1");
const QString kManagerInterface = QStringLiteral("org.freedesktop.systemd1.Manager");
const QString kUnitInterface = QStringLiteral("org.freedesktop.systemd1.Unit");
// A started unit is active a moment after its job is queued: read again once it has run.
constexpr int kSettleDelayMs = 800;
// A start sends several PropertiesChanged in a row (activating, then active): read once.
constexpr int kChangeBurstMs = 100;
const QString kPropertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");

// The unit's object path as systemd names it: every byte outside [A-Za-z0-9] as _xx.
QString unitObjectPath(const QString& unit) {
    QString path = QStringLiteral("/org/freedesktop/systemd1/unit/");
    for (const char c : unit.toUtf8()) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
            (byte >= '0' && byte <= '9')) {
            path += QLatin1Char(c);
        } else {
            path += QStringLiteral("_%1").arg(byte, 2, 16, QLatin1Char('0'));
        }
    }
    return path;
}

// systemd's own answers for a unit it does not know: NoSuchUnit, and the ENOENT ("No such
// file or directory", org.freedesktop.DBus.Error.FileNotFound) its GetUnitFileState gives
// for a unit without a file. Any other error means no user manager is here to ask: nobody
// owns its name, the bus could not start one (Debian's activation file for it runs
// /bin/false: Spawn.ChildExited), the call timed out or was refused.
bool unitUnknownToManager(const QString& errorName) {
    return errorName == QLatin1String("org.freedesktop.systemd1.NoSuchUnit") ||
           errorName == QLatin1String("org.freedesktop.DBus.Error.FileNotFound");
}

bool enabledState(const QString& fileState) {
    return fileState == QLatin1String("enabled") || fileState == QLatin1String("enabled-runtime");
}

} // namespace

RecorderUnit::RecorderUnit(QDBusConnection bus, QObject* parent)
    : QObject(parent), m_bus(std::move(bus)), m_changeBurst(new QTimer(this)) {
    m_changeBurst->setSingleShot(true);
    m_changeBurst->setInterval(kChangeBurstMs);
    connect(m_changeBurst, &QTimer::timeout, this, [this] {
        if (!m_state.busy) refresh(); // a change of ours reads the state when it has run
    });
    refresh();
}

void RecorderUnit::setFollowing(bool on) {
    if (on == m_following || !m_bus.isConnected()) return;
    m_following = on;
    const QString unitPath = unitObjectPath(kRecorderUnit);
    if (on) {
        m_bus.connect(kManagerService, unitPath, kPropertiesInterface,
                      QStringLiteral("PropertiesChanged"), this, SLOT(systemdChanged()));
        m_bus.connect(kManagerService, kManagerPath, kManagerInterface,
                      QStringLiteral("UnitFilesChanged"), this, SLOT(systemdChanged()));
    } else {
        m_bus.disconnect(kManagerService, unitPath, kPropertiesInterface,
                         QStringLiteral("PropertiesChanged"), this, SLOT(systemdChanged()));
        m_bus.disconnect(kManagerService, kManagerPath, kManagerInterface,
                         QStringLiteral("UnitFilesChanged"), this, SLOT(systemdChanged()));
    }
    // Without a user manager there is nothing to follow; an error says nothing new.
    m_bus.asyncCall(QDBusMessage::createMethodCall(
        kManagerService, kManagerPath, kManagerInterface,
        on ? QStringLiteral("Subscribe") : QStringLiteral("Unsubscribe")));
}

void RecorderUnit::systemdChanged() {
    if (m_following) m_changeBurst->start();
}

void RecorderUnit::update(const std::function<void(RecorderUnitState&)>& change) {
    RecorderUnitState next = m_state;
    change(next);
    const bool differs = next != m_state;
    m_state = std::move(next);
    if (differs) Q_EMIT changed();
}

void RecorderUnit::callManager(const QString& method, const QVariantList& arguments,
                                     std::function<void(const QDBusMessage&)> next) {
    const quint64 round = m_round;
    QDBusMessage call =
        QDBusMessage::createMethodCall(kManagerService, kManagerPath, kManagerInterface, method);
    call.setArguments(arguments);
    if (!m_bus.isConnected()) {
        update([](RecorderUnitState& s) {
            s = RecorderUnitState{};
        });
        Q_EMIT settled();
        return;
    }
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, watcher, round, next = std::move(next)] {
                watcher->deleteLater();
                if (round != m_round) return; // a newer refresh or change took over
                next(watcher->reply());
            });
}

void RecorderUnit::refresh() {
    const quint64 round = ++m_round;
    callManager(QStringLiteral("GetUnitFileState"), {kRecorderUnit},
                [this, round](const QDBusMessage& reply) {
        if (reply.type() == QDBusMessage::ErrorMessage) {
            const bool unknownUnit = unitUnknownToManager(reply.errorName());
            update([unknownUnit](RecorderUnitState& s) {
                s.managerReachable = unknownUnit;
                s.installed = false;
                s.enabled = false;
                s.activeState.clear();
                s.busy = false;
            });
            Q_EMIT settled();
            return;
        }
        const QString fileState = reply.arguments().value(0).toString();
        update([&fileState](RecorderUnitState& s) {
            s.managerReachable = true;
            s.installed = true;
            s.enabled = enabledState(fileState);
        });
        if (round == m_round) readActiveState();
    });
}

void RecorderUnit::readActiveState() {
    callManager(QStringLiteral("GetUnit"), {kRecorderUnit}, [this](const QDBusMessage& reply) {
        if (reply.type() == QDBusMessage::ErrorMessage) {
            // Not loaded: a unit nobody started is not running.
            update([](RecorderUnitState& s) {
                s.activeState = QStringLiteral("inactive");
                s.busy = false;
            });
            Q_EMIT settled();
            return;
        }
        const QString path = reply.arguments().value(0).value<QDBusObjectPath>().path();
        QDBusMessage get = QDBusMessage::createMethodCall(
            kManagerService, path, QStringLiteral("org.freedesktop.DBus.Properties"),
            QStringLiteral("Get"));
        get.setArguments({kUnitInterface, QStringLiteral("ActiveState")});
        const quint64 round = m_round;
        auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(get), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, round] {
            watcher->deleteLater();
            if (round != m_round) return;
            const QDBusMessage answer = watcher->reply();
            const QString state = answer.type() == QDBusMessage::ErrorMessage
                                      ? QString()
                                      : answer.arguments().value(0).value<QDBusVariant>()
                                            .variant().toString();
            update([&state](RecorderUnitState& s) {
                s.activeState = state;
                s.busy = false;
            });
            Q_EMIT settled();
        });
    });
}

void RecorderUnit::setRunning(bool on) {
    if (m_state.busy) return;
    ++m_round;
    update([on](RecorderUnitState& s) {
        s.busy = true;
        s.requestedOn = on;
        s.failure.clear();
    });
    // A step that fails ends the chain with the manager's reason; the state is read again
    // either way, so the switch shows what is true.
    const auto step = [this](const QString& method, const QVariantList& arguments,
                             std::function<void()> then) {
        callManager(method, arguments, [this, then = std::move(then)](const QDBusMessage& reply) {
            if (reply.type() == QDBusMessage::ErrorMessage) {
                const QString why = reply.errorMessage().isEmpty() ? reply.errorName()
                                                                   : reply.errorMessage();
                // Still busy until the state is read again: the switch then shows the truth
                // at once, without flicking back and forth.
                update([&why](RecorderUnitState& s) { s.failure = why; });
                refresh();
                return;
            }
            then();
        });
    };
    const QStringList files{kRecorderUnit};
    const auto settle = [this] {
        // Read now, and again once the queued job has run.
        refresh();
        QTimer::singleShot(kSettleDelayMs, this, &RecorderUnit::refresh);
    };
    if (on) {
        step(QStringLiteral("EnableUnitFiles"), {files, false, false}, [=] {
            step(QStringLiteral("Reload"), {}, [=] {
                step(QStringLiteral("StartUnit"), {kRecorderUnit, QStringLiteral("replace")}, settle);
            });
        });
    } else {
        step(QStringLiteral("StopUnit"), {kRecorderUnit, QStringLiteral("replace")}, [=] {
            step(QStringLiteral("DisableUnitFiles"), {files, false}, [=] {
                step(QStringLiteral("Reload"), {}, settle);
            });
        });
    }
}

} // namespace corvane
