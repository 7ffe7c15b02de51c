/*
 * Starts a private dbus-daemon from a config written into a temporary directory, reads the address
 * it prints, and opens a Qt connection to it under a name unique to each PrivateBus.
 * python-dbusmock services are started as children that see that address as both system and
 * session bus, then driven through blocking calls over the same connection. ChildProcess owns each
 * QProcess and ends it when the handle is reassigned or destroyed, and stopWithParent has the
 * kernel signal each child if the test process dies. start must succeed before connection,
 * startMock, call, addMockObject or mockCalls, since they all use m_address; missingTools probes
 * only once per test program.
 */
#include "private_bus.h"

#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QUuid>
#include <csignal>
#include <sys/prctl.h>

namespace {

// A bus or a mock outlives no test: when the test process dies (a crash, a timeout's kill)
// the child is stopped too, instead of lingering with whatever files it inherited.
void stopWithParent(QProcess& process) {
    // The modifier runs in the child between fork and exec, so PR_SET_PDEATHSIG is set on the
    // daemon or mock itself and SIGTERM reaches it when its parent goes away.
    process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
}

} // namespace

// A method description for dbusmock's AddObject has the signature "ssss".
QDBusArgument& operator<<(QDBusArgument& argument, const MockMethod& m) {
    // Field order must follow the method tuple AddObject takes (name, in signature, out signature,
    // code); qDBusRegisterMetaType in addMockObject needs this operator to send a
    // QList<MockMethod> as a(ssss).
    argument.beginStructure();
    argument << m.name << m.inSignature << m.outSignature << m.code;
    argument.endStructure();
    return argument;
}

// qDBusRegisterMetaType requires both directions, so this reads the same four strings in the same
// order as operator<< writes them.
const QDBusArgument& operator>>(const QDBusArgument& argument, MockMethod& m) {
    argument.beginStructure();
    argument >> m.name >> m.inSignature >> m.outSignature >> m.code;
    argument.endStructure();
    return argument;
}

namespace corvane::testing {

namespace {

// One interpreter path serves both the import probe in missingTools and startMock, so the
// interpreter that was checked is the one that runs dbusmock.
const QString python = QStringLiteral("/usr/bin/python3");
// Bound for each start-up wait: the import probe, the daemon starting, its address line, and a
// mock taking its bus name.
constexpr int kStartTimeoutMs = 20000;

// No service directories: nothing on this bus is started on demand.
const char* const busConfig = R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=/tmp</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";

} // namespace

// The process this handle held is stopped before it takes the other's; the self-check keeps a
// self-move from stopping the process it would keep. The moved-from handle is left empty, so its
// destructor does nothing.
ChildProcess& ChildProcess::operator=(ChildProcess&& other) noexcept {
    if (this != &other) {
        stop();
        m_process = std::move(other.m_process);
    }
    return *this;
}

// An empty handle (default-made or moved from) has nothing to stop. Worst case is about four
// seconds: two of grace after terminate, two more after kill.
void ChildProcess::stop() {
    if (!m_process) {
        return;
    }
    if (m_process->state() != QProcess::NotRunning) {
        m_process->terminate();
        if (!m_process->waitForFinished(2000)) {
            m_process->kill();
            m_process->waitForFinished(2000);
        }
    }
    m_process.reset();
}

std::optional<QString> missingTools() {
    // A function-local static is initialised once, so the probe runs at most once per test program
    // and every later call returns the cached reason.
    static const std::optional<QString> answer = []() -> std::optional<QString> {
        if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty()) {
            return QStringLiteral("dbus-daemon is not installed");
        }
        QProcess probe;
        probe.start(python, {QStringLiteral("-c"), QStringLiteral("import dbusmock")});
        // A timeout, a crash or a non-zero exit (python exits with status 1 on an uncaught
        // ImportError) all count as dbusmock missing; after a timeout the probe still runs, hence
        // the kill.
        if (!probe.waitForFinished(kStartTimeoutMs) || probe.exitStatus() != QProcess::NormalExit ||
            probe.exitCode() != 0) {
            if (probe.state() != QProcess::NotRunning) {
                probe.kill();
                probe.waitForFinished(2000);
            }
            return QStringLiteral("python3-dbusmock is not installed");
        }
        return std::nullopt;
    }();
    return answer;
}

// A fresh UUID per instance keeps QDBusConnection's named-connection registry from handing one
// bus's connection to another PrivateBus in the same process.
PrivateBus::PrivateBus()
    : m_connectionName(QStringLiteral("corvane-test-") +
                       QUuid::createUuid().toString(QUuid::WithoutBraces)) {}

// The connection is dropped before the daemon stops; m_dir is the first member declared, so it is
// destroyed last, after the daemon that listens on a socket inside it.
PrivateBus::~PrivateBus() {
    QDBusConnection::disconnectFromBus(m_connectionName);
    m_daemon.stop();
}

// error must not be null: each failure path writes to it.
bool PrivateBus::start(QString* error) {
    if (!m_dir.isValid()) {
        *error = QStringLiteral("no temporary directory");
        return false;
    }
    const QString configPath = m_dir.filePath(QStringLiteral("bus.conf"));
    QFile config(configPath);
    if (!config.open(QIODevice::WriteOnly) || config.write(busConfig) < 0) {
        *error = QStringLiteral("cannot write ") + configPath;
        return false;
    }
    config.close();

    auto process = std::make_unique<QProcess>();
    stopWithParent(*process);
    process->setProcessChannelMode(QProcess::SeparateChannels);
    // --nofork keeps the daemon itself as the QProcess child so terminate reaches it;
    // --print-address=1 writes the address on stdout, and SeparateChannels keeps stderr out of
    // that line but available for the failure message.
    process->start(QStringLiteral("dbus-daemon"),
                   {QStringLiteral("--config-file=") + configPath,
                    QStringLiteral("--address=unix:path=") + m_dir.filePath(QStringLiteral("bus")),
                    QStringLiteral("--nofork"), QStringLiteral("--nopidfile"),
                    QStringLiteral("--print-address=1")});
    // The process is handed to m_daemon before any wait, so every early return below still leaves
    // it to be stopped by the handle.
    m_daemon = ChildProcess(std::move(process));
    QProcess* daemon = m_daemon.get();
    if (!daemon->waitForStarted(kStartTimeoutMs)) {
        *error = QStringLiteral("dbus-daemon did not start");
        return false;
    }
    // The address line means the daemon listens.
    QDeadlineTimer deadline(kStartTimeoutMs);
    // canReadLine needs a whole line; polling in 100 ms steps ends early if the daemon exits, and
    // its stderr is then quoted.
    while (!daemon->canReadLine()) {
        if (deadline.hasExpired() || daemon->state() == QProcess::NotRunning) {
            *error = QStringLiteral("dbus-daemon printed no address: ") +
                     QString::fromLocal8Bit(daemon->readAllStandardError());
            return false;
        }
        daemon->waitForReadyRead(100);
    }
    // trimmed drops the newline, leaving an address string connectToBus accepts.
    m_address = QString::fromLocal8Bit(daemon->readLine()).trimmed();
    // connection() opens the named connection on first use, so this doubles as the check that the
    // address works.
    if (!connection().isConnected()) {
        *error = QStringLiteral("cannot connect to ") + m_address;
        return false;
    }
    return true;
}

// QDBusConnection(name) finds an already opened connection of that name; only when none is
// connected is a new one made under the same name.
QDBusConnection PrivateBus::connection() const {
    QDBusConnection existing(m_connectionName);
    if (existing.isConnected()) {
        return existing;
    }
    return QDBusConnection::connectToBus(m_address, m_connectionName);
}

ChildProcess PrivateBus::startMock(const QStringList& arguments, const QString& busName,
                                   QString* error) {
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Setting both variables puts the mock on this bus whether it is told to use the system or the
    // session bus.
    environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), m_address);
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_address);
    process->setProcessEnvironment(environment);
    // Merged channels let readAll below quote everything the mock printed when it fails.
    process->setProcessChannelMode(QProcess::MergedChannels);
    stopWithParent(*process);
    process->start(python, QStringList{QStringLiteral("-m"), QStringLiteral("dbusmock")} + arguments);
    ChildProcess mock(std::move(process));
    // The wait also ends if the mock exits, so hasOwner is asked again: a crash on start-up makes
    // owned true but leaves the name without an owner, which must still be an error.
    const bool owned = waitUntil(
        [&] { return hasOwner(busName) || !mock.isRunning(); }, kStartTimeoutMs);
    if (!owned || !hasOwner(busName)) {
        *error = QStringLiteral("dbusmock did not take ") + busName + QStringLiteral(": ") +
                 QString::fromLocal8Bit(mock.get()->readAll());
        // Returning an empty handle destroys mock, which stops a process that is still running.
        return {};
    }
    return mock;
}

// Any error reply or reply without arguments counts as no owner.
bool PrivateBus::hasOwner(const QString& busName) const {
    const QDBusMessage reply =
        call(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
             QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameHasOwner"), {busName});
    return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty() &&
           reply.arguments().constFirst().toBool();
}

QDBusMessage PrivateBus::call(const QString& service, const QString& path,
                              const QString& interface, const QString& method,
                              const QVariantList& arguments) const {
    QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, method);
    message.setArguments(arguments);
    // QDBus::Block waits without running the event loop, for at most five seconds; a failure comes
    // back as an error message rather than being thrown.
    return connection().call(message, QDBus::Block, 5000);
}

QDBusMessage PrivateBus::addMockObject(const QString& service, const QString& mockPath,
                                       const QString& objectPath, const QString& interface,
                                       const QVariantMap& properties,
                                       const QList<MockMethod>& methods) const {
    // Registered before marshalling so that QVariant::fromValue(methods) goes out as a(ssss); the
    // arguments follow AddObject's order: path, interface, properties as a{sv}, methods.
    qDBusRegisterMetaType<MockMethod>();
    qDBusRegisterMetaType<QList<MockMethod>>();
    return call(service, mockPath, QStringLiteral("org.freedesktop.DBus.Mock"),
                QStringLiteral("AddObject"),
                {objectPath, interface, properties, QVariant::fromValue(methods)});
}

QList<QVariantList> PrivateBus::mockCalls(const QString& service, const QString& objectPath,
                                          const QString& method) const {
    // GetMethodCalls answers a(tav): a time and the arguments of each call.
    const QDBusMessage reply = call(service, objectPath, QStringLiteral("org.freedesktop.DBus.Mock"),
                                    QStringLiteral("GetMethodCalls"), {method});
    QList<QVariantList> calls;
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        // A failed query marks the test failed and yields an empty list, so an empty result alone
        // does not show that no calls happened.
        ADD_FAILURE() << "GetMethodCalls: " << reply.errorMessage().toStdString();
        return calls;
    }
    // a(tav) has no registered Qt type, so the array is walked by hand as a QDBusArgument.
    const auto list = reply.arguments().constFirst().value<QDBusArgument>();
    list.beginArray();
    while (!list.atEnd()) {
        quint64 time = 0;
        QVariantList arguments;
        list.beginStructure();
        list >> time >> arguments;
        list.endStructure();
        // Elements of the av arrive wrapped in QDBusVariant; unwrapping them lets callers use
        // toBool and the like directly.
        for (QVariant& argument : arguments) {
            if (argument.metaType() == QMetaType::fromType<QDBusVariant>()) {
                argument = argument.value<QDBusVariant>().variant();
            }
        }
        calls << arguments;
    }
    list.endArray();
    return calls;
}

} // namespace corvane::testing
