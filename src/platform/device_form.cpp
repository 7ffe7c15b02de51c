/*
 * Works out what form the device has from small sysfs text files, and maps forms to and from their
 * names. readDeviceForm first tries the device-tree chassis-type, then the DMI chassis_type, and
 * falls back to desktop. Both files go through readSmallText, which caps the read and strips
 * terminators, so an unreadable file simply matches nothing.
 */
#include "platform/device_form.h"

#include <QFile>

namespace corvane {

namespace {

// A small sysfs or device-tree text: device-tree strings end in NUL, sysfs values in a
// newline; neither is part of the value.
QString readSmallText(const QString& path) {
    QFile file(path);
    // A missing or unreadable file gives empty text, which matches no chassis and falls through to
    // the next source.
    if (!file.open(QIODevice::ReadOnly)) return {};
    // At most 64 bytes are read, enough for a chassis word or code; longer content is cut.
    QByteArray bytes = file.read(64);
    const qsizetype nul = bytes.indexOf('\0');
    // Cutting at the NUL before trimming turns "handset\0" into "handset".
    if (nul >= 0) bytes.truncate(nul);
    return QString::fromLatin1(bytes).trimmed();
}

std::optional<DeviceForm> fromDeviceTree(const QString& chassis) {
    // A tablet is a handheld slate like a phone, not a tower.
    if (chassis == QLatin1String("handset") || chassis == QLatin1String("tablet"))
        return DeviceForm::phone;
    if (chassis == QLatin1String("laptop") || chassis == QLatin1String("convertible"))
        return DeviceForm::laptop;
    // Any other word, the empty text included, leaves the decision to DMI.
    return std::nullopt;
}

bool isPortableChassis(const QString& dmiType) {
    bool ok = false;
    // toInt fails on empty or non-numeric text, so such a value is never portable.
    const int type = dmiType.toInt(&ok);
    if (!ok) return false;
    switch (type) {
    case 8: case 9: case 10: case 14: case 31: case 32: return true;
    default: return false;
    }
}

} // namespace

QString deviceFormName(DeviceForm form) {
    switch (form) {
    case DeviceForm::phone: return QStringLiteral("phone");
    case DeviceForm::laptop: return QStringLiteral("laptop");
    case DeviceForm::desktop: return QStringLiteral("desktop");
    }
    // Reached only for a value outside the enum, which is named desktop.
    return QStringLiteral("desktop");
}

std::optional<DeviceForm> deviceFormFromName(const QString& name) {
    // Matching is exact and case-sensitive: "Laptop" gives nothing.
    for (DeviceForm form : {DeviceForm::phone, DeviceForm::laptop, DeviceForm::desktop}) {
        if (name == deviceFormName(form)) return form;
    }
    return std::nullopt;
}

DeviceForm readDeviceForm(const QString& sysfsRoot) {
    // An empty root means the live /sys; any other root lets a copied tree be read instead.
    const QString root = sysfsRoot.isEmpty() ? QStringLiteral("/sys") : sysfsRoot;
    if (auto form = fromDeviceTree(readSmallText(root + QStringLiteral("/firmware/devicetree/base/chassis-type"))))
        return *form;
    const QString dmiType = readSmallText(root + QStringLiteral("/class/dmi/id/chassis_type"));
    // Checked before the portable set so that a tablet counts as a phone.
    if (dmiType == QLatin1String("30")) return DeviceForm::phone; // SMBIOS 30: tablet
    if (isPortableChassis(dmiType)) return DeviceForm::laptop;
    return DeviceForm::desktop;
}

} // namespace corvane
