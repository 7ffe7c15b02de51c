/*
 * Maps each bridge status case to its enumerator's name as text.
 */
#include "platform/readers.h"

namespace corvane {

QString BridgeStatus::caseName() const {
    switch (value) {
    case Case::frameworkMissing:
        return QStringLiteral("frameworkMissing");
    case Case::ready:
        return QStringLiteral("ready");
    case Case::controllerClassMissing:
        return QStringLiteral("controllerClassMissing");
    case Case::controllerUnavailable:
        return QStringLiteral("controllerUnavailable");
    case Case::deviceListMissing:
        return QStringLiteral("deviceListMissing");
    case Case::empty:
        return QStringLiteral("empty");
    }
    // Reached only for a value outside the enumeration; it gives an empty string.
    return {};
}

} // namespace corvane
