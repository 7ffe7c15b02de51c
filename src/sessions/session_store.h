#pragma once

#include "sessions/charge_session.h"

#include <QObject>
#include <QString>
#include <QThread>
#include <atomic>
#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

namespace corvane {

// Keeps the history of charges in one JSON file. Every file operation runs, one at a time
// and in order, on the store's own worker thread; the caller never waits for the disk.
// Writes that arrive faster than the disk takes them are coalesced to the latest list.
class SessionStore : public QObject {
    Q_OBJECT
public:
    // The file lives in `directory` (created if missing); an empty directory means the
    // per-user data directory, or the temporary directory when that cannot be had.
    explicit SessionStore(const QString& fileName, const QString& directory = {},
                          QObject* parent = nullptr);
    ~SessionStore() override;

    QString filePath() const;
    // The worker's label: the application identifier followed by ".sessions".
    QString queueLabel() const;

    // Reads the file on the worker; `done` runs on the calling (main) thread with the
    // sessions newest first, or an empty list when nothing readable is there.
    void loaded(std::function<void(std::vector<ChargeSession>)> done);
    void save(std::vector<ChargeSession> sessions);
    void deleteAll();

    // Blocks until every queued operation has run, or until `timeoutMs` passes. Returns
    // whether the queue drained. Used on the way out so that the last save is on disk.
    bool waitForDrained(int timeoutMs = 5000);

    // The file never holds more sessions than this; the most recent are kept.
    static constexpr std::size_t maxSessions = 60;

private:
    class Worker;
    friend class SessionStoreProbe; // holds the queue and counts writes in the tests

    QObject* queueContext() const;

    std::atomic<quint64> m_writeCount{0}; // completed replacements of the file
    QString m_filePath;
    QThread m_thread;
    Worker* m_worker = nullptr;
};

} // namespace corvane
