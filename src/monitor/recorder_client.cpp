/*
 * Links a viewing window to the background recorder on the session bus. When the bus is connected,
 * the constructor subscribes to the recorder's CurrentSessionChanged signal and watches its name.
 * It then starts a handshake, and another one each time the name is registered. A handshake asks
 * DataDirectory and compares it with the monitor's store directory. On a match it fetches
 * CurrentSession and hands it to the monitor. m_handshakes grows with each handshake and each
 * unregistration, so replies from an older round are dropped. Deletions go through call(), which
 * refuses them unless matched.
 */
#include "monitor/recorder_client.h"

#include "monitor/power_monitor.h"
#include "monitor/recorder_service.h"
#include "sessions/session_json.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDir>
#include <QFileInfo>
#include <QPointer>

namespace corvane {

namespace {

// The same directory, however it was spelled (a link, a trailing slash).
bool sameDirectory(const QString& a, const QString& b) {
    // canonicalFilePath() is empty for a path that does not exist, so two missing directories
    // never count as the same.
    const QString left = QFileInfo(a).canonicalFilePath();
    return !left.isEmpty() && left == QFileInfo(b).canonicalFilePath();
}

std::optional<ChargeSession> openSessionFrom(const QString& document) {
    QByteArray bytes = document.toUtf8();
    bytes.reserve(bytes.size() + kSessionDecodePadding);
    auto sessions = decodeSessions(bytes);
    // A document that fails to decode and the recorder's "[]" both mean no open session; only the
    // first element of an array is used.
    if (!sessions || sessions->empty()) {
        return std::nullopt;
    }
    return std::move(sessions->front());
}

QDBusMessage recorderCall(const QString& method, const QVariantList& arguments = {}) {
    QDBusMessage message = QDBusMessage::createMethodCall(
        recorder_bus::service, recorder_bus::path, recorder_bus::interface, method);
    message.setArguments(arguments);
    return message;
}

} // namespace

RecorderClient::RecorderClient(QDBusConnection bus, PowerMonitor& monitor, QObject* parent)
    : QObject(parent), m_bus(bus), m_monitor(monitor),
      m_watcher(recorder_bus::service, bus,
                QDBusServiceWatcher::WatchForRegistration |
                    QDBusServiceWatcher::WatchForUnregistration) {
    if (!m_bus.isConnected()) {
        return;
    }
    // Signals are taken from the name's owner only.
    m_bus.connect(recorder_bus::service, recorder_bus::path, recorder_bus::interface,
                  QStringLiteral("CurrentSessionChanged"), this,
                  SLOT(onCurrentSessionChanged(QString)));
    connect(&m_watcher, &QDBusServiceWatcher::serviceRegistered, this, &RecorderClient::handshake);
    // Bumping the round makes any handshake still in flight stale before the link is dropped.
    connect(&m_watcher, &QDBusServiceWatcher::serviceUnregistered, this, [this] {
        ++m_handshakes;
        setMatched(false);
    });
    // Covers a recorder that registered before the watcher existed.
    handshake();
}

void RecorderClient::handshake() {
    const quint64 round = ++m_handshakes;
    auto* watcher =
        new QDBusPendingCallWatcher(m_bus.asyncCall(recorderCall(QStringLiteral("DataDirectory"))), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, round] {
        // Scheduled before any early return, so the watcher is freed on every path.
        watcher->deleteLater();
        const QDBusPendingReply<QString> reply = *watcher;
        // For example, register, unregister, register gives rounds 1, 2 and 3, so the first
        // handshake's reply is ignored.
        if (round != m_handshakes) return;
        // An error reply (no recorder answering) and a recorder writing elsewhere both unmatch the
        // client.
        if (reply.isError() || !sameDirectory(reply.value(), m_monitor.store().directory())) {
            setMatched(false);
            return;
        }
        setMatched(true);
        auto* current = new QDBusPendingCallWatcher(
            m_bus.asyncCall(recorderCall(QStringLiteral("CurrentSession"))), this);
        connect(current, &QDBusPendingCallWatcher::finished, this, [this, current, round] {
            current->deleteLater();
            const QDBusPendingReply<QString> answer = *current;
            // Rechecked because a newer handshake or an unregistration may have come between the
            // two replies.
            if (round == m_handshakes && !answer.isError()) {
                m_monitor.showWriterOpenSession(openSessionFrom(answer.value()));
            }
        });
    });
}

void RecorderClient::setMatched(bool matched) {
    // The writer's open session is forgotten on every unmatch, even a repeated one, but
    // connectedChanged is emitted only on a real change.
    if (!matched) {
        m_monitor.forgetWriterOpenSession();
    }
    if (matched != m_matched) {
        m_matched = matched;
        Q_EMIT connectedChanged();
    }
}

void RecorderClient::onCurrentSessionChanged(const QString& document) {
    // Announcements that come before the directory is confirmed are ignored.
    if (m_matched) {
        m_monitor.showWriterOpenSession(openSessionFrom(document));
    }
}

void RecorderClient::call(const QString& method, const QVariantList& arguments, Done done) {
    if (!m_matched) {
        // Here done runs synchronously, before call() returns.
        done(tr("no Corvane recorder on the session bus writes this history"));
        return;
    }
    auto* watcher =
        new QDBusPendingCallWatcher(m_bus.asyncCall(recorderCall(method, arguments)), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [watcher, done = std::move(done)] {
        watcher->deleteLater();
        // An empty string tells done the call succeeded.
        done(watcher->isError() ? watcher->error().message() : QString());
    });
}

void RecorderClient::deleteSession(const QUuid& id, Done done) {
    call(QStringLiteral("DeleteSession"), {id.toString(QUuid::WithoutBraces)}, std::move(done));
}

void RecorderClient::deleteAll(Done done) {
    call(QStringLiteral("DeleteAll"), {}, std::move(done));
}

} // namespace corvane
