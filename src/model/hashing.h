/*
 * Builds the std::hash values of value records: hashAll starts from seed 0 and folds each field's
 * hash into it, in argument order, with hashCombine. QString goes through qHash and every other
 * type through std::hash.
 */
#pragma once

#include <QHashFunctions>
#include <QString>
#include <cstddef>
#include <functional>
#include <optional>

namespace corvane {

// Combines hashes the way boost::hash_combine does; value records hash all their fields.
inline void hashCombine(std::size_t& seed, std::size_t value) noexcept {
    seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}

template <typename T> std::size_t hashOf(const T& value) {
    if constexpr (std::is_same_v<T, QString>) {
        return ::qHash(value);
    } else {
        return std::hash<T>{}(value);
    }
}

template <typename T> std::size_t hashOf(const std::optional<T>& value) {
    // An absent optional hashes to a fixed constant, and a present one to its value's hash xored
    // with another constant.
    return value ? hashOf(*value) ^ 0x51ed2701U : 0x2545F491U;
}

template <typename... Ts> std::size_t hashAll(const Ts&... values) {
    std::size_t seed = 0;
    (hashCombine(seed, hashOf(values)), ...);
    return seed;
}

} // namespace corvane
