#include "monitor/history_viewer.h"

#include "monitor/battery_health_recorder.h"
#include "monitor/battery_stretch_recorder.h"
#include "monitor/session_recorder.h"
#include "sessions/session_store.h"

#include <QFileSystemWatcher>
#include <QPointer>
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

HistoryViewer::HistoryViewer(SessionStore& store, SessionRecorder& sessions,
                             BatteryHealthRecorder& health, BatteryStretchRecorder& stretches,
                             bool viewing, QObject* parent)
    : QObject(parent),
      m_store(store),
      m_sessions(sessions),
      m_health(health),
      m_stretches(stretches),
      m_viewing(viewing) {}

HistoryViewer::~HistoryViewer() = default;

void HistoryViewer::watchWriterFile() {
    // The directory is watched, not the file: every save renames a new file over the old
    // one, which a watch on the file itself would lose after the first replacement.
    m_fileWatcher = std::make_unique<QFileSystemWatcher>();
    m_fileWatcher->addPath(m_store.directory());
    m_reloadDelay.setSingleShot(true);
    m_reloadDelay.setInterval(kReloadDelayMs);
    connect(m_fileWatcher.get(), &QFileSystemWatcher::directoryChanged, &m_reloadDelay,
            qOverload<>(&QTimer::start));
    connect(&m_reloadDelay, &QTimer::timeout, this, &HistoryViewer::reloadWriterSessions);
    m_takeOverTimer.setInterval(kTakeOverIntervalMs);
    connect(&m_takeOverTimer, &QTimer::timeout, this, &HistoryViewer::tryTakeOver);
    m_takeOverTimer.start();
}

void HistoryViewer::tryTakeOver() {
    if (!m_viewing || !m_sessions.isLoaded() || !m_store.takeOver()) {
        return;
    }
    // The writer is gone and this process holds the directory now: it stops viewing and
    // records. The file is read once more, since the writer's last save came after the
    // last reload; ticks record nothing until it is in.
    m_viewing = false;
    m_takingOver = true;
    m_takeOverTimer.stop();
    m_reloadDelay.stop();
    m_fileWatcher.reset();
    m_announcedOpenSession.reset();
    Q_EMIT takingOver();
    QPointer<HistoryViewer> self(this);
    m_store.loaded([self](std::vector<ChargeSession> stored) {
        if (self) self->adoptWriterSessions(std::move(stored));
    });
}

void HistoryViewer::adoptWriterSessions(std::vector<ChargeSession> stored) {
    // The writer's last file becomes this process's history, its open charge the one in
    // progress; the ticks record from now on.
    m_fileOpenSession.reset();
    m_sessions.adoptWriterSessions(std::move(stored));
    m_takingOver = false;
    m_writerError.clear();
    Q_EMIT statusChanged();
}

void HistoryViewer::setSessionWriter(std::shared_ptr<SessionWriter> writer) {
    m_writer = std::move(writer);
}

void HistoryViewer::reloadWriterSessions() {
    if (!m_viewing || !m_sessions.isLoaded()) {
        return; // the first load is on its way
    }
    m_stretches.load(); // the writer saves its stretches beside the sessions
    m_health.load();    // ... and its health log
    if (m_reloading) {
        m_reloadAgain = true; // one more read once this one is in
        return;
    }
    m_reloading = true;
    QPointer<HistoryViewer> self(this);
    m_store.loaded([self](std::vector<ChargeSession> stored) {
        if (!self) return;
        self->m_reloading = false;
        self->showWriterSessions(std::move(stored));
        if (std::exchange(self->m_reloadAgain, false)) {
            self->reloadWriterSessions();
        }
    });
}

void HistoryViewer::showWriterSessions(std::vector<ChargeSession> stored) {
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
    m_sessions.showSessions(std::move(finished));
    showViewedOpenSession();
}

void HistoryViewer::showWriterOpenSession(std::optional<ChargeSession> session) {
    if (!m_viewing) {
        return;
    }
    m_announcedOpenSession = std::move(session);
    showViewedOpenSession();
}

void HistoryViewer::forgetWriterOpenSession() {
    m_announcedOpenSession.reset();
    showViewedOpenSession();
}

void HistoryViewer::showViewedOpenSession() {
    // The writer's own word is fresher than its file; the file serves until it has spoken.
    const std::optional<ChargeSession>& shown =
        m_announcedOpenSession ? *m_announcedOpenSession : m_fileOpenSession;
    // One finished in the meantime is listed once, as finished.
    const std::vector<ChargeSession>& listed = m_sessions.sessions();
    const bool finished = shown && std::any_of(listed.begin(), listed.end(),
                                               [&shown](const ChargeSession& s) {
                                                   return s.id == shown->id;
                                               });
    m_sessions.showOpenSession(finished ? std::optional<ChargeSession>() : shown);
}

// --- Deletions -------------------------------------------------------------------------

void HistoryViewer::deleteSession(const QUuid& id) {
    m_sessions.hideSession(id);
    askWriter([&id](SessionWriter& writer, SessionWriter::Done done) {
        writer.deleteSession(id, std::move(done));
    });
}

void HistoryViewer::deleteAll() {
    m_sessions.showSessions({});
    m_fileOpenSession.reset();
    m_announcedOpenSession.reset();
    showViewedOpenSession();
    askWriter([](SessionWriter& writer, SessionWriter::Done done) {
        writer.deleteAll(std::move(done));
    });
}

void HistoryViewer::askWriter(const std::function<void(SessionWriter&, SessionWriter::Done)>& ask) {
    // The answer may come after this viewer is gone.
    QPointer<HistoryViewer> self(this);
    SessionWriter::Done done = [self](const QString& error) {
        if (self) self->setWriterError(error);
    };
    if (m_writer) {
        ask(*m_writer, std::move(done));
    } else {
        done(tr("no Corvane recorder answers for this history, so nothing can be deleted "
                "from this window"));
    }
}

void HistoryViewer::setWriterError(const QString& error) {
    if (error == m_writerError) {
        if (!error.isEmpty()) reloadWriterSessions();
        return;
    }
    m_writerError = error;
    Q_EMIT statusChanged();
    if (!error.isEmpty()) {
        // What was taken off the list at once comes back: the file still holds it.
        reloadWriterSessions();
    }
}

} // namespace corvane
