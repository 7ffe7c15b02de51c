#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QObject>
#include <QString>
#include <QUuid>
#include <optional>

namespace corvane {

class PowerMonitor;

// The names under which the background recorder answers on the session bus.
namespace recorder_bus {
inline const QString service = QStringLiteral("io.github.corvane.Recorder1");
inline const QString path = QStringLiteral("/io/github/corvane/Recorder1");
inline const QString interface = QStringLiteral("io.github.corvane.Recorder1");
inline const QString unknownSessionError =
    QStringLiteral("io.github.corvane.Recorder1.Error.UnknownSession");
} // namespace recorder_bus

// The recorder's small D-Bus interface, through which a window that only views the history
// asks the one writer to change it. It takes session ids and nothing else: no path, no file
// name, nothing that could make it write outside its data directory. Only callers running
// as the same user are served (on the session bus that holds already; it is checked anyway,
// since a session bus can be opened to others).
//
//   DeleteSession(s id)    removes a finished session; UnknownSession when there is none
//   DeleteAll()            removes every session and the file, as the window's own button does
//   CurrentSession() -> s  the charge in progress as a session-file array of one, or "[]"
//   DataDirectory() -> s   the directory whose history this process writes
//   signal CurrentSessionChanged(s)  the same array, when a charge begins or ends and at
//                                    each stored sample while it goes on
//
// The same object carries the live figures (io.github.corvane.LiveFigures1, see
// LiveFiguresService).
class RecorderService : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "io.github.corvane.Recorder1")
public:
    explicit RecorderService(PowerMonitor& monitor, QObject* parent = nullptr);
    ~RecorderService() override;

    // Exports the object and takes the service name on `bus`; the reason when it cannot.
    std::optional<QString> registerOn(QDBusConnection bus);

public Q_SLOTS:
    Q_SCRIPTABLE void DeleteSession(const QString& id);
    Q_SCRIPTABLE void DeleteAll();
    Q_SCRIPTABLE QString CurrentSession();
    Q_SCRIPTABLE QString DataDirectory();

Q_SIGNALS:
    Q_SCRIPTABLE void CurrentSessionChanged(const QString& session);

private:
    // Whether the D-Bus caller may be served; answers the call with an error when not.
    bool callerAllowed();
    void announceIfChanged();

    PowerMonitor& m_monitor;
    std::optional<QDBusConnection> m_bus;
    std::optional<QUuid> m_announcedId;
    std::size_t m_announcedSamples = 0;
};

// The open session as CurrentSession() gives it.
QString currentSessionDocument(const PowerMonitor& monitor);

} // namespace corvane
