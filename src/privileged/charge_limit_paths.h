#pragma once

// Where the installed helper works. Fixed at build time: the helper has no option or variable
// that changes them. The window reads the kept file (it is world-readable) to show what will
// be written again at the next boot.
namespace corvane::privileged {
inline constexpr const char* kSysfsRoot = "/sys";
inline constexpr const char* kStateDirectory = "/var/lib/corvane";
inline constexpr const char* kKeptFile = "/var/lib/corvane/charge-limit";
} // namespace corvane::privileged
