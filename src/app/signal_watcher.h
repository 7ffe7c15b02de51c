#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <memory>

namespace corvane {

// Turns SIGINT and SIGTERM into a Qt signal on the main thread, for as long as it lives;
// the previous handlers come back when it is destroyed. One at a time.
class SignalWatcher : public QObject {
    Q_OBJECT
public:
    explicit SignalWatcher(QObject* parent = nullptr);
    ~SignalWatcher() override;

    // Whether a signal has arrived since construction.
    bool received() const { return m_received; }

Q_SIGNALS:
    void signalReceived(int signalNumber);

private:
    void drain();

    int m_fds[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> m_notifier;
    bool m_received = false;
};

} // namespace corvane
