#pragma once

#include <QString>

class QDBusContext;

namespace corvane {

// Whether the D-Bus call being served comes from a process of the user this one runs as.
// A session bus is the user's own, but one can be opened to others, so every method and
// property of ours checks. When the caller is someone else, the call is answered with
// AccessDenied and `refusal`; a call that did not come over the bus is allowed.
bool callerIsThisUser(const QDBusContext& context, const QString& refusal);

} // namespace corvane
