/*
 * Works out the window's opening size from a screen's free area and a remembered size, builds its
 * title, and keeps its size and maximised flag in an INI file through QSettings.
 * restoredWindowSize falls back to defaultWindowSize whenever no usable size is remembered.
 */
#include "ui/shell/desktop_window.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <algorithm>

namespace corvane::desktop {

namespace {

// Two columns of panels need this much width (PageScaffold's wide layout).
constexpr int twoColumnWidth = 720;
// What a first window leaves free round itself on a screen smaller than the desktop size.
constexpr double screenShare = 0.9;

const QString sizeKey = QStringLiteral("window/size");
const QString maximizedKey = QStringLiteral("window/maximized");

// A missing file passes so it can be created; an empty path, or a path that exists as something
// other than a regular file such as a folder, is refused.
bool usableFile(const QString& file) {
    const QFileInfo info(file);
    return !file.isEmpty() && (!info.exists() || info.isFile());
}

} // namespace

// Examples: a 1920 by 1040 area leaves 1728 by 936, which the 1100 by 760 desktop size fits, so
// 1100 by 760; a 600 by 900 area is narrower than 720 and is filled whole.
QSize defaultWindowSize(const QSize& available) {
    if (available.isEmpty()) return desktopSize;
    if (available.width() < twoColumnWidth) return available;
    const QSize room(static_cast<int>(available.width() * screenShare),
                     static_cast<int>(available.height() * screenShare));
    // The minimum raises the size, but the free area has the last word; e.g. 800 by 500 leaves 720
    // by 450, raised to 720 by 520, then cut to 720 by 500.
    return desktopSize.boundedTo(room).expandedTo(minimumSize).boundedTo(available);
}

QSize restoredWindowSize(const std::optional<QSize>& remembered, const QSize& available) {
    // A remembered size under the minimum in either width or height is treated as none, e.g. 1000
    // by 400.
    if (!remembered || remembered->width() < minimumSize.width() ||
        remembered->height() < minimumSize.height())
        return defaultWindowSize(available);
    return available.isEmpty() ? *remembered : remembered->boundedTo(available);
}

QString windowTitle(const QString& page, const QString& source) {
    QStringList parts;
    if (!page.isEmpty()) parts.append(page);
    if (!source.isEmpty()) parts.append(source);
    parts.append(QStringLiteral("Corvane"));
    // E.g. "Power — Demo — Corvane", or just "Corvane" when both parts are empty.
    return parts.join(QStringLiteral(" \u2014 "));
}

WindowState readWindowState(const QString& file) {
    WindowState state;
    if (!usableFile(file) || !QFileInfo::exists(file)) return state;
    const QSettings settings(file, QSettings::IniFormat);
    // A missing or malformed size stays empty, so restoredWindowSize falls back to the default.
    const QSize size = settings.value(sizeKey).toSize();
    if (size.isValid()) state.size = size;
    state.maximized = settings.value(maximizedKey, false).toBool();
    return state;
}

bool writeWindowState(const QString& file, const WindowState& state) {
    if (!usableFile(file) || !QDir().mkpath(QFileInfo(file).absolutePath())) return false;
    QSettings settings(file, QSettings::IniFormat);
    // With no size the stored key is left as it was, so the last size seen unmaximised survives a
    // maximised close.
    if (state.size) settings.setValue(sizeKey, *state.size);
    settings.setValue(maximizedKey, state.maximized);
    // Synced at once so that status() reflects whether the write reached the disk.
    settings.sync();
    return settings.status() == QSettings::NoError;
}

} // namespace corvane::desktop
