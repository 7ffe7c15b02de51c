/*
 * Routes History exports to the disk: a URL that is not a local file is refused with a message
 * before the writer runs. Otherwise the writer gets the target that exportTarget builds from the
 * local path and format, and failures are worded as "Nothing was exported".
 */
#include "ui/history/history_export.h"

#include <QCoreApplication>

namespace corvane {

namespace {

// This file's texts, translated in the context "SessionsView".
struct SessionsViewTexts {
    Q_DECLARE_TR_FUNCTIONS(SessionsView)
};

} // namespace

ExportOutcome ExportOutcome::nothingExported(const QString& error) {
    return {false, SessionsViewTexts::tr("Nothing was exported: %1.").arg(error)};
}

ExportOutcome exportToLocalFile(const QUrl& file, const QString& format,
                                const std::function<ExportOutcome(const ExportTarget&)>& write) {
    if (!file.isLocalFile())
        return {false, SessionsViewTexts::tr("Only a file on this computer can be written.")};
    return write(exportTarget(file.toLocalFile(), format));
}

} // namespace corvane
