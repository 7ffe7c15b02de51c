/*
 * Turns the store's status into the notices shown at the top of the History page. The order is
 * fixed: the read-only reason, a failed save, a failed deletion, the main history set aside, then,
 * for each beside file, its set-aside note and its save error. Paths are shown with the platform's
 * native separators.
 */
#include "ui/history/history_notices.h"

#include <QCoreApplication>
#include <QDir>

namespace corvane {

namespace {

// This file's texts, translated in the context "HistoryNotices".
struct HistoryNoticesTexts {
    Q_DECLARE_TR_FUNCTIONS(HistoryNotices)
};

// Only called when the store is read-only. The lock state chooses the reason: held by another
// process (naming its pid when known), impossible to lock (quoting the lock error), or anything
// else, which is read-only because it was asked for.
QString readOnlyNotice(const StoreStatus& status, const QString& directory) {
    if (status.lock == DataDirectoryLock::State::heldElsewhere) {
        // That process records every charge, this window's included: the list follows its
        // file, and deletions are sent to it.
        return status.lockHolderPid
                   ? HistoryNoticesTexts::tr("This history is read-only here: another Corvane (process %1) is "
                        "recording into %2. This window shows the charges it saves.")
                         .arg(*status.lockHolderPid)
                         .arg(directory)
                   : HistoryNoticesTexts::tr("This history is read-only here: another Corvane is recording into %1. "
                        "This window shows the charges it saves.")
                         .arg(directory);
    }
    if (status.lock == DataDirectoryLock::State::unavailable) {
        return HistoryNoticesTexts::tr("This history is read-only: %1 cannot be locked (%2). Charges seen here are "
                  "not saved.")
            .arg(directory, status.lockError);
    }
    return HistoryNoticesTexts::tr("This history is read-only, as asked. Charges seen here are not saved.");
}

} // namespace

QStringList historyNotices(const StoreStatus& status, const QString& directory) {
    const QString dir = QDir::toNativeSeparators(directory);
    QStringList notices;
    if (status.readOnly) {
        notices << readOnlyNotice(status, dir);
    }
    if (!status.saveError.isEmpty()) {
        notices << HistoryNoticesTexts::tr("Saving failed: %1. The sessions stay in this window; the next save "
                      "tries again.")
                       .arg(status.saveError);
    }
    if (!status.writerError.isEmpty()) {
        notices << HistoryNoticesTexts::tr("Not deleted: %1.").arg(status.writerError);
    }
    if (!status.setAsidePath.isEmpty()) {
        notices << HistoryNoticesTexts::tr("The saved history could not be read. It is kept unchanged as %1, and a "
                      "new history was started.")
                       .arg(QDir::toNativeSeparators(status.setAsidePath));
    }
    // Each beside file can add up to two notices, the set-aside one before its save error. Files
    // with neither add nothing.
    for (const auto& [name, file] : status.besideFiles) {
        if (!file.setAsidePath.isEmpty()) {
            notices << HistoryNoticesTexts::tr("%1 could not be read. It is kept unchanged as %2, and a new one was "
                          "started.")
                           .arg(name, QDir::toNativeSeparators(file.setAsidePath));
        }
        if (!file.saveError.isEmpty()) {
            notices << HistoryNoticesTexts::tr("%1 was not saved: %2.").arg(name, file.saveError);
        }
    }
    return notices;
}

} // namespace corvane
