#pragma once

#include <QObject>
#include <utility>

namespace corvane {

// Stores `value` in `field` of `sender` (even when equal, so that the stored copy is always
// the latest) and emits `signal` only when it differs from the old value: what the monitor's
// parts mean by "assigning an equal value stores it silently".
template <typename Sender, typename T>
void assignNotifying(Sender* sender, T& field, T value, void (Sender::*signal)()) {
    const bool changed = !(field == value);
    field = std::move(value);
    if (changed) {
        Q_EMIT(sender->*signal)();
    }
}

} // namespace corvane
