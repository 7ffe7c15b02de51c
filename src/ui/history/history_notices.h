#pragma once

#include "sessions/session_store.h"

#include <QString>
#include <QStringList>

namespace corvane {

// The notices at the top of the History page, one text each, from what the store says
// about the history file: read-only, a save that failed (until one succeeds), an
// unreadable file kept aside. Empty when all is well.
QStringList historyNotices(const StoreStatus& status, const QString& directory);

} // namespace corvane
