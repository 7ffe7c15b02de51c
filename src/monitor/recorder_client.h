#pragma once

#include "monitor/session_writer.h"

#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QObject>
#include <memory>

namespace corvane {

class PowerMonitor;

// A viewing window's link to the background recorder on the session bus: deletions go to
// it, and its announcements of the charge in progress reach the monitor. It is used only
// when the recorder says it writes the very directory this window views; otherwise (none
// on the bus, or one recording elsewhere) deletions are refused with the reason and the
// file alone is shown.
class RecorderClient : public QObject, public SessionWriter {
    Q_OBJECT
public:
    RecorderClient(QDBusConnection bus, PowerMonitor& monitor, QObject* parent = nullptr);

    void deleteSession(const QUuid& id, Done done) override;
    void deleteAll(Done done) override;

    // Whether the recorder on the bus writes this window's directory (known once it answered).
    bool isConnected() const { return m_matched; }

Q_SIGNALS:
    void connectedChanged();

private Q_SLOTS:
    void onCurrentSessionChanged(const QString& document);

private:
    void handshake();
    void setMatched(bool matched);
    void call(const QString& method, const QVariantList& arguments, Done done);

    QDBusConnection m_bus;
    PowerMonitor& m_monitor;
    QDBusServiceWatcher m_watcher;
    bool m_matched = false;
    quint64 m_handshakes = 0; // answers to an older handshake are dropped
};

} // namespace corvane
