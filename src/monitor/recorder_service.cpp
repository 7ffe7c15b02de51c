/*
 * Serves the recorder's history on the session bus. registerOn() exports this object first, then
 * claims the service name, and withdraws the export if the name is already taken. Only after both
 * succeed does it attach LiveFiguresService and remember the bus. The destructor unregisters only
 * when m_bus was set. Each D-Bus slot first passes callerAllowed() and returns early when refused.
 * announceIfChanged() follows the monitor's currentSessionChanged and emits CurrentSessionChanged
 * only when the open session's id or sample count differs from the last announcement.
 */
#include "monitor/recorder_service.h"

#include "monitor/bus_caller.h"
#include "monitor/live_figures_service.h"
#include "monitor/power_monitor.h"
#include "sessions/session_json.h"

#include <QDBusMessage>
#include <algorithm>

namespace corvane {

QString currentSessionDocument(const PowerMonitor& monitor) {
    // Holds zero or one session, so the document is an array of at most one.
    std::vector<const ChargeSession*> open;
    if (const auto& session = monitor.currentSession()) {
        open.push_back(&*session);
    }
    return QString::fromUtf8(encodeWritableSessions(open));
}

RecorderService::RecorderService(PowerMonitor& monitor, QObject* parent)
    : QObject(parent), m_monitor(monitor) {
    // Announced at each stored sample (every few seconds), not at every tick.
    connect(&monitor, &PowerMonitor::currentSessionChanged, this,
            &RecorderService::announceIfChanged);
}

RecorderService::~RecorderService() {
    // m_bus is set only by a fully successful registerOn(), so nothing is unregistered when
    // registration failed.
    if (m_bus) {
        m_bus->unregisterService(recorder_bus::service);
        m_bus->unregisterObject(recorder_bus::path);
    }
}

std::optional<QString> RecorderService::registerOn(QDBusConnection bus) {
    if (!bus.isConnected()) {
        return QStringLiteral("no session bus (%1)").arg(bus.lastError().message());
    }
    if (!bus.registerObject(recorder_bus::path, this,
                            QDBusConnection::ExportScriptableSlots |
                                QDBusConnection::ExportScriptableSignals |
                                QDBusConnection::ExportAdaptors)) {
        return QStringLiteral("cannot export %1 on the session bus").arg(recorder_bus::path);
    }
    if (!bus.registerService(recorder_bus::service)) {
        // Withdrawn so that a failed attempt leaves no exported object on the connection.
        bus.unregisterObject(recorder_bus::path);
        return QStringLiteral("%1 is already taken on the session bus (another recorder runs)")
            .arg(recorder_bus::service);
    }
    // The live figures are a second interface of the same object, published only once the
    // name is ours (the bus finds the adaptor when the first call comes).
    new LiveFiguresService(this, *this, m_monitor, bus, recorder_bus::path);
    // Set last: any failure above returns before the bus is remembered.
    m_bus = bus;
    return std::nullopt;
}

bool RecorderService::callerAllowed() {
    return callerIsThisUser(
        *this, QStringLiteral("only the user this recorder runs for may change its history"));
}

void RecorderService::DeleteSession(const QString& id) {
    if (!callerAllowed()) return;
    const std::optional<QUuid> parsed = parseSessionId(id);
    if (!parsed) {
        // Not echoed back whole: the text is the caller's, of any length.
        sendErrorReply(QDBusError::InvalidArgs,
                       QStringLiteral("not a session id (%1 characters; a session id is 36, "
                                      "like 00000000-0000-4000-8000-000000000000)")
                           .arg(id.size()));
        return;
    }
    const QUuid uuid = *parsed;
    // Only finished sessions are searched, so the id of the charge in progress gets
    // UnknownSession.
    const auto& sessions = m_monitor.sessions();
    if (std::none_of(sessions.begin(), sessions.end(),
                     [&uuid](const ChargeSession& s) { return s.id == uuid; })) {
        // Echoing the id here is bounded, because it has already parsed as a UUID.
        sendErrorReply(recorder_bus::unknownSessionError,
                       QStringLiteral("no finished session %1 in the history").arg(id));
        return;
    }
    m_monitor.deleteSession(uuid);
}

void RecorderService::DeleteAll() {
    if (!callerAllowed()) return;
    m_monitor.deleteAllSessions();
}

QString RecorderService::CurrentSession() {
    if (!callerAllowed()) return {};
    return currentSessionDocument(m_monitor);
}

QString RecorderService::DataDirectory() {
    if (!callerAllowed()) return {};
    return m_monitor.store().directory();
}

void RecorderService::announceIfChanged() {
    const auto& open = m_monitor.currentSession();
    const std::optional<QUuid> id = open ? std::optional<QUuid>(open->id) : std::nullopt;
    const std::size_t samples = open ? open->samples.size() : 0;
    // The monitor signals often, but a stored sample changes the count. A charge ending turns the
    // id to none and the count to 0. A new charge changes the id even at an equal count. Thinning
    // the samples also changes the count.
    if (id == m_announcedId && samples == m_announcedSamples) {
        return;
    }
    m_announcedId = id;
    m_announcedSamples = samples;
    Q_EMIT CurrentSessionChanged(currentSessionDocument(m_monitor));
}

} // namespace corvane
