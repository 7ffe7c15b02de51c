/*
 * Keeps a charge limit for each battery in one small text file inside a checked and locked state
 * directory. parseStoredLimits and formatStoredLimits convert between that file's lines and
 * StoredLimit values. StateDirectory::open checks the directory and takes an exclusive flock on
 * it. read and write then reach the file only through openat, unlinkat and renameat on that
 * descriptor, so they act inside the directory that was checked. The lock lasts until the object
 * is destroyed, so a read and then a write from one object see no change in between from another
 * process that also locks the directory through open.
 */
#include "privileged/charge_limit_store.h"

#include "privileged/percent.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace corvane::privileged {

namespace {

// read refuses a file whose stat size is above this and also reads one byte past it, so a file
// that grew after fstat is caught too.
constexpr std::size_t kMaxFileSize = 4096;
// parseStoredLimits fails on a ninth distinct battery.
constexpr std::size_t kMaxBatteries = 8;
// Written as the first line by formatStoredLimits; it starts with '#', so parseStoredLimits skips
// it on the way back.
constexpr const char* kHeader = "# Charge limits kept by corvane-charge-limit; applied at boot and after resume.\n";
// The temporary lives in the same directory as kFileName, so renameat replaces the file in place
// within one directory.
constexpr const char* kTemporaryName = "charge-limit.new";

// Splits on single spaces and drops empty pieces: " BAT0  end=80" gives ["BAT0", "end=80"]. Tabs
// are not separators, so a tab stays inside its word and later fails the name or key checks.
std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < line.size()) {
        const auto next = line.find(' ', i);
        const auto end = next == std::string_view::npos ? line.size() : next;
        if (end > i) {
            out.push_back(line.substr(i, end - i));
        }
        // Steps past the space; when end is line.size(), i goes past the end and the loop stops.
        i = end + 1;
    }
    return out;
}

// Returns the text after "key=" only when the word starts with key, then '=', then at least one
// more character: "end=80" gives "80", while "end=" and "ends=80" give nothing.
std::optional<std::string_view> valueOf(std::string_view word, std::string_view key) {
    if (word.size() <= key.size() + 1 || word.substr(0, key.size()) != key ||
        word[key.size()] != '=') {
        return std::nullopt;
    }
    return word.substr(key.size() + 1);
}

// Needs exactly four words in a fixed order: name, end=, start=, until-full=. A start of "-"
// leaves start empty. Any other start must parse as a percent strictly below end, so "end=80
// start=80" is refused.
std::optional<StoredLimit> parseLine(std::string_view line) {
    const auto w = words(line);
    if (w.size() != 4 || !isSupplyName(w[0])) {
        return std::nullopt;
    }
    StoredLimit limit;
    limit.battery = std::string(w[0]);
    const auto end = valueOf(w[1], "end");
    const auto start = valueOf(w[2], "start");
    const auto untilFull = valueOf(w[3], "until-full");
    // until-full must be exactly "0" or "1"; "true" or "01" make the line malformed.
    if (!end || !start || !untilFull || (*untilFull != "0" && *untilFull != "1")) {
        return std::nullopt;
    }
    const auto endValue = parsePercent(*end);
    if (!endValue) {
        return std::nullopt;
    }
    limit.end = *endValue;
    if (*start != "-") {
        limit.start = parsePercent(*start);
        if (!limit.start || *limit.start >= limit.end) {
            return std::nullopt;
        }
    }
    limit.untilFull = *untilFull == "1";
    return limit;
}

// Only write bits are checked, so modes 0755 and 0644 owned by the effective user pass, while 0775
// or any other owner fails.
bool ownedAndPrivate(const struct stat& st) {
    return st.st_uid == ::geteuid() && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

} // namespace

// Counts every line from 1, blank and comment lines included, so the number in the error matches
// the file. A trailing newline adds no extra line, because the loop stops once text is empty.
// Empty text gives an empty list. The first malformed line, repeated battery or ninth battery
// fails the whole parse.
std::optional<std::vector<StoredLimit>> parseStoredLimits(std::string_view text,
                                                          std::string& error) {
    std::vector<StoredLimit> limits;
    std::size_t lineNumber = 0;
    while (!text.empty()) {
        ++lineNumber;
        const auto newline = text.find('\n');
        const auto line = text.substr(0, newline);
        // With no newline left, this line is the last one and the rest becomes empty.
        text = newline == std::string_view::npos ? std::string_view() : text.substr(newline + 1);
        if (line.empty() || line.front() == '#') {
            continue;
        }
        auto limit = parseLine(line);
        if (!limit) {
            error = "line " + std::to_string(lineNumber) + " of the kept limits is malformed";
            return std::nullopt;
        }
        // A linear search is enough, since at most eight entries are held.
        for (const auto& seen : limits) {
            if (seen.battery == limit->battery) {
                error = limit->battery + " is kept twice";
                return std::nullopt;
            }
        }
        // Checked after the duplicate test, so a repeated name on a ninth line reports the
        // duplicate.
        if (limits.size() == kMaxBatteries) {
            error = "more batteries kept than any computer has";
            return std::nullopt;
        }
        limits.push_back(std::move(*limit));
    }
    return limits;
}

// Writes the limits in the given order, one line each, in the form parseLine reads: {BAT0, 80, 75,
// false} becomes "BAT0 end=80 start=75 until-full=0".
std::string formatStoredLimits(const std::vector<StoredLimit>& limits) {
    std::string text = kHeader;
    for (const auto& l : limits) {
        text += l.battery + " end=" + std::to_string(l.end) +
                " start=" + (l.start ? std::to_string(*l.start) : std::string("-")) +
                " until-full=" + (l.untilFull ? "1" : "0") + "\n";
    }
    return text;
}

// Steps run in order: the path must be absolute, mkdir tolerates EEXIST, and then open with
// O_DIRECTORY and O_NOFOLLOW refuses a symbolic link or non-directory at the last component. fstat
// checks the descriptor actually opened, not the path. Only then is the lock taken.
std::optional<StateDirectory> StateDirectory::open(const std::string& path, std::string& error) {
    if (path.empty() || path.front() != '/') {
        error = "the state directory must be an absolute path";
        return std::nullopt;
    }
    // EEXIST is accepted whatever the existing entry is; the O_DIRECTORY open below refuses one
    // that is not a directory.
    if (::mkdir(path.c_str(), 0755) != 0 && errno != EEXIST) {
        error = "cannot create " + path + ": " + std::strerror(errno);
        return std::nullopt;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot open " + path + ": " + std::strerror(errno);
        return std::nullopt;
    }
    // Wrapped before the checks below so that every early return closes the descriptor through the
    // destructor.
    StateDirectory dir(fd);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !ownedAndPrivate(st)) {
        error = path + " is not owned by this user alone";
        return std::nullopt;
    }
    // LOCK_EX blocks until another holder of the lock closes its descriptor.
    if (::flock(fd, LOCK_EX) != 0) {
        error = "cannot lock " + path + ": " + std::strerror(errno);
        return std::nullopt;
    }
    return dir;
}

// Setting the source to -1 keeps the moved-from object's destructor from closing the descriptor
// (and dropping the lock) when open returns through std::optional.
StateDirectory::StateDirectory(StateDirectory&& other) noexcept : m_fd(other.m_fd) {
    other.m_fd = -1;
}

StateDirectory::~StateDirectory() {
    if (m_fd >= 0) {
        ::close(m_fd); // also releases the lock
    }
}

// O_NOFOLLOW refuses a link under the file's name. O_NONBLOCK keeps the open from waiting on a
// FIFO, which the S_ISREG test then refuses. A missing file reads as an empty list, as on first
// use.
std::optional<std::vector<StoredLimit>> StateDirectory::read(std::string& error) const {
    const int fd = ::openat(m_fd, kFileName, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) {
            return std::vector<StoredLimit>{};
        }
        error = std::string("cannot open the kept limits: ") + std::strerror(errno);
        return std::nullopt;
    }
    struct stat st {};
    std::string text;
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ownedAndPrivate(st) &&
              static_cast<std::size_t>(st.st_size) <= kMaxFileSize;
    if (ok) {
        // The buffer is one byte larger than the limit, so reading kMaxFileSize + 1 bytes marks
        // the file as too large.
        text.resize(kMaxFileSize + 1);
        const ssize_t n = ::read(fd, text.data(), text.size());
        ok = n >= 0 && static_cast<std::size_t>(n) <= kMaxFileSize;
        // On failure the text is emptied and only the error is used.
        text.resize(ok ? static_cast<std::size_t>(n) : 0);
    }
    ::close(fd);
    if (!ok) {
        error = "the kept limits are not a small file owned by this user alone";
        return std::nullopt;
    }
    return parseStoredLimits(text, error);
}

// Removes any leftover temporary. O_EXCL then fails on any entry already under that name,
// including a link, rather than following it. fchmod sets 0644 whatever the umask. The text goes
// out in one write call, is flushed, and is renamed over kFileName. On any failure the temporary
// is removed and the old file stays as it was.
bool StateDirectory::write(const std::vector<StoredLimit>& limits, std::string& error) const {
    const std::string text = formatStoredLimits(limits);
    // A file left by a write that was cut short is ours to replace.
    ::unlinkat(m_fd, kTemporaryName, 0);
    const int fd = ::openat(m_fd, kTemporaryName,
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = std::string("cannot write the kept limits: ") + std::strerror(errno);
        return false;
    }
    const bool written = ::fchmod(fd, 0644) == 0 &&
                         ::write(fd, text.data(), text.size()) ==
                             static_cast<ssize_t>(text.size()) &&
                         ::fsync(fd) == 0;
    // Saved before close, which may change errno; reported when the write chain failed.
    const int writeErrno = errno;
    ::close(fd);
    // The rename is attempted only when written is true, thanks to short-circuit evaluation.
    if (!written || ::renameat(m_fd, kTemporaryName, m_fd, kFileName) != 0) {
        error = std::string("cannot write the kept limits: ") +
                std::strerror(written ? errno : writeErrno);
        ::unlinkat(m_fd, kTemporaryName, 0);
        return false;
    }
    ::fsync(m_fd); // the rename itself reaches the disk
    return true;
}

} // namespace corvane::privileged
