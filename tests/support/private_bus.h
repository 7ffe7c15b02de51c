#pragma once

// A private D-Bus daemon and python-dbusmock services on it, started and stopped by the test
// itself: nothing touches the machine's system or session bus. Every process started here is
// ended by its own handle (terminate, bounded wait, then kill), and every wait is bounded.

#include "wait_until.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QList>
#include <QMetaType>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantList>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

// One method of a dbusmock object: its name, argument and result signatures, and the Python
// run when it is called (see dbusmock's AddMethod).
struct MockMethod {
    QString name, inSignature, outSignature, code;
};
Q_DECLARE_METATYPE(MockMethod)

namespace corvane::testing {

// A child process ended when the handle goes away.
class ChildProcess {
public:
    ChildProcess() = default;
    explicit ChildProcess(std::unique_ptr<QProcess> process) : m_process(std::move(process)) {}
    ChildProcess(ChildProcess&&) = default;
    ChildProcess& operator=(ChildProcess&& other) noexcept;
    ~ChildProcess() { stop(); }

    QProcess* get() const { return m_process.get(); }
    bool isRunning() const { return m_process && m_process->state() != QProcess::NotRunning; }
    // SIGTERM, up to two seconds' grace, then SIGKILL.
    void stop();

private:
    std::unique_ptr<QProcess> m_process;
};

// Why these tests cannot run here (dbus-daemon or python3-dbusmock missing), or absent.
std::optional<QString> missingTools();

class PrivateBus {
public:
    PrivateBus();
    ~PrivateBus();
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    // Starts the daemon; false (with the reason in error) when it does not come up.
    bool start(QString* error);
    QString address() const { return m_address; }

    // A connection of this test to the bus (closed when the bus object goes away).
    QDBusConnection connection() const;

    // Starts `python3 -m dbusmock <arguments>` with this bus as its system bus and waits until
    // busName has an owner. Returns the process handle, or an empty handle with the reason.
    ChildProcess startMock(const QStringList& arguments, const QString& busName, QString* error);

    // Whether a name has an owner on this bus.
    bool hasOwner(const QString& busName) const;

    // A blocking call (five seconds at most) for driving mocks; the reply or the error.
    QDBusMessage call(const QString& service, const QString& path, const QString& interface,
                      const QString& method, const QVariantList& arguments = {}) const;

    // Adds an object with the given properties and methods to a dbusmock service through its
    // main object's AddObject; the reply or the error.
    QDBusMessage addMockObject(const QString& service, const QString& mockPath,
                               const QString& objectPath, const QString& interface,
                               const QVariantMap& properties,
                               const QList<MockMethod>& methods = {}) const;

    // The arguments of every call of a dbusmock object's method so far, oldest first.
    QList<QVariantList> mockCalls(const QString& service, const QString& objectPath,
                                  const QString& method) const;

private:
    QTemporaryDir m_dir;
    ChildProcess m_daemon;
    QString m_address;
    QString m_connectionName;
};

// A test over a private bus of its own, skipped where the tools for one are missing. A fixture
// that sets up more calls this SetUp first and returns if the test was skipped or failed.
class PrivateBusTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (auto why = missingTools()) GTEST_SKIP() << why->toStdString();
        QString error;
        ASSERT_TRUE(bus.start(&error)) << error.toStdString();
    }

    PrivateBus bus;
};

} // namespace corvane::testing
