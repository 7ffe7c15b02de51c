/*
 * Runs a throwaway dbus-daemon on a socket inside a temporary directory, reads the address it
 * prints, and opens a QDBusConnection to it under a name distinct for each instance. startMock
 * launches python-dbusmock templates against that address, logging to mock.log in the same
 * directory. It then polls until the requested name is registered, and calls() reads that log
 * back. The destructor drops the connection before it terminates the mocks and the daemon. If the
 * daemon fails to start, ok() is false and no connection exists, so connection() and startMock are
 * only usable once ok() holds.
 */
#pragma once

// A private session bus for one test, with python-dbusmock services on it.

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QCoreApplication>
#include <memory>
#include <vector>

namespace corvane::testing {

class PrivateBus {
public:
    PrivateBus() {
        m_daemon.setProgram(QStringLiteral("dbus-daemon"));
        m_daemon.setArguments({QStringLiteral("--config-file=/usr/share/dbus-1/session.conf"),
                               QStringLiteral("--nofork"), QStringLiteral("--nopidfile"),
                               QStringLiteral("--print-address=1"),
                               QStringLiteral("--address=unix:path=") + m_dir.filePath("bus")});
        m_daemon.start();
        // On a start or output timeout the constructor returns with m_connection null, which ok()
        // then reports.
        if (!m_daemon.waitForStarted(5000) || !m_daemon.waitForReadyRead(5000)) return;
        // With --print-address=1 the daemon writes its address as a line on stdout, and that line
        // is read here.
        m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
        // Qt keys named connections by name, so the object's address keeps buses that are alive at
        // the same time apart.
        m_name = QStringLiteral("corvane-test-bus-%1").arg(reinterpret_cast<quintptr>(this));
        m_connection = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(m_address, m_name));
    }
    ~PrivateBus() {
        // The held copy is released before disconnectFromBus, and the mocks and daemon are stopped
        // only after the connection is gone.
        m_connection.reset();
        if (!m_name.isEmpty()) QDBusConnection::disconnectFromBus(m_name);
        for (auto& mock : m_mocks) {
            mock->terminate();
            mock->waitForFinished(3000);
        }
        m_daemon.terminate();
        m_daemon.waitForFinished(3000);
    }

    bool ok() const { return m_connection && m_connection->isConnected(); }
    QDBusConnection connection() const { return *m_connection; }
    QString logPath() const { return m_dir.filePath(QStringLiteral("mock.log")); }

    // Starts the python-dbusmock template `templateFile` (in this folder) and waits until
    // its name is on the bus.
    bool startMock(const QString& templateFile, const QString& busName) {
        auto mock = std::make_unique<QProcess>();
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_address);
        mock->setProcessEnvironment(env);
        mock->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        mock->start(QStringLiteral("/usr/bin/python3"),
                    {QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--template"),
                     QStringLiteral(CORVANE_SOURCE_DIR "/tests/screens/") + templateFile,
                     QStringLiteral("-l"), logPath()});
        m_mocks.push_back(std::move(mock));
        // Polls every 50 ms for up to 10 s. The process is already in m_mocks, so the destructor
        // still stops it after a timeout.
        QDeadlineTimer deadline(10000);
        while (!deadline.hasExpired()) {
            if (m_connection->interface()->isServiceRegistered(busName)) return true;
            QThread::msleep(50);
        }
        return false;
    }

    // The mock's log of method calls, one line per call ("<time> Inhibit …").
    QStringList calls() const {
        QFile log(logPath());
        if (!log.open(QIODevice::ReadOnly)) return {};
        QStringList lines;
        for (const auto& line : log.readAll().split('\n')) {
            // section(' ', 1) drops the first space-separated field, the time, and keeps the rest
            // of the line. Empty results, such as the piece after the final newline, are skipped.
            const QString text = QString::fromUtf8(line).section(QLatin1Char(' '), 1);
            if (!text.isEmpty()) lines.append(text);
        }
        return lines;
    }

    static bool toolsPresent() {
        // Lets tests skip rather than fail where the daemon, its session config or python3 is
        // absent.
        return !QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty() &&
               QFile::exists(QStringLiteral("/usr/share/dbus-1/session.conf")) &&
               QFile::exists(QStringLiteral("/usr/bin/python3"));
    }

private:
    // Declared first, so it is destroyed last, after the daemon and mocks that use its socket and
    // log.
    QTemporaryDir m_dir;
    QProcess m_daemon;
    QString m_address;
    QString m_name;
    std::unique_ptr<QDBusConnection> m_connection;
    std::vector<std::unique_ptr<QProcess>> m_mocks;
};

} // namespace corvane::testing
