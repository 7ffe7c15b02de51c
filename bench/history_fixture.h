// Shared by the benchmarks of the session history: the largest history the store keeps,
// and the measurement of peak resident memory.
#pragma once

#include "sessions/charge_session.h"

#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <vector>

namespace corvane::bench {

constexpr int kSessions = 60;
constexpr int kSamples = 1500;

// Values shaped like real ones: products of measured volts and amperes, temperatures from
// sensors, offsets of about 5 s, all at full double precision.
inline std::vector<ChargeSession> largestHistory() {
    std::mt19937_64 random(20240601);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<ChargeSession> sessions;
    double start = 790000000.0;
    for (int i = 0; i < kSessions; ++i) {
        ChargeSession s;
        s.id = QUuid::createUuid();
        s.start = Timestamp::fromSince2001(start + unit(random));
        double offset = 0.0;
        double percent = 10.0 + 20.0 * unit(random);
        for (int k = 0; k < kSamples; ++k) {
            ChargeSample p;
            p.offset = offset;
            p.inputWatts = 5.0 * (1.0 + unit(random)) * 3.0 * (1.0 + 0.3 * unit(random));
            p.batteryWatts = p.inputWatts * (0.85 + 0.1 * unit(random));
            p.percent = static_cast<std::int64_t>(percent);
            if (k % 7 != 0) {
                p.batteryTemperature = 28.0 + 10.0 * unit(random);
                p.hottestTemperature = *p.batteryTemperature + 8.0 * unit(random);
            }
            p.throttled = unit(random) < 0.05;
            s.samples.push_back(p);
            offset += 5.0 + 0.01 * unit(random);
            percent = std::min(100.0, percent + 0.05);
        }
        s.end = s.start + offset;
        s.startPercent = s.samples.front().percent;
        s.endPercent = s.samples.back().percent;
        s.totals = {40.0 * unit(random), 35.0 * unit(random), 9000.0 * unit(random), offset};
        s.peakInputWatts = 30.0 * unit(random);
        s.peakBatteryWatts = 25.0 * unit(random);
        if (i % 3 != 0) {
            s.peakBatteryTemperature = 38.5 + unit(random);
            s.adapterName = QStringLiteral("USB-C PD 65W");
            s.adapterRatedWatts = 65.0;
        }
        s.isWireless = i % 5 == 0;
        s.throttledSeconds = 300.0 * unit(random);
        sessions.push_back(std::move(s));
        start -= 86400.0;
    }
    return sessions;
}

inline long statusKiB(const char* field) {
    FILE* status = std::fopen("/proc/self/status", "r");
    if (!status) {
        return -1;
    }
    char line[256];
    long value = -1;
    const std::size_t length = std::strlen(field);
    while (std::fgets(line, sizeof line, status)) {
        if (std::strncmp(line, field, length) == 0) {
            value = std::strtol(line + length, nullptr, 10);
            break;
        }
    }
    std::fclose(status);
    return value;
}

// Peak resident memory that `work` adds on top of what the process holds, in bytes. Runs
// once in a child process whose free heap has been handed back and whose high-water mark
// has been reset (clear_refs 5), so earlier runs neither hide nor inflate it.
inline double peakRssRise(const std::function<void()>& work) {
    int fds[2];
    if (pipe(fds) != 0) {
        return -1;
    }
    const pid_t child = fork();
    if (child == 0) {
        malloc_trim(0);
        if (FILE* clear = std::fopen("/proc/self/clear_refs", "w")) {
            std::fputs("5", clear);
            std::fclose(clear);
        }
        const long before = statusKiB("VmRSS:");
        work();
        const long rise = statusKiB("VmHWM:") - before;
        [[maybe_unused]] const auto written = write(fds[1], &rise, sizeof rise);
        _exit(0);
    }
    close(fds[1]);
    long rise = -1;
    [[maybe_unused]] const auto got = read(fds[0], &rise, sizeof rise);
    close(fds[0]);
    waitpid(child, nullptr, 0);
    return static_cast<double>(rise) * 1024.0;
}

} // namespace corvane::bench
