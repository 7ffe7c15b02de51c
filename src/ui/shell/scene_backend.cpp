/*
 * Gathers, before the window exists, the graphics environment variables and whether a GPU render
 * node is present, then decides from them whether Qt Quick should draw in software. The checks run
 * in a fixed order, so an earlier one settles the answer before a later one is read.
 */
#include "ui/shell/scene_backend.h"

#include <QDir>

namespace corvane {

namespace {

// Mesa reads its switches as booleans: 1, true, y or yes (in any case) turn them on.
bool mesaSwitchOn(const QString& value) {
    // Trimmed and lowered first, so " Yes " counts as on; an unset or empty variable is off.
    const QString v = value.trimmed().toLower();
    return v == QLatin1String("1") || v == QLatin1String("true") || v == QLatin1String("y") ||
           v == QLatin1String("yes");
}

} // namespace

GraphicsEnvironment currentGraphicsEnvironment() {
    GraphicsEnvironment environment;
    environment.quickBackend = qEnvironmentVariable("QT_QUICK_BACKEND");
    environment.qpaPlatform = qEnvironmentVariable("QT_QPA_PLATFORM");
    environment.libglSoftware = qEnvironmentVariable("LIBGL_ALWAYS_SOFTWARE");
    environment.galliumDriver = qEnvironmentVariable("GALLIUM_DRIVER");
    // A missing or unreadable /dev/dri lists nothing, which counts as no render node.
    environment.hasRenderNode =
        !QDir(QStringLiteral("/dev/dri"))
             .entryList({QStringLiteral("renderD*")}, QDir::System | QDir::Files)
             .isEmpty();
    return environment;
}

bool drawsInSoftware(const GraphicsEnvironment& environment) {
    // Any non-empty QT_QUICK_BACKEND returns false before the other checks, even one that names
    // the software renderer.
    if (!environment.quickBackend.isEmpty()) return false; // Qt follows the user's choice
    if (environment.qpaPlatform == QLatin1String("offscreen")) return true;
    if (mesaSwitchOn(environment.libglSoftware)) return true;
    const QString driver = environment.galliumDriver.trimmed().toLower();
    if (driver == QLatin1String("llvmpipe") || driver == QLatin1String("softpipe")) return true;
    // Example: no variables set and no renderD* entry gives true; the same with renderD128 present
    // gives false.
    return !environment.hasRenderNode;
}

} // namespace corvane
