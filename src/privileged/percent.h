#pragma once

#include <optional>
#include <string_view>

namespace corvane::privileged {

// A whole-number percentage from 1 to 100 written in its plain form: digits only, no sign,
// no spaces, no leading zero. Anything else is no percentage at all.
std::optional<int> parsePercent(std::string_view text);

// A supply's name as the kernel gives it to a battery: a letter or digit, then letters,
// digits, '_' or '-', at most 64 characters. No '/', no '.', so no path can be formed.
bool isSupplyName(std::string_view name);

} // namespace corvane::privileged
