#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvane::privileged {

// A limit chosen for one battery, kept so that it can be written again at boot and after
// resume. `untilFull` is set while the limit is lifted for one full charge.
struct StoredLimit {
    std::string battery;
    int end = 100;
    std::optional<int> start;
    bool untilFull = false;

    friend bool operator==(const StoredLimit&, const StoredLimit&) = default;
};

// The kept file, one battery a line: "BAT0 end=80 start=75 until-full=0". Parsing is as strict
// as the command line: a line that does not read exactly so makes the whole file unreadable.
std::optional<std::vector<StoredLimit>> parseStoredLimits(std::string_view text,
                                                          std::string& error);
std::string formatStoredLimits(const std::vector<StoredLimit>& limits);

// The directory that holds the kept file, owned by the user the helper runs as (root when
// installed) and writable by nobody else. It is locked for as long as this object lives, so
// that a change made from the window and the boot unit running at the same moment cannot
// lose one another's line.
class StateDirectory {
public:
    static constexpr const char* kFileName = "charge-limit";

    // Creates the directory (mode 0755) when it is missing; refuses one that is a symbolic
    // link, is owned by another user, or can be written by group or others.
    static std::optional<StateDirectory> open(const std::string& path, std::string& error);

    StateDirectory(StateDirectory&& other) noexcept;
    StateDirectory& operator=(StateDirectory&&) = delete;
    StateDirectory(const StateDirectory&) = delete;
    ~StateDirectory();

    // The kept limits; an absent file is an empty list. A file that is not ours (a link,
    // another owner, writable by others, too large, malformed) is refused.
    std::optional<std::vector<StoredLimit>> read(std::string& error) const;
    // Replaces the file as a whole: written beside it, flushed, then renamed over it, so that
    // a crash or power loss leaves either the old file or the new one.
    bool write(const std::vector<StoredLimit>& limits, std::string& error) const;

private:
    explicit StateDirectory(int fd) : m_fd(fd) {}
    int m_fd = -1;
};

} // namespace corvane::privileged
