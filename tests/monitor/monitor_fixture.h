#pragma once

#include "fakes.h"
#include "param_names.h"
#include "wait_until.h"
#include "monitor/power_monitor.h"
#include "sessions/session_file.h"
#include "sessions/session_json.h"
#include "sessions/session_store.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace corvane::testing {

// Counts the emissions of one signal.
struct SignalCount {
    int count = 0;
    template <typename Sender, typename Signal> SignalCount(Sender* sender, Signal signal) {
        QObject::connect(sender, signal, [this] { ++count; });
    }
};

// A monitor over fake readers and a fake clock, with its data and settings in a
// temporary directory.
class MonitorFixture : public ::testing::Test {
protected:
    QTemporaryDir dir;
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    FakePlatform fakes;
    std::unique_ptr<PowerMonitor> monitor;

    MonitorOptions options() const { return monitorOptionsIn(dir); }
    QString sessionFile() const { return dir.filePath(QStringLiteral("charge-sessions.json")); }

    PowerMonitor& make() {
        monitor.reset();
        monitor = std::make_unique<PowerMonitor>(fakes.make(), clock, options());
        return *monitor;
    }
    // A monitor whose stored sessions have been loaded.
    PowerMonitor& makeLoaded() {
        make();
        EXPECT_TRUE(waitUntil([this] { return monitor->isLoaded(); }));
        return *monitor;
    }

    // One tick `seconds` after the previous one.
    void tick(double seconds = 1.0) {
        clock->advance(seconds);
        monitor->refresh();
    }
    // A tick on external power with `watts` in, at `percent`.
    void chargingTick(double seconds = 1.0, double watts = 10.0, std::int64_t percent = 50) {
        fakes.battery->setState(true, percent, true, 2000);
        fakes.sensors->setInput(watts);
        tick(seconds);
    }
    void batteryTick(double seconds = 1.0, std::optional<std::int64_t> percent = 50) {
        fakes.battery->setState(false, percent, false, -500);
        fakes.sensors->setInput(0.0);
        tick(seconds);
    }

    void writeStoredSessions(const std::vector<ChargeSession>& sessions) {
        const auto bytes = encodeSessions(sessions);
        ASSERT_TRUE(bytes.has_value());
        // Put in place whole, as another Corvane saves it: the store may be reading the file
        // on its own thread at this very moment, and a half-written file would be a damaged one.
        ASSERT_EQ(writeFileAtomically(sessionFile(), *bytes), std::nullopt);
    }
    // The sessions on disk once every queued store operation has run; none when the file
    // is missing or unreadable.
    std::optional<std::vector<ChargeSession>> storedSessions() {
        EXPECT_TRUE(monitor->store().waitForDrained(5000));
        QFile file(sessionFile());
        if (!file.open(QIODevice::ReadOnly)) {
            return std::nullopt;
        }
        return decodeSessions(file.readAll());
    }
};

} // namespace corvane::testing
