/*
 * Moves SIGINT and SIGTERM out of the signal handler and into the event loop over a non-blocking
 * socket pair. The handler writes the signal number as one byte to one end. A notifier on the
 * other end calls drain, which emits signalReceived for each byte. The handler finds the write end
 * through a file-scope variable, so one watcher can work at a time.
 */
#include "app/signal_watcher.h"

#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace corvane {

namespace {

int g_writeFd = -1;
struct sigaction g_previousInt;
struct sigaction g_previousTerm;

void onSignal(int signalNumber) {
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    if (g_writeFd >= 0) {
        // Nothing can be done in a handler about a failed write: the pipe is full of
        // signals already being handled.
        [[maybe_unused]] const auto written = ::write(g_writeFd, &byte, 1);
    }
}

} // namespace

SignalWatcher::SignalWatcher(QObject* parent) : QObject(parent) {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, m_fds) != 0) {
        m_fds[0] = m_fds[1] = -1;
        return;
    }
    g_writeFd = m_fds[1];
    m_notifier = std::make_unique<QSocketNotifier>(m_fds[0], QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &SignalWatcher::drain);

    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // Calls interrupted by one of these signals elsewhere in the process resume instead of failing
    // with EINTR.
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGINT, &action, &g_previousInt);
    ::sigaction(SIGTERM, &action, &g_previousTerm);
}

SignalWatcher::~SignalWatcher() {
    if (m_fds[0] < 0) {
        return;
    }
    ::sigaction(SIGINT, &g_previousInt, nullptr);
    ::sigaction(SIGTERM, &g_previousTerm, nullptr);
    g_writeFd = -1;
    m_notifier.reset();
    ::close(m_fds[0]);
    ::close(m_fds[1]);
}

void SignalWatcher::drain() {
    unsigned char byte = 0;
    // The read end is non-blocking, so read fails once the pair is empty and the loop ends;
    // several signals that arrived together are each emitted.
    while (::read(m_fds[0], &byte, 1) == 1) {
        m_received = true;
        Q_EMIT signalReceived(byte);
    }
}

} // namespace corvane
