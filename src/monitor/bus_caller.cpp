/*
 * Checks that a D-Bus caller runs as this process's user by asking the bus daemon for the sender's
 * uid.
 */
#include "monitor/bus_caller.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusMessage>
#include <unistd.h>

namespace corvane {

bool callerIsThisUser(const QDBusContext& context, const QString& refusal) {
    if (!context.calledFromDBus()) return true;
    QDBusConnectionInterface* daemon = context.connection().interface();
    if (daemon) {
        // With no daemon interface or no valid uid, the call falls through to the refusal.
        const auto uid = daemon->serviceUid(context.message().service());
        if (uid.isValid() && uid.value() == ::getuid()) return true;
    }
    context.sendErrorReply(QDBusError::AccessDenied, refusal);
    return false;
}

} // namespace corvane
