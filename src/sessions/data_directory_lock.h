#pragma once

#include <QString>
#include <optional>

namespace corvane {

// One process at a time writes into a data directory. The lock is an advisory `flock` on
// the directory itself, so it holds whatever happens to the files inside it (a lock taken
// on a file only would be lost to the next process once that file is deleted). The kernel
// drops it when the holder exits or crashes, so a stale lock cannot outlive its process.
// The holder also locks ".corvane.lock" inside the directory, which earlier versions of
// the program lock, and writes its process id there so that the others can say who holds
// the directory.
//
// Anything that writes into the directory (the session store, the preferences) asks
// `canWrite()` first; a process without the lock opens the history read-only.
class DataDirectoryLock {
public:
    enum class State {
        released,       // not asked for yet, or given back
        held,           // this object holds it: the directory is ours to write
        heldElsewhere,  // another process holds it (see holderPid())
        unavailable,    // the lock file could not be opened (see error())
    };

    explicit DataDirectoryLock(QString directory);
    ~DataDirectoryLock();
    DataDirectoryLock(const DataDirectoryLock&) = delete;
    DataDirectoryLock& operator=(const DataDirectoryLock&) = delete;
    // A lock moves with its descriptors: it is handed over without ever being let go.
    DataDirectoryLock(DataDirectoryLock&& other) noexcept;
    DataDirectoryLock& operator=(DataDirectoryLock&& other) noexcept;

    // Tries once, without waiting. Returns whether the lock is now held.
    bool acquire();
    void release();

    State state() const { return m_state; }
    bool canWrite() const { return m_state == State::held; }
    // The process that holds the lock, when another one does and it wrote its id.
    std::optional<qint64> holderPid() const { return m_holderPid; }
    // Why the lock file could not be opened or locked, for State::unavailable.
    QString error() const { return m_error; }
    QString directory() const { return m_directory; }
    QString lockFilePath() const;

    static constexpr const char* fileName = ".corvane.lock";

private:
    void closeDescriptors();

    QString m_directory;
    int m_directoryFd = -1;
    int m_fd = -1;
    State m_state = State::released;
    std::optional<qint64> m_holderPid;
    QString m_error;
};

} // namespace corvane
