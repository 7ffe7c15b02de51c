#pragma once

#include "sessions/charge_session.h"
#include "sessions/data_directory_lock.h"

#include <QMutex>
#include <QObject>
#include <QString>
#include <QThread>
#include <atomic>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace corvane {

// What the store can tell about the history file beyond its sessions: whether this process
// may write it, whether the last save reached the disk, and where an unreadable file went.
struct StoreStatus {
    // This process only reads the history: another one holds the data directory, the lock
    // could not be had, or read-only was asked for.
    bool readOnly = false;
    DataDirectoryLock::State lock = DataDirectoryLock::State::released;
    std::optional<qint64> lockHolderPid; // the process holding the directory, when known
    QString lockError;                   // why the lock could not be had
    // Why the last save did not reach the disk (or left sessions out); empty once a save
    // has written everything.
    QString saveError;
    // Where an unreadable history file was moved to keep it; empty when none was.
    QString setAsidePath;
    // Why the process that writes this history did not do what this one asked of it (a
    // deletion sent from a window that only views it); empty when it did.
    QString writerError;
    // Said when the file was found changed by another program since this store last read or
    // wrote it; the sessions it had added were kept. Empty when that never happened.
    QString foreignWrite;

    // The files kept beside the history (battery health log, stretches on battery), by name.
    struct BesideFile {
        QString setAsidePath; // where an unreadable copy was kept; empty when none was
        QString saveError;    // why the last change did not reach the disk; empty once one did
        friend bool operator==(const BesideFile&, const BesideFile&) = default;
    };
    std::map<QString, BesideFile> besideFiles;

    friend bool operator==(const StoreStatus&, const StoreStatus&) = default;
};

// Keeps the history of charges in one JSON file. Every file operation runs, one at a time
// and in order, on the store's own worker thread; the caller never waits for the disk.
// Saves that arrive faster than the disk takes them are coalesced: only the latest list
// waits, and the caller's earlier lists are released at once.
//
// The store holds the data directory's lock for its whole life. Without it (another
// process writes there) the history is only read, and saves and removals are refused.
class SessionStore : public QObject {
    Q_OBJECT
public:
    enum class Access { readWrite, readOnly };

    // The file lives in `directory` (created if missing); an empty directory means the
    // per-user data directory. When no directory can be had the store keeps nothing: it
    // is read-only and its status says why (never a shared directory such as /tmp).
    explicit SessionStore(const QString& fileName, const QString& directory = {},
                          QObject* parent = nullptr);
    SessionStore(const QString& fileName, const QString& directory, Access access,
                 QObject* parent = nullptr);
    // Takes over a lock its caller already holds (a recorder that waited for the
    // directory), so that no other process can take the directory in between.
    SessionStore(const QString& fileName, DataDirectoryLock heldLock, QObject* parent = nullptr);
    ~SessionStore() override;

    QString filePath() const;
    QString directory() const;

    // The per-user data directory: $XDG_DATA_HOME, or else $HOME/.local/share, followed
    // by the application's name. Not created here. `error` says why there is none: neither
    // variable names a usable directory.
    struct DataDirectoryChoice {
        QString path;
        QString error;
    };
    static DataDirectoryChoice userDataDirectory();
    // The worker's label: the application identifier followed by ".sessions".
    QString queueLabel() const;
    // Safe to call from any thread.
    StoreStatus status() const;
    bool isReadOnly() const { return m_readOnly; }

    // Reads the file on the worker; `done` runs on the calling (main) thread with the
    // sessions newest first, or an empty list when nothing readable is there.
    void loaded(std::function<void(std::vector<ChargeSession>)> done);
    void save(std::vector<ChargeSession> sessions);
    // The same without copying the finished sessions: the store keeps a reference to
    // `finished` (which nobody may change any more) and the open session, if any.
    void save(std::shared_ptr<const std::vector<ChargeSession>> finished,
              std::optional<ChargeSession> open);
    void deleteAll();

    // The files beside the history follow its rules: `change` runs on the store's queue,
    // behind every save queued before it, and only in the process that writes the history.
    // Returns false (and runs nothing) when this store only reads.
    bool changeBesideFile(std::function<void()> change);
    // Runs `read` on the queue, in order with the changes, whether or not this store writes.
    void readBesideFile(std::function<void()> read);
    // Records what a change of the file named `fileName` did (from the queue).
    void noteBesideFile(const QString& fileName, const QString& setAsidePath,
                        const QString& saveError);

    // Tries once more to take the data directory when another process held it at the
    // start; from then on this store writes. Returns whether it writes now. A store opened
    // read-only on request never takes it.
    bool takeOver();

    // Blocks until every queued operation has run, or until `timeoutMs` passes. Returns
    // whether the queue drained. Used on the way out so that the last save is on disk.
    bool waitForDrained(int timeoutMs = 5000);

    // The file never holds more sessions than this; the most recent are kept.
    static constexpr std::size_t maxSessions = 60;

Q_SIGNALS:
    // The status changed; delivered on the thread the store lives on.
    void statusChanged();
    // Sessions another program had added to the file before a save of this store: they
    // were written with this store's list and are carried into every following save until
    // a list handed to save() holds them. Delivered on the thread the store lives on.
    void sessionsAdopted(std::vector<corvane::ChargeSession> sessions);

private:
    class Worker;
    friend class SessionStoreProbe; // holds the queue and counts writes in the tests

    // The list waiting to be written, shared between the caller and the worker.
    struct Pending {
        std::shared_ptr<const std::vector<ChargeSession>> finished;
        std::optional<ChargeSession> open;
    };

    void start(const QString& unusableDirectory);
    QObject* queueContext() const;
    void updateStatus(const std::function<void(StoreStatus&)>& change);
    std::optional<Pending> takePending();
    bool hasPending() const;

    std::atomic<quint64> m_writeCount{0}; // completed replacements of the file
    QString m_filePath;
    DataDirectoryLock m_lock;
    bool m_readOnly = false;
    mutable QMutex m_mutex; // guards m_pending and m_status
    std::optional<Pending> m_pending;
    StoreStatus m_status;
    QThread m_thread;
    Worker* m_worker = nullptr;
};

} // namespace corvane
