/*
 * Two strict checks for text that reaches the privileged helper. parsePercent reads a plain
 * decimal from 1 to 100, and isSupplyName allows only ASCII letters, digits, '_' and '-'. Both
 * rely on explicit ASCII ranges rather than locale-dependent character classes.
 */
#include "privileged/percent.h"

namespace corvane::privileged {

namespace {
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetterOrDigit(char c) {
    return isDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
} // namespace

std::optional<int> parsePercent(std::string_view text) {
    // At most three characters and no leading zero, so "0" and "080" are refused and the value
    // cannot pass 999.
    if (text.empty() || text.size() > 3 || text.front() == '0') {
        return std::nullopt;
    }
    int value = 0;
    for (const char c : text) {
        if (!isDigit(c)) {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
    }
    // The range is checked after the digits: "101" reads as 101 and is refused, while "100"
    // passes.
    if (value < 1 || value > 100) {
        return std::nullopt;
    }
    return value;
}

bool isSupplyName(std::string_view name) {
    // The first character must be a letter or digit, so a name cannot begin with '-' or '_'.
    if (name.empty() || name.size() > 64 || !isLetterOrDigit(name.front())) {
        return false;
    }
    for (const char c : name) {
        if (!isLetterOrDigit(c) && c != '_' && c != '-') {
            return false;
        }
    }
    return true;
}

} // namespace corvane::privileged
