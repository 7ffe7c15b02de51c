#include "platform/platform_factory.h"

#include <QCoreApplication>

namespace corvane {

namespace {
const char* const kNoAccessorySource =
    QT_TRANSLATE_NOOP("AccessoryBridge", "No source of accessory batteries is available.");
} // namespace

MissingAccessoryBridge::MissingAccessoryBridge(QString reason) : m_reason(std::move(reason)) {}

Platform makeDefaultPlatform(const PlatformOptions& options) {
    Platform platform;
    platform.thermal = std::make_unique<NominalThermalSource>();
    // No battery or sensor reader for this system yet: both stay absent.
    platform.accessories =
        std::make_unique<MissingAccessoryBridge>(QString::fromUtf8(kNoAccessorySource));
    platform.description =
        QStringLiteral("sysfs root %1: no battery reader, no sensor reader, no accessory "
                       "source, thermal state always nominal")
            .arg(options.sysfsRoot);
    return platform;
}

} // namespace corvane
