/*
 * Resolves a power-supply entry under a sysfs root to its real device directory, keeps that
 * directory open, and does every later attribute read and write relative to that descriptor.
 * open() compares canonical paths, checks that the opened descriptor still names the same path,
 * and requires the type attribute to read Battery. Each threshold is found under either of two
 * file names, and write() empties the file, writes one line and reads the value back through
 * read().
 */
#include "privileged/charge_limit_battery.h"

#include "privileged/percent.h"

#include <array>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace corvane::privileged {

namespace {

// attributeName takes the first name present as a regular file, so the current name is tried
// before the older one.
constexpr std::array kStartNames{"charge_control_start_threshold", "charge_start_threshold"};
constexpr std::array kEndNames{"charge_control_end_threshold", "charge_stop_threshold"};

// realpath resolves every symbolic link and dot component; nothing is returned when any part of
// the path is missing.
std::optional<std::string> canonical(const std::string& path) {
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved) == nullptr) {
        return std::nullopt;
    }
    return std::string(resolved);
}

// For example "/sys/devices/x/BAT0" gives "BAT0"; a path with no slash is returned whole.
std::string lastComponent(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The path the kernel holds for an open descriptor: what was opened, whatever the name
// pointed at by the time open() ran.
std::optional<std::string> openedPath(int fd) {
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char target[PATH_MAX];
    // readlink does not terminate the text, so the length it returns bounds the string; zero or an
    // error gives nothing.
    const ssize_t n = ::readlink(link, target, sizeof target - 1);
    if (n <= 0) {
        return std::nullopt;
    }
    return std::string(target, static_cast<std::size_t>(n));
}

// Cuts trailing newlines and spaces only, so "Battery\n" becomes "Battery" while leading blanks
// stay.
std::string trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) {
        text.pop_back();
    }
    return text;
}

} // namespace

std::optional<BatteryDirectory> BatteryDirectory::open(const std::string& sysfsRoot,
                                                       const std::string& name,
                                                       std::string& error) {
    if (!isSupplyName(name)) {
        error = "not a battery name";
        return std::nullopt;
    }
    // Both roots are made canonical so that the prefix and equality tests below compare resolved
    // paths with resolved paths.
    const auto classDir = canonical(sysfsRoot + "/class/power_supply");
    const auto devicesDir = canonical(sysfsRoot + "/devices");
    if (!classDir || !devicesDir) {
        error = "no power-supply class under " + sysfsRoot;
        return std::nullopt;
    }
    // The device path must start with the devices directory (rfind from position 0 is a prefix
    // test) and its subsystem link must resolve to exactly the class directory.
    const auto device = canonical(*classDir + "/" + name);
    if (!device) {
        error = "no power supply named " + name;
        return std::nullopt;
    }
    // A class entry is a link to the device's directory; anything that leads elsewhere, or
    // to a device of another name or another class, is not this battery.
    if (device->rfind(*devicesDir + "/", 0) != 0 || lastComponent(*device) != name ||
        canonical(*device + "/subsystem") != classDir) {
        error = name + " is not a device of the power-supply class";
        return std::nullopt;
    }
    // O_DIRECTORY refuses anything but a directory and O_NOFOLLOW a final symbolic link; this
    // descriptor is the base of every openat and fstatat below.
    const int fd = ::open(device->c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot open " + *device + ": " + std::strerror(errno);
        return std::nullopt;
    }
    // Built before the remaining checks so that its destructor closes the descriptor on each early
    // return.
    BatteryDirectory battery(fd, name);
    // The descriptor's path is compared with the canonical one, so a name swapped between realpath
    // and open is refused.
    if (openedPath(fd) != device) {
        error = name + " moved while it was opened";
        return std::nullopt;
    }
    // The optional is compared with the text, so a missing or unreadable type refuses just like a
    // different one.
    if (battery.readText("type") != "Battery") {
        error = name + " is not a battery";
        return std::nullopt;
    }
    return battery;
}

BatteryDirectory::BatteryDirectory(BatteryDirectory&& other) noexcept
    : m_fd(other.m_fd), m_name(std::move(other.m_name)) {
    // The moved-from object gives up the descriptor, so only one destructor closes it; returning
    // from open() relies on this.
    other.m_fd = -1;
}

BatteryDirectory::~BatteryDirectory() {
    if (m_fd >= 0) {
        ::close(m_fd);
    }
}

bool BatteryDirectory::hasRegularFile(const char* attribute) const {
    struct stat st {};
    // AT_SYMLINK_NOFOLLOW makes a symbolic link bearing the attribute's name not count as the
    // attribute.
    return ::fstatat(m_fd, attribute, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode);
}

std::optional<std::string> BatteryDirectory::attributeName(Threshold t) const {
    for (const char* candidate : t == Threshold::start ? kStartNames : kEndNames) {
        if (hasRegularFile(candidate)) {
            return std::string(candidate);
        }
    }
    return std::nullopt;
}

std::optional<std::string> BatteryDirectory::readText(const char* attribute) const {
    // O_NONBLOCK keeps the open from waiting on something that is not a plain file; the fstat
    // below then refuses it.
    const int fd = ::openat(m_fd, attribute, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return std::nullopt;
    }
    struct stat st {};
    std::optional<std::string> text;
    char buffer[128];
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        // One read of at most the buffer's size is taken as the whole value; zero bytes give an
        // empty string, not nothing.
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n >= 0) {
            text = trimmed(std::string(buffer, static_cast<std::size_t>(n)));
        }
    }
    ::close(fd);
    return text;
}

std::optional<int> BatteryDirectory::read(Threshold t) const {
    const auto attribute = attributeName(t);
    const auto text = attribute ? readText(attribute->c_str()) : std::nullopt;
    if (!text) {
        return std::nullopt;
    }
    // Drivers report 0 for a start that is not in use; any value from 0 to 100 is read.
    if (*text == "0") {
        return 0;
    }
    // Any other text goes through parsePercent, the same check the argument parser uses for its
    // 1-to-100 rule.
    return parsePercent(*text);
}

std::optional<int> BatteryDirectory::write(Threshold t, int percent, std::string& error) const {
    const auto attribute = attributeName(t);
    if (!attribute) {
        error = m_name + " offers no " + (t == Threshold::start ? "start" : "end") + " threshold";
        return std::nullopt;
    }
    const int fd =
        ::openat(m_fd, attribute->c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot open " + *attribute + ": " + std::strerror(errno);
        return std::nullopt;
    }
    struct stat st {};
    // fstat on the open descriptor checks the file actually opened, not a name that could have
    // changed since.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        error = *attribute + " is not an attribute file";
        return std::nullopt;
    }
    // Emptied first so that a shorter value cannot leave a tail behind in a plain file;
    // sysfs ignores the length and takes the one write as the new value.
    (void)::ftruncate(fd, 0);
    // For example 80 is written as "80\n".
    const std::string line = std::to_string(percent) + "\n";
    const ssize_t written = ::write(fd, line.data(), line.size());
    // Saved before close(), which can change errno.
    const int writeErrno = errno;
    ::close(fd);
    // A short write and a failed one both count as refusal; only a failed one adds the system's
    // reason.
    if (written != static_cast<ssize_t>(line.size())) {
        error = "the driver refused " + std::to_string(percent) + " for " + *attribute +
                (written < 0 ? std::string(": ") + std::strerror(writeErrno) : std::string());
        return std::nullopt;
    }
    // A write that succeeded but cannot be read back still returns nothing, with `error` set.
    const auto now = read(t);
    if (!now) {
        error = *attribute + " cannot be read back";
    }
    return now;
}

std::optional<std::string> BatteryDirectory::status() const { return readText("status"); }

std::optional<int> BatteryDirectory::capacity() const {
    const auto text = readText("capacity");
    // Unlike read(), there is no special case for "0".
    return text ? parsePercent(*text) : std::nullopt;
}

} // namespace corvane::privileged
