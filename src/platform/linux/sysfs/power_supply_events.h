#pragma once

#include <QByteArray>
#include <QObject>
#include <QSocketNotifier>
#include <memory>
#include <optional>

namespace corvane {

// Whether one kernel uevent (the "ACTION@DEVPATH" header and NUL-separated KEY=value lines)
// is about a power supply or a USB Type-C port: a charger plugged in or out, a battery's
// status changing, a PD contract made.
bool isPowerSupplyUevent(const QByteArray& message);

// Tells when the kernel announces a change to a power supply, so that a process ticking
// slowly can look at once instead of at its next tick. Listens on the kernel's uevent
// netlink socket (no privileges, no udev needed); messages from anyone but the kernel are
// ignored.
class PowerSupplyEvents : public QObject {
    Q_OBJECT
public:
    // The listener, or nothing with the reason in `error` (no netlink in a container, ...).
    static std::unique_ptr<PowerSupplyEvents> open(QString* error = nullptr);
    ~PowerSupplyEvents() override;

Q_SIGNALS:
    // One or more power-supply events arrived.
    void changed();

private:
    explicit PowerSupplyEvents(int fd);
    void drain();

    int m_fd = -1;
    std::unique_ptr<QSocketNotifier> m_notifier;
};

} // namespace corvane
