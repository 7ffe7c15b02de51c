#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

// Arithmetic on the integers sysfs prints, shared by the battery and charger readers.
namespace corvane::sysfs {

// value / divisor rounded to the nearest integer; 0 where the quotient is not a number a
// 64-bit integer holds.
inline std::int64_t roundedDiv(double value, double divisor) {
    const double q = value / divisor;
    if (!std::isfinite(q) || std::fabs(q) > 9.0e18) {
        return 0;
    }
    return std::llround(q);
}

inline std::optional<std::int64_t> positive(std::optional<std::int64_t> v) {
    return v && *v > 0 ? v : std::nullopt;
}

// a × b for the positive figures a driver reports, held at the largest value instead of
// overflowing: a partner that advertises absurd volts and amps gets absurd watts, not
// negative ones.
inline std::int64_t saturatingProduct(std::int64_t a, std::int64_t b) {
    std::int64_t product = 0;
    return __builtin_mul_overflow(a, b, &product) ? std::numeric_limits<std::int64_t>::max()
                                                  : product;
}

} // namespace corvane::sysfs
