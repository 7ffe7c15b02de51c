#pragma once

#include <QDateTime>
#include <QHashFunctions>
#include <compare>
#include <cstddef>
#include <functional>

namespace corvane {

// A moment in time as seconds (with fraction) since 2001-01-01 00:00:00 UTC, the epoch of
// the session file and of trace files. A plain double keeps dates exact through JSON.
struct Timestamp {
    double seconds = 0.0;

    static constexpr double unixOffset = 978307200.0; // 2001-01-01 in Unix seconds

    static constexpr Timestamp fromSince2001(double s) { return Timestamp{s}; }
    static constexpr Timestamp fromUnixSeconds(double unix) { return Timestamp{unix - unixOffset}; }
    // The earliest representable moment; used as "never happened" for cadences.
    static constexpr Timestamp distantPast() { return Timestamp{-63114076800.0}; }

    static Timestamp fromDateTime(const QDateTime& dt) {
        return fromUnixSeconds(static_cast<double>(dt.toMSecsSinceEpoch()) / 1000.0);
    }
    QDateTime toDateTime() const {
        return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>((seconds + unixOffset) * 1000.0),
                                              Qt::UTC);
    }
    double unixSeconds() const { return seconds + unixOffset; }

    // Seconds from other to this.
    constexpr double operator-(Timestamp other) const { return seconds - other.seconds; }
    constexpr Timestamp operator+(double s) const { return Timestamp{seconds + s}; }

    friend constexpr bool operator==(Timestamp, Timestamp) = default;
    friend constexpr auto operator<=>(Timestamp a, Timestamp b) { return a.seconds <=> b.seconds; }
};

inline std::size_t qHash(Timestamp t, std::size_t seed = 0) noexcept {
    return ::qHash(t.seconds, seed);
}

} // namespace corvane

template <> struct std::hash<corvane::Timestamp> {
    std::size_t operator()(corvane::Timestamp t) const noexcept {
        return std::hash<double>{}(t.seconds);
    }
};
