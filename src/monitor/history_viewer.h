#pragma once

#include "monitor/session_writer.h"
#include "sessions/charge_session.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <QUuid>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QFileSystemWatcher;

namespace corvane {

class BatteryHealthRecorder;
class BatteryStretchRecorder;
class SessionRecorder;
class SessionStore;

// Another process holds the data directory (the background recorder, or another window):
// this one records no session. The history shown is the one that process saves, read back
// whenever it replaces the file, and its open session is the charge in progress; deletions
// go to that process. When it goes away, this one takes the directory over and records from
// then on. What it shows goes into the session recorder's list.
class HistoryViewer : public QObject {
    Q_OBJECT
public:
    // `viewing`: whether another process held the directory when the store opened it.
    HistoryViewer(SessionStore& store, SessionRecorder& sessions, BatteryHealthRecorder& health,
                  BatteryStretchRecorder& stretches, bool viewing, QObject* parent = nullptr);
    ~HistoryViewer() override;

    bool isViewing() const { return m_viewing; }
    // Between the writer going away and its last save being read: nothing is recorded yet.
    bool isTakingOver() const { return m_takingOver; }

    // Reads the file again on every replacement, and looks every few seconds whether the
    // writer has gone (see tryTakeOver()). Only while viewing.
    void watchWriterFile();
    // The writer's file as read: its finished sessions become the list, its open one the
    // charge in progress unless the writer has said otherwise.
    void showWriterSessions(std::vector<ChargeSession> stored);
    // Reads the file again now (once the first load is in).
    void reloadWriterSessions();

    // Where deletions go; without one they are refused with a reason.
    void setSessionWriter(std::shared_ptr<SessionWriter> writer);
    // The writer's open session as it announces it (fresher than the file, saved every 30 s);
    // nothing once it has none. Ignored unless viewing.
    void showWriterOpenSession(std::optional<ChargeSession> session);
    // The writer is gone or was never heard: its file alone says what is open.
    void forgetWriterOpenSession();

    // Takes the session off the list at once and asks the writer to delete it.
    void deleteSession(const QUuid& id);
    void deleteAll();
    // Why the last deletion sent to the writer did not happen; empty when it did.
    QString writerError() const { return m_writerError; }

Q_SIGNALS:
    // The writer is gone and this process holds the directory now; it records once the
    // writer's last save is in.
    void takingOver();
    // The writer's error changed, or the take-over is complete.
    void statusChanged();

private:
    void tryTakeOver();
    void adoptWriterSessions(std::vector<ChargeSession> stored);
    void showViewedOpenSession();
    void setWriterError(const QString& error);
    // Hands a deletion to the writer; its answer (or the lack of a writer) becomes the error.
    void askWriter(const std::function<void(SessionWriter&, SessionWriter::Done)>& ask);

    SessionStore& m_store;
    SessionRecorder& m_sessions;
    BatteryHealthRecorder& m_health;
    BatteryStretchRecorder& m_stretches;

    bool m_viewing = false;
    bool m_takingOver = false;
    std::shared_ptr<SessionWriter> m_writer;
    std::unique_ptr<QFileSystemWatcher> m_fileWatcher;
    QTimer m_reloadDelay;
    QTimer m_takeOverTimer;
    bool m_reloading = false;
    bool m_reloadAgain = false;
    std::optional<ChargeSession> m_fileOpenSession;
    // What the writer announced last: outer empty while it has said nothing.
    std::optional<std::optional<ChargeSession>> m_announcedOpenSession;
    QString m_writerError;
};

} // namespace corvane
