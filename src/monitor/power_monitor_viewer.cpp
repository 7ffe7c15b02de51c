// PowerMonitor while another process writes the history (the rest of the class is in
// power_monitor.cpp): the sessions are that process's, read back from its file whenever it
// replaces it, and its open session is the charge in progress.
#include "monitor/power_monitor.h"

#include "monitor/battery_health_recorder.h"
#include "monitor/battery_stretch_recorder.h"

#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QPointer>
#include <QSet>
#include <algorithm>
#include <utility>

namespace corvane {

namespace {

// A burst of changes (the temporary file written, then renamed over the old one) is read
// once, shortly after it ends.
constexpr int kReloadDelayMs = 150;
// How often a viewer looks whether the writer has gone, so that it records in its stead.
constexpr int kTakeOverIntervalMs = 3000;

} // namespace

void PowerMonitor::watchWriterFile() {
    // The directory is watched, not the file: every save renames a new file over the old
    // one, which a watch on the file itself would lose after the first replacement.
    m_fileWatcher = std::make_unique<QFileSystemWatcher>();
    m_fileWatcher->addPath(m_store->directory());
    m_reloadDelay.setSingleShot(true);
    m_reloadDelay.setInterval(kReloadDelayMs);
    connect(m_fileWatcher.get(), &QFileSystemWatcher::directoryChanged, &m_reloadDelay,
            qOverload<>(&QTimer::start));
    connect(&m_reloadDelay, &QTimer::timeout, this, &PowerMonitor::reloadWriterSessions);
    m_takeOverTimer.setInterval(kTakeOverIntervalMs);
    connect(&m_takeOverTimer, &QTimer::timeout, this, &PowerMonitor::tryTakeOver);
    m_takeOverTimer.start();
}

void PowerMonitor::tryTakeOver() {
    if (!m_viewer || !isLoaded() || !m_store->takeOver()) {
        return;
    }
    // The writer is gone and this process holds the directory now: it stops viewing and
    // records. The file is read once more, since the writer's last save came after the
    // last reload; ticks record nothing until it is in.
    m_viewer = false;
    m_takingOver = true;
    m_takeOverTimer.stop();
    m_reloadDelay.stop();
    m_fileWatcher.reset();
    m_announcedOpenSession.reset();
    m_preferences.setWritable(!m_options.readOnly);
    QPointer<PowerMonitor> self(this);
    m_store->loaded([self](std::vector<ChargeSession> stored) {
        if (self) self->adoptWriterSessions(std::move(stored));
    });
}

void PowerMonitor::adoptWriterSessions(std::vector<ChargeSession> stored) {
    // The recorder shows the writer's last file as the history, its open charge in progress;
    // the ticks record from now on.
    m_fileOpenSession.reset();
    m_sessionRecorder->adoptWriterSessions(std::move(stored));
    m_takingOver = false;
    m_writerError.clear();
    Q_EMIT storeStatusChanged();
}

void PowerMonitor::setSessionWriter(std::shared_ptr<SessionWriter> writer) {
    m_writer = std::move(writer);
}

void PowerMonitor::reloadWriterSessions() {
    if (!m_viewer || !isLoaded()) {
        return; // the first load is on its way
    }
    m_stretches->load(); // the writer saves its stretches beside the sessions
    m_health->load();    // ... and its health log
    if (m_reloading) {
        m_reloadAgain = true; // one more read once this one is in
        return;
    }
    m_reloading = true;
    QPointer<PowerMonitor> self(this);
    m_store->loaded([self](std::vector<ChargeSession> stored) {
        if (!self) return;
        self->m_reloading = false;
        self->applyWriterSessions(std::move(stored));
        if (std::exchange(self->m_reloadAgain, false)) {
            self->reloadWriterSessions();
        }
    });
}

void PowerMonitor::applyWriterSessions(std::vector<ChargeSession> stored) {
    // The file holds the finished sessions and, while a charge goes on, the open one (no
    // end). The writer keeps no more than the store's cap, newest first.
    m_fileOpenSession = takeNewestOpenSession(stored);
    std::vector<ChargeSession> finished;
    finished.reserve(stored.size());
    for (auto& session : stored) {
        if (session.end) finished.push_back(std::move(session));
    }
    std::stable_sort(finished.begin(), finished.end(),
                     [](const ChargeSession& a, const ChargeSession& b) { return a.start > b.start; });
    if (finished.size() > SessionStore::maxSessions) {
        finished.resize(SessionStore::maxSessions);
    }
    m_sessionRecorder->showSessions(std::move(finished));
    showViewedOpenSession();
}

void PowerMonitor::showWriterOpenSession(std::optional<ChargeSession> session) {
    if (!m_viewer) {
        return;
    }
    m_announcedOpenSession = std::move(session);
    showViewedOpenSession();
}

void PowerMonitor::forgetWriterOpenSession() {
    m_announcedOpenSession.reset();
    showViewedOpenSession();
}

void PowerMonitor::showViewedOpenSession() {
    // The writer's own word is fresher than its file; the file serves until it has spoken.
    const std::optional<ChargeSession>& shown =
        m_announcedOpenSession ? *m_announcedOpenSession : m_fileOpenSession;
    // One finished in the meantime is listed once, as finished.
    const std::vector<ChargeSession>& listed = m_sessionRecorder->sessions();
    const bool finished = shown && std::any_of(listed.begin(), listed.end(),
                                               [&shown](const ChargeSession& s) {
                                                   return s.id == shown->id;
                                               });
    m_sessionRecorder->showOpenSession(finished ? std::optional<ChargeSession>() : shown);
}

void PowerMonitor::setWriterError(const QString& error) {
    if (error == m_writerError) {
        if (!error.isEmpty()) reloadWriterSessions();
        return;
    }
    m_writerError = error;
    Q_EMIT storeStatusChanged();
    if (!error.isEmpty()) {
        // What was taken off the list at once comes back: the file still holds it.
        reloadWriterSessions();
    }
}

} // namespace corvane
