/*
 * Carries out one parsed Command against a battery's sysfs thresholds and the kept-limits file.
 * run() dispatches to set, fullOnce or applyStored; each opens the battery through batteryFor,
 * reads the kept limits with openKept, writes thresholds through applyThresholds, and only then
 * updates the kept list by battery name and writes it back. Refusals are reported before anything
 * is written, and failures come from the driver or the state directory. A limit marked untilFull
 * is turned back into its kept end by applyStored once the battery reads full.
 */
#include "privileged/charge_limit_helper.h"

#include "privileged/charge_limit_battery.h"
#include "privileged/charge_limit_store.h"

#include <algorithm>

namespace corvane::privileged {

namespace {

// For example ("BAT0", 80, 60) gives "BAT0: charging stops at 80 %, resumes below 60 %".
std::string describe(const std::string& battery, int end, std::optional<int> start) {
    std::string text = battery + ": charging stops at " + std::to_string(end) + " %";
    if (start) {
        text += ", resumes below " + std::to_string(*start) + " %";
    }
    return text;
}

// Writes both thresholds in the order the driver accepts: thinkpad_acpi, for one, refuses a
// start above the current end and an end below the current start. When the second write
// fails, the first is put back so that the battery is left as it was.
bool applyThresholds(const BatteryDirectory& battery, int end, std::optional<int> start,
                     std::string& error) {
    // With no start, only the end is written and the driver's start stays as it is.
    if (!start) {
        return battery.write(Threshold::end, end, error).has_value();
    }
    const auto oldEnd = battery.read(Threshold::end);
    const auto oldStart = battery.read(Threshold::start);
    // Old end 80 and new end 100 with start 90: 90 is not below 80, so the end goes first and
    // start 90 is then below it. Old end 80 and new end 60 with start 40: the start goes first. An
    // unreadable old end also puts the start first.
    const bool endFirst = oldEnd && *start >= *oldEnd;
    const Threshold first = endFirst ? Threshold::end : Threshold::start;
    const Threshold second = endFirst ? Threshold::start : Threshold::end;
    const auto valueFor = [&](Threshold t) { return t == Threshold::end ? end : *start; };
    if (!battery.write(first, valueFor(first), error)) {
        return false;
    }
    if (!battery.write(second, valueFor(second), error)) {
        // The first threshold is put back only when its old value was read and is above 0, so a
        // start of 0 is left as written; the rollback's error is dropped so `error` keeps the
        // second write's reason.
        const auto old = first == Threshold::end ? oldEnd : oldStart;
        std::string ignored;
        if (old && *old > 0) {
            battery.write(first, *old, ignored);
        }
        return false;
    }
    return true;
}

// Opens the battery and checks that it offers what is to be written; says why not otherwise.
std::optional<BatteryDirectory> batteryFor(const Roots& roots, const std::string& name,
                                           bool needsStart, std::string& error) {
    auto battery = BatteryDirectory::open(roots.sysfs, name, error);
    if (!battery) {
        return std::nullopt;
    }
    // Every mode writes the end, so a battery without one is refused even when only a start is
    // asked for.
    if (!battery->offers(Threshold::end)) {
        error = name + " offers no charge limit";
        return std::nullopt;
    }
    if (needsStart && !battery->offers(Threshold::start)) {
        error = name + " offers no threshold to resume charging at";
        return std::nullopt;
    }
    return battery;
}

// The kept limits, read under the directory's lock before anything is written: a kept file
// that cannot be read stops the request, since writing it back would lose what it holds.
struct Kept {
    StateDirectory directory;
    std::vector<StoredLimit> limits;
};

std::optional<Kept> openKept(const Roots& roots, Journal& journal) {
    std::string error;
    auto directory = StateDirectory::open(roots.state, error);
    // When the directory cannot be opened, `error` holds that reason and the read is skipped;
    // either failure reaches journal.failed.
    auto limits = directory ? directory->read(error) : std::nullopt;
    if (!limits) {
        journal.failed(error);
        return std::nullopt;
    }
    return Kept{std::move(*directory), std::move(*limits)};
}

void keep(std::vector<StoredLimit>& limits, StoredLimit limit) {
    // The list holds at most one entry per battery: a new one replaces the old in place.
    const auto same = std::find_if(limits.begin(), limits.end(),
                                   [&](const auto& l) { return l.battery == limit.battery; });
    if (same != limits.end()) {
        *same = std::move(limit);
    } else {
        limits.push_back(std::move(limit));
    }
}

Outcome set(const Command& c, const Roots& roots, Journal& journal) {
    std::string error;
    const auto battery = batteryFor(roots, c.battery, c.start.has_value(), error);
    if (!battery) {
        journal.refused(error);
        return Outcome::refused;
    }
    // With no new start, a driver start at or above the new end would clash, e.g. a current start
    // of 75 with a new end of 70; this is refused before the kept file is opened.
    if (!c.start && battery->offers(Threshold::start)) {
        const auto current = battery->read(Threshold::start);
        if (current && *current >= c.end) {
            journal.refused(c.battery + " resumes charging below " + std::to_string(*current) +
                            " %, which is not below the new end: give a start as well");
            return Outcome::refused;
        }
    }
    // The kept file is read before any threshold is written, so an unreadable one stops the
    // request with the driver untouched.
    auto kept = openKept(roots, journal);
    if (!kept) {
        return Outcome::failed;
    }
    if (!applyThresholds(*battery, c.end, c.start, error)) {
        journal.failed(c.battery + ": " + error);
        return Outcome::failed;
    }
    // untilFull false: a new limit also ends any pending full charge.
    keep(kept->limits, StoredLimit{c.battery, c.end, c.start, false});
    if (!kept->directory.write(kept->limits, error)) {
        // The thresholds are already written here, so the battery holds the new limit while the
        // kept file holds the old one.
        journal.failed(describe(c.battery, c.end, c.start) + ", but it is not kept: " + error);
        return Outcome::failed;
    }
    journal.done(describe(c.battery, c.end, c.start) + " (kept)");
    return Outcome::done;
}

// The limit to come back to after the full charge: the kept one, else the one the driver
// holds now (set by the firmware or another tool).
std::optional<StoredLimit> limitToLift(const BatteryDirectory& battery,
                                       const std::vector<StoredLimit>& limits) {
    for (const auto& l : limits) {
        if (l.battery == battery.name()) {
            return l;
        }
    }
    // With no kept entry, a driver end of 0 or none means there is nothing to come back to; a
    // start is taken only when it lies between 1 and end minus 1.
    const auto end = battery.read(Threshold::end);
    if (!end || *end <= 0) {
        return std::nullopt;
    }
    const auto start = battery.read(Threshold::start);
    return StoredLimit{battery.name(), *end,
                       start && *start > 0 && *start < *end ? start : std::nullopt, false};
}

std::optional<int> liftedStart(const BatteryDirectory& battery) {
    // Without a start threshold only the end is raised.
    return battery.offers(Threshold::start) ? std::optional(kLiftedStart) : std::nullopt;
}

Outcome fullOnce(const Command& c, const Roots& roots, Journal& journal) {
    std::string error;
    const auto battery = batteryFor(roots, c.battery, false, error);
    if (!battery) {
        journal.refused(error);
        return Outcome::refused;
    }
    auto kept = openKept(roots, journal);
    if (!kept) {
        return Outcome::failed;
    }
    auto limit = limitToLift(*battery, kept->limits);
    // An end of 100 already charges fully.
    if (!limit || limit->end >= 100) {
        journal.refused(c.battery + " has no limit to lift");
        return Outcome::refused;
    }
    // With a start threshold, end 100 and start 99 are written; against an old end of 80, 99 is
    // not below it, so the end goes first.
    if (!applyThresholds(*battery, 100, liftedStart(*battery), error)) {
        journal.failed(c.battery + ": " + error);
        return Outcome::failed;
    }
    // The end and start to return to stay as they are; only the flag marks the lift.
    limit->untilFull = true;
    keep(kept->limits, *limit);
    if (!kept->directory.write(kept->limits, error)) {
        journal.failed(c.battery + ": the limit is lifted, but the return to it is not kept: " +
                       error);
        return Outcome::failed;
    }
    journal.done(c.battery + ": charging to 100 % once, then back to " +
                 std::to_string(limit->end) + " %");
    return Outcome::done;
}

bool isFull(const BatteryDirectory& battery) {
    const auto capacity = battery.capacity();
    // Either the status text reads Full or the capacity reads 100.
    return battery.status() == "Full" || (capacity && *capacity >= 100);
}

// Writes one kept limit again; a limit lifted for a full charge stays lifted until the
// battery is full and is then ended.
bool applyKept(StoredLimit& limit, const Roots& roots, Journal& journal, bool& changed) {
    std::string error;
    const auto battery = batteryFor(roots, limit.battery, limit.start.has_value(), error);
    if (!battery) {
        journal.refused(error);
        return false;
    }
    // Once full, the flag is cleared and the kept end is written in this same pass; `changed`
    // makes the caller write the file back.
    if (limit.untilFull && isFull(*battery)) {
        limit.untilFull = false;
        changed = true;
    }
    const bool lifted = limit.untilFull;
    const int end = lifted ? 100 : limit.end;
    const auto start = lifted ? liftedStart(*battery) : limit.start;
    if (!applyThresholds(*battery, end, start, error)) {
        journal.failed(limit.battery + ": " + error);
        return false;
    }
    journal.done(describe(limit.battery, end, start) +
                 (lifted ? " until the battery is full" : " (restored)"));
    return true;
}

Outcome applyStored(const Roots& roots, Journal& journal) {
    auto kept = openKept(roots, journal);
    if (!kept) {
        return Outcome::failed;
    }
    if (kept->limits.empty()) {
        journal.done("no charge limit is kept");
        return Outcome::done;
    }
    bool allApplied = true;
    bool changed = false;
    for (auto& limit : kept->limits) {
        // applyKept is called before the &&, so every limit is tried even after one has failed.
        allApplied = applyKept(limit, roots, journal, changed) && allApplied;
    }
    std::string error;
    // The kept file is written back only when some untilFull flag was cleared.
    if (changed && !kept->directory.write(kept->limits, error)) {
        journal.failed(error);
        return Outcome::failed;
    }
    return allApplied ? Outcome::done : Outcome::failed;
}

} // namespace

Outcome run(const Command& command, const Roots& roots, Journal& journal) {
    switch (command.mode) {
    case Command::Mode::set:
        return set(command, roots, journal);
    case Command::Mode::fullOnce:
        return fullOnce(command, roots, journal);
    case Command::Mode::applyStored:
        return applyStored(roots, journal);
    }
    // Reached only with a mode value outside the three listed.
    return Outcome::refused;
}

} // namespace corvane::privileged
