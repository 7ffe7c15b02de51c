#pragma once

#include "sessions/charge_session.h"

#include <QByteArray>
#include <optional>
#include <vector>

namespace corvane {

// The session file: one compact JSON array of sessions. Encoding fails (nothing) when a
// number is not finite; decoding is strict and fails as a whole on any error.
std::optional<QByteArray> encodeSessions(const std::vector<ChargeSession>& sessions);
std::optional<std::vector<ChargeSession>> decodeSessions(const QByteArray& document);

} // namespace corvane
