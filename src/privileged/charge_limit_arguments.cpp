/*
 * Turns the helper's argument words into a Command, or into a refusal whose text says which rule
 * the line broke. parseArguments dispatches on the first word, and each mode checks its own word
 * count and battery name; set also checks its percentages through parsePercent.
 */
#include "privileged/charge_limit_arguments.h"

#include "privileged/percent.h"

namespace corvane::privileged {

namespace {

// A result with no command; `why` becomes the text the caller reports.
ParsedCommand refuse(std::string why) { return {std::nullopt, std::move(why)}; }

// `args` still holds "set" at index 0, so a size of 3 or 4 is "set BATTERY END" with an optional
// START.
ParsedCommand parseSet(std::span<const std::string_view> args) {
    if (args.size() != 3 && args.size() != 4) {
        return refuse("set takes a battery, an end and an optional start percentage");
    }
    if (!isSupplyName(args[1])) {
        return refuse("not a battery name");
    }
    Command c;
    c.mode = Command::Mode::set;
    c.battery = std::string(args[1]);
    const auto end = parsePercent(args[2]);
    if (!end) {
        return refuse("the end must be a whole number from 1 to 100");
    }
    c.end = *end;
    if (args.size() == 4) {
        c.start = parsePercent(args[3]);
        if (!c.start) {
            return refuse("the start must be a whole number from 1 to 100");
        }
        // An equal start is refused as well, e.g. "set BAT0 80 80".
        if (*c.start >= c.end) {
            return refuse("the start must be below the end");
        }
    }
    return {c, {}};
}

} // namespace

ParsedCommand parseArguments(std::span<const std::string_view> args) {
    if (args.empty()) {
        return refuse(usage());
    }
    const std::string_view mode = args[0];
    if (mode == "set") {
        return parseSet(args);
    }
    if (mode == "full-once") {
        if (args.size() != 2 || !isSupplyName(args[1])) {
            return refuse("full-once takes one battery name");
        }
        Command c;
        c.mode = Command::Mode::fullOnce;
        c.battery = std::string(args[1]);
        return {c, {}};
    }
    if (mode == "apply-stored") {
        if (args.size() != 1) {
            return refuse("apply-stored takes no arguments");
        }
        // A default Command is already in applyStored mode, so no field needs setting.
        return {Command{}, {}};
    }
    // An unknown first word gets the usage text, the same as an empty line.
    return refuse(usage());
}

std::string usage() {
    return "usage: corvane-charge-limit set BATTERY END [START] | full-once BATTERY | "
           "apply-stored";
}

} // namespace corvane::privileged
