/*
 * Follows the live figures over the session bus when a process publishes them, or else from a
 * monitor in this run, and writes one line per change. watchFromBus tries each publisher in turn,
 * the recorder first. For each one it subscribes a LiveFiguresFollower to PropertiesChanged, reads
 * every property once with GetAll and feeds that read to the follower as a first change. It then
 * runs an event loop until the publisher leaves the bus, the output ends or a signal arrives. Both
 * paths share one WatchOutput, which drops a line equal to the last one and keeps an exit status
 * once a write fails.
 */
#include "app/watch_command.h"

#include "app/run.h"
#include "app/signal_watcher.h"
#include "app/single_window.h"
#include "monitor/live_figures_service.h"
#include "monitor/power_monitor.h"
#include "monitor/recorder_service.h"
#include "sessions/session_file.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QDir>
#include <QEventLoop>
#include <cerrno>
#include <vector>

namespace corvane {

namespace {

// Asks for every property of the live figures interface in one blocking call that waits at most
// 5000 ms. It returns nothing on an error reply (no such object or interface, a timeout) or on a
// reply without arguments.
std::optional<QVariantMap> readAll(QDBusConnection& bus, const LiveFiguresPublisher& publisher) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        publisher.service, publisher.path, QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("GetAll"));
    call << liveFiguresInterface;
    const QDBusMessage reply = bus.call(call, QDBus::Block, 5000);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        return std::nullopt;
    }
    return qdbus_cast<QVariantMap>(reply.arguments().first());
}

} // namespace

std::vector<LiveFiguresPublisher> liveFiguresPublishers(const CommandLine& line) {
    // Passing the absolute path means a relative and an absolute spelling of one directory give
    // windowBusName the same input. Without --data-dir the input is an empty string.
    const QString name =
        windowBusName(line.dataDirectory ? QDir(*line.dataDirectory).absolutePath() : QString());
    return {{recorder_bus::service, recorder_bus::path}, {name, windowObjectPath(name)}};
}

// Keeps the publisher's properties as its signals change them.
class LiveFiguresFollower : public QObject {
    Q_OBJECT
public:
    LiveFiguresFollower(QVariantMap properties, WatchOutput& output)
        : m_properties(std::move(properties)), m_output(output) {}

    void show() { m_output.write(liveFiguresFromProperties(m_properties)); }

public Q_SLOTS:
    // Merges one change into the kept properties: changed values overwrite the old ones and
    // invalidated names are dropped. The whole set is then formatted again, and WatchOutput skips
    // the line when it comes out unchanged. Changes to other interfaces on the same object are
    // ignored.
    void onPropertiesChanged(const QString& interface, const QVariantMap& changed,
                             const QStringList& invalidated) {
        if (interface != liveFiguresInterface) return;
        for (auto it = changed.cbegin(); it != changed.cend(); ++it) {
            m_properties.insert(it.key(), it.value());
        }
        for (const QString& name : invalidated) m_properties.remove(name);
        show();
        // Tells the event loop in watchFromBus to quit once the output has closed or failed.
        if (m_output.ended()) Q_EMIT ended();
    }

Q_SIGNALS:
    void ended();

private:
    QVariantMap m_properties;
    WatchOutput& m_output;
};

WatchOutput::WatchOutput(const RunStreams& streams, CommandLine::WatchFormat format)
    : m_streams(streams), m_format(format) {}

bool WatchOutput::write(const LiveFigures& figures) {
    // Once the output has ended, every later write is refused without touching the streams.
    if (m_status) return false;
    const QByteArray line = m_format == CommandLine::WatchFormat::json
                                ? liveFiguresJson(figures)
                                : liveFiguresText(figures).toUtf8() + '\n';
    // A change that leaves the formatted line as it was counts as written, and nothing is printed.
    if (line == m_last) return true;
    m_last = line;
    if (const auto error = m_streams.out(line)) {
        // A closed pipe ends the watch with status 0 and nothing on standard error. Any other
        // error gives status 1 and a message.
        if (isClosedOutput(*error)) {
            m_status = 0;
        } else {
            m_status = 1;
            m_streams.err(QStringLiteral("corvane: cannot write the figures: ") + *error);
        }
        return false;
    }
    return true;
}

bool isClosedOutput(const QString& error) {
    // The match is on the text: an error counts as a closed reader only when it equals
    // systemErrorText(EPIPE) exactly.
    return error == systemErrorText(EPIPE);
}

std::optional<int> watchFromBus(const CommandLine& line, WatchOutput& output,
                                const SignalWatcher& signals) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    // With no session bus, or no bus daemon interface, the caller falls back to reading the
    // device.
    if (!bus.isConnected() || !bus.interface()) return std::nullopt;
    for (const LiveFiguresPublisher& publisher : liveFiguresPublishers(line)) {
        if (!bus.interface()->isServiceRegistered(publisher.service)) continue;
        // The signal first, so that no change falls between the read and the subscription.
        LiveFiguresFollower follower({}, output);
        QEventLoop loop;
        // QDBusConnection::connect takes a receiver and a string slot signature, which must match
        // the signal's arguments (string, dictionary, string list).
        bus.connect(publisher.service, publisher.path,
                    QStringLiteral("org.freedesktop.DBus.Properties"),
                    QStringLiteral("PropertiesChanged"), &follower,
                    SLOT(onPropertiesChanged(QString, QVariantMap, QStringList)));
        const auto properties = readAll(bus, publisher);
        if (!properties) {
            bus.disconnect(publisher.service, publisher.path,
                           QStringLiteral("org.freedesktop.DBus.Properties"),
                           QStringLiteral("PropertiesChanged"), &follower,
                           SLOT(onPropertiesChanged(QString, QVariantMap, QStringList)));
            continue; // an older Corvane, or a window that views: try the next
        }
        // The full read goes through the same slot with nothing invalidated, and that writes the
        // first line. If that write already ends the output, the watch is over.
        follower.onPropertiesChanged(liveFiguresInterface, *properties, {});
        if (output.ended()) return output.status();

        // Only unregistration is watched, so the loop quits when the publisher leaves the bus.
        QDBusServiceWatcher gone(publisher.service, bus,
                                 QDBusServiceWatcher::WatchForUnregistration);
        QObject::connect(&gone, &QDBusServiceWatcher::serviceUnregistered, &loop,
                         &QEventLoop::quit);
        QObject::connect(&follower, &LiveFiguresFollower::ended, &loop, &QEventLoop::quit);
        QObject::connect(&signals, &SignalWatcher::signalReceived, &loop, &QEventLoop::quit);
        // Runs until one of the three quit connections fires. Meanwhile each change is written
        // from the follower's slot.
        loop.exec();
        bus.disconnect(publisher.service, publisher.path,
                       QStringLiteral("org.freedesktop.DBus.Properties"),
                       QStringLiteral("PropertiesChanged"), &follower,
                       SLOT(onPropertiesChanged(QString, QVariantMap, QStringList)));
        // A closed output or a signal ends the watch with the output's status, which is 0 when no
        // write failed. Only the publisher's departure falls through, so that the device is read
        // directly.
        if (output.ended() || signals.received()) return output.status();
        return std::nullopt; // the publisher ended: the device itself from here on
    }
    return std::nullopt;
}

void followMonitor(PowerMonitor& monitor, WatchOutput& output) {
    const auto show = [&monitor, &output] {
        // Tick 0 means no snapshot has been read yet, so nothing is written before the first
        // reading.
        if (monitor.tick() == 0) return; // nothing read yet
        output.write(liveFigures(monitor.snapshot(), monitor.thermal()->throttled()));
        // Stopping the monitor once the output has ended means no more ticks arrive to be refused.
        if (output.ended()) monitor.stop();
    };
    // Both connections use the monitor as their context object. `output` is captured by reference,
    // so it must outlive the monitor's signals.
    QObject::connect(&monitor, &PowerMonitor::snapshotChanged, &monitor, show);
    QObject::connect(monitor.thermal(), &ThermalMonitor::stateChanged, &monitor, show);
}

} // namespace corvane

#include "watch_command.moc"
