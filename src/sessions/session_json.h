#pragma once

#include "sessions/charge_session.h"

#include <QByteArray>
#include <optional>
#include <vector>

namespace corvane {

// The session file: one compact JSON array of sessions. Encoding fails (nothing) when a
// number is not finite; decoding is strict and fails as a whole on any error.
// Spare bytes after the text (within the array's capacity) that let decodeSessions read the
// document in place instead of copying it first.
inline constexpr qsizetype kSessionDecodePadding = 64;

std::optional<QByteArray> encodeSessions(const std::vector<ChargeSession>& sessions);
// The same document for the sessions that can be written; a session holding a number
// that is not finite is left out (counted in `skipped`) instead of failing the list.
QByteArray encodeWritableSessions(const std::vector<const ChargeSession*>& sessions,
                                  std::size_t* skipped = nullptr);
std::optional<std::vector<ChargeSession>> decodeSessions(const QByteArray& document);

} // namespace corvane
