#pragma once

namespace corvane {

// Stores `value` in `field` and says whether that changed it: a setter notifies only then.
template <typename T> bool storeIfChanged(T& field, const T& value) {
    if (field == value)
        return false;
    field = value;
    return true;
}

} // namespace corvane
