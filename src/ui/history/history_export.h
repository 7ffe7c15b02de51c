#pragma once

#include "sessions/session_export.h"

#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <functional>

namespace corvane {

// What an export from the History tab tells the page: whether the file was written, and
// the line the page shows about it.
struct ExportOutcome {
    Q_GADGET
    QML_VALUE_TYPE(exportOutcome)
    Q_PROPERTY(bool ok MEMBER ok)
    Q_PROPERTY(QString message MEMBER message)

public:
    bool ok = false;
    QString message;

    // A write that failed with `error`: nothing of it is said to be exported.
    static ExportOutcome nothingExported(const QString& error);

    friend bool operator==(const ExportOutcome&, const ExportOutcome&) = default;
};

// Exports to `file`, as chosen in the save dialog: only a file on this computer is
// written, in the format its extension names, else in `format` ("csv" or "json") with that
// extension added. `write` writes to the target and says how it went.
ExportOutcome exportToLocalFile(const QUrl& file, const QString& format,
                                const std::function<ExportOutcome(const ExportTarget&)>& write);

} // namespace corvane
