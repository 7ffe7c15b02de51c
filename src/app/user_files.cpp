#include "app/user_files.h"

#include "sessions/session_store.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace corvane {

namespace {

QString userConfigurationFile(const QString& name) {
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    return dir.isEmpty() ? QString() : QDir(dir).filePath(name);
}

} // namespace

QString userHistoryDirectory() { return SessionStore::userDataDirectory().path; }

QString userPreferencesFile() { return userConfigurationFile(kPreferencesFileName); }

QString userWindowStateFile() { return userConfigurationFile(kWindowStateFileName); }

QString adoptEarlierPreferences(const QString& file) {
    if (file.isEmpty() || QFileInfo::exists(file) || QFileInfo(file).isSymLink()) return {};
    // The file QSettings' default constructor opens for this program's name, worked out
    // rather than asked of QSettings: that would read it, and a FIFO there would block.
    const QString organization = QCoreApplication::organizationName().isEmpty()
                                     ? QStringLiteral("Unknown Organization")
                                     : QCoreApplication::organizationName();
    const QString earlier =
        QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
            .filePath(organization + QLatin1Char('/') + QCoreApplication::applicationName() +
                      QStringLiteral(".conf"));
    // Only a regular file: copying a FIFO would wait for a writer.
    if (earlier == file || !QFileInfo(earlier).isFile()) return {};
    const bool copied = QDir().mkpath(QFileInfo(file).absolutePath()) && QFile::copy(earlier, file);
    // Another Corvane starting at the same moment may have copied it first.
    if (!copied && !QFileInfo::exists(file)) {
        return QStringLiteral("the preferences in %1 could not be copied to %2; the defaults "
                              "apply")
            .arg(QDir::toNativeSeparators(earlier), QDir::toNativeSeparators(file));
    }
    return {};
}

} // namespace corvane
