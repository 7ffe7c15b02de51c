#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace corvane::privileged {

// What the helper is asked to do. Its whole command line:
//   set BATTERY END [START]   stop charging at END %, resume below START %, and keep it
//   full-once BATTERY         lift the kept limit until the battery is next full
//   apply-stored              write the kept limits again (at boot and after resume)
struct Command {
    enum class Mode { set, fullOnce, applyStored };
    Mode mode = Mode::applyStored;
    std::string battery;
    int end = 100;
    std::optional<int> start;
};

struct ParsedCommand {
    std::optional<Command> command;
    std::string error; // why the line was refused, when command is empty
};

// Reads the arguments after the program's name. Nothing but the forms above is accepted:
// no options, no extra words, percentages in plain form from 1 to 100 with START below END.
ParsedCommand parseArguments(std::span<const std::string_view> args);

std::string usage();

} // namespace corvane::privileged
