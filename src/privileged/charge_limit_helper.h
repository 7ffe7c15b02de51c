#pragma once

#include "privileged/charge_limit_arguments.h"

#include <string>

namespace corvane::privileged {

// Where the helper looks: the sysfs root (the directory holding class/ and devices/) and the
// directory of the kept limits. The installed program fixes both at build time.
struct Roots {
    std::string sysfs;
    std::string state;
};

// Where the helper reports what it did and what it refused: the system log when installed.
class Journal {
public:
    virtual ~Journal() = default;
    virtual void done(const std::string& what) = 0;
    virtual void refused(const std::string& why) = 0;
    virtual void failed(const std::string& why) = 0;
};

// The exit status: the window tells a refusal (bad input, no such battery or attribute:
// nothing was written) from a failure (the driver or the disk said no).
enum class Outcome { done = 0, refused = 2, failed = 3 };

// The threshold written while a limit is lifted for one full charge: charging resumes at once
// and goes on to 100 %.
constexpr int kLiftedStart = 99;

Outcome run(const Command& command, const Roots& roots, Journal& journal);

} // namespace corvane::privileged
