#include "platform/linux/sysfs/power_supply_events.h"

#include <QString>
#include <cerrno>
#include <cstring>
#include <linux/netlink.h>
#include <sys/socket.h>
#include <unistd.h>

namespace corvane {

namespace {

// The kernel's own uevents, as opposed to udev's re-broadcast on group 2.
constexpr unsigned kKernelUeventGroup = 1;
// The largest uevent the kernel sends is 2048 bytes of environment plus the header.
constexpr std::size_t kMessageBuffer = 8192;

} // namespace

bool isPowerSupplyUevent(const QByteArray& message) {
    // Only the KEY=value lines count: a device path may contain anything.
    const QList<QByteArray> fields = message.split('\0');
    for (qsizetype i = 1; i < fields.size(); ++i) {
        const QByteArray& field = fields[i];
        if (field == "SUBSYSTEM=power_supply" || field == "SUBSYSTEM=typec" ||
            field == "SUBSYSTEM=usb_power_delivery") {
            return true;
        }
    }
    return false;
}

std::unique_ptr<PowerSupplyEvents> PowerSupplyEvents::open(QString* error) {
    const int fd = ::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK,
                            NETLINK_KOBJECT_UEVENT);
    auto fail = [&](const char* what) -> std::unique_ptr<PowerSupplyEvents> {
        if (error) {
            *error = QStringLiteral("%1: %2").arg(QString::fromLatin1(what),
                                                  QString::fromLocal8Bit(std::strerror(errno)));
        }
        if (fd >= 0) ::close(fd);
        return nullptr;
    };
    if (fd < 0) {
        return fail("cannot open the kernel's uevent socket");
    }
    sockaddr_nl address = {};
    address.nl_family = AF_NETLINK;
    address.nl_groups = kKernelUeventGroup;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        return fail("cannot listen to the kernel's uevents");
    }
    return std::unique_ptr<PowerSupplyEvents>(new PowerSupplyEvents(fd));
}

PowerSupplyEvents::PowerSupplyEvents(int fd)
    : m_fd(fd), m_notifier(std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read)) {
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &PowerSupplyEvents::drain);
}

PowerSupplyEvents::~PowerSupplyEvents() {
    m_notifier.reset();
    if (m_fd >= 0) ::close(m_fd);
}

void PowerSupplyEvents::drain() {
    bool relevant = false;
    char buffer[kMessageBuffer];
    for (;;) {
        sockaddr_nl sender = {};
        iovec part = {buffer, sizeof buffer};
        msghdr header = {};
        header.msg_name = &sender;
        header.msg_namelen = sizeof sender;
        header.msg_iov = &part;
        header.msg_iovlen = 1;
        const ssize_t got = ::recvmsg(m_fd, &header, 0);
        if (got < 0) {
            if (errno == EINTR) continue;
            // EAGAIN: all read. ENOBUFS: the kernel dropped some; something changed anyway.
            relevant = relevant || errno == ENOBUFS;
            break;
        }
        // Only the kernel (port 0) speaks on this group; anything else is not believed.
        if (sender.nl_pid != 0 || (header.msg_flags & MSG_TRUNC)) {
            continue;
        }
        relevant = relevant || isPowerSupplyUevent(QByteArray(buffer, static_cast<qsizetype>(got)));
    }
    if (relevant) {
        Q_EMIT changed();
    }
}

} // namespace corvane
