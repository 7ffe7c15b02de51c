#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <string_view>

// Bounded reading and parsing of sysfs attributes. Everything a device prints is treated as
// untrusted: a file that cannot be opened or read, is not a regular file, is larger than an
// attribute can be, or holds something other than the expected value reads as absent.
namespace corvane::sysfs {

// The largest attribute this program reads. sysfs prints at most one page per attribute.
inline constexpr std::size_t kMaxAttributeBytes = 4096;
// Directory listings keep this many entries, the first in natural order.
inline constexpr int kMaxDirectoryEntries = 1024;
// How many names a listing reads at most before it sorts them and keeps the first
// kMaxDirectoryEntries.
inline constexpr int kMaxDirectoryEntriesRead = 64 * 1024;
// Texts (names, labels, types) longer than this are treated as garbage.
inline constexpr qsizetype kMaxTextLength = 255;

// An attribute file kept open between scans. sysfs regenerates an attribute's value on each
// read from offset 0, so every read is one pread at offset 0 on the same descriptor: no
// open() per tick. Move-only; closes its descriptor on destruction.
class AttributeFile {
public:
    AttributeFile() = default;
    // Opens the file when it exists and is a regular file; otherwise the result is closed.
    explicit AttributeFile(const QString& path);
    AttributeFile(AttributeFile&& other) noexcept;
    AttributeFile& operator=(AttributeFile&& other) noexcept;
    AttributeFile(const AttributeFile&) = delete;
    AttributeFile& operator=(const AttributeFile&) = delete;
    ~AttributeFile();

    bool isOpen() const { return m_fd >= 0; }

    // The whole value as printed, or absent when the read fails or the value is too large.
    std::optional<std::string> readRaw() const;
    std::optional<std::int64_t> readInteger() const;
    std::optional<QString> readText() const;
    // The bracketed choice of a list attribute such as usb_type ("C [PD] PD_PPS" gives "PD").
    std::optional<QString> readChoice() const;

private:
    int m_fd = -1;
};

// Parsers, shared by the file reads above and the one-shot reads below.

// A decimal integer with an optional sign, surrounded by optional white space; anything
// else, or a value outside the 64-bit range, is absent.
std::optional<std::int64_t> parseInteger(std::string_view text);
// A decimal integer followed by the given unit, as the USB Power Delivery class prints its
// values ("5000mV", "3000mA"); a bare number is accepted too, any other suffix is absent.
std::optional<std::int64_t> parseWithUnit(std::string_view text, std::string_view unit);
// A hexadecimal value printed as 0x%08x (Type-C identity words).
std::optional<std::uint32_t> parseHex(std::string_view text);
// A single line of printable UTF-8 text, trimmed; empty, over-long, binary or invalid text
// is absent.
std::optional<QString> parseText(std::string_view text);
// The bracketed word of a choice list; absent when there is not exactly one bracketed word.
std::optional<QString> parseChoice(std::string_view text);

// One-shot reads for values read once per scan (names, types, design values, labels).
std::optional<std::int64_t> readInteger(const QString& path);
std::optional<QString> readText(const QString& path);
std::optional<std::int64_t> readWithUnit(const QString& path, std::string_view unit);

// The names in a directory (without "." and ".."), sorted so that embedded numbers compare
// by value ("hwmon2" before "hwmon10"); at most kMaxDirectoryEntries names. A missing or
// unreadable directory, or a symlink loop, gives an empty list. Never recurses.
QStringList listDirectory(const QString& path);
// Whether the path is a directory, following symlinks (a loop is not a directory).
bool isDirectory(const QString& path);

// How many files and directories this process opened through the functions above: lets
// tests and the benchmark check that the per-tick reads reuse open descriptors.
std::uint64_t openCount();
// How many value reads (one pread of a whole attribute each) this process made.
std::uint64_t readCount();

} // namespace corvane::sysfs
