#pragma once

#include <optional>
#include <string>

namespace corvane::privileged {

// The two thresholds the helper may write; nothing else under sysfs is ever opened for writing.
enum class Threshold { start, end };

// One battery of the kernel's power-supply class, opened as a directory so that every later
// read and write is relative to it and cannot be redirected by a symbolic link.
class BatteryDirectory {
public:
    // Opens SYSFS/class/power_supply/NAME after checking that the name is a plain supply name,
    // that the entry resolves to a device directory under SYSFS/devices whose own name is NAME
    // and whose subsystem is the power-supply class, and that its type is Battery. On refusal,
    // `error` says why and nothing is open.
    static std::optional<BatteryDirectory> open(const std::string& sysfsRoot,
                                                const std::string& name, std::string& error);

    BatteryDirectory(BatteryDirectory&& other) noexcept;
    BatteryDirectory& operator=(BatteryDirectory&&) = delete;
    BatteryDirectory(const BatteryDirectory&) = delete;
    ~BatteryDirectory();

    const std::string& name() const { return m_name; }
    // The attribute's file name, or nothing when the driver offers neither its current name
    // nor the older one.
    std::optional<std::string> attributeName(Threshold t) const;
    bool offers(Threshold t) const { return attributeName(t).has_value(); }
    std::optional<int> read(Threshold t) const;
    // Writes the value as a line and reads it back (drivers round to what the hardware
    // supports). Returns the value read back, or nothing with `error` set.
    std::optional<int> write(Threshold t, int percent, std::string& error) const;

    std::optional<std::string> status() const;
    std::optional<int> capacity() const;

private:
    BatteryDirectory(int fd, std::string name) : m_fd(fd), m_name(std::move(name)) {}
    std::optional<std::string> readText(const char* attribute) const;
    bool hasRegularFile(const char* attribute) const;

    int m_fd = -1;
    std::string m_name;
};

} // namespace corvane::privileged
