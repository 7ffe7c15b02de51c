/*
 * Works out which machine this is from firmware files, in this order: the DMI vendor and product,
 * then the DMI board, then the device tree's model, and only when all of these name nothing, the
 * kernel's machine field from uname. Each file goes through readModelName, and isPlaceholder
 * filters the DMI texts. computeModelIdentifier puts an environment override before all of them.
 * firmwareModel reads only the tree under the roots it is given.
 */
#include "monitor/device_identity.h"

#include <QFile>
#include <QStringList>
#include <sys/utsname.h>

namespace corvane {

namespace {

// A model name from a small firmware file: the text up to the first NUL, trimmed.
QString readModelName(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    // At most 256 bytes are read. Anything past the first NUL, as in device-tree strings, is
    // dropped, and simplified() trims the ends and folds inner runs of whitespace to one space.
    QByteArray bytes = file.read(256);
    const qsizetype nul = bytes.indexOf('\0');
    if (nul >= 0) {
        bytes.truncate(nul);
    }
    return QString::fromUtf8(bytes).simplified();
}

// Texts that firmware vendors leave in DMI fields instead of a name.
bool isPlaceholder(const QString& name) {
    static const QStringList placeholders = {
        QStringLiteral("To Be Filled By O.E.M."), QStringLiteral("System Product Name"),
        QStringLiteral("System manufacturer"),    QStringLiteral("System Version"),
        QStringLiteral("Default string"),         QStringLiteral("Not Applicable"),
        QStringLiteral("None"),                   QStringLiteral("O.E.M."),
        QStringLiteral("OEM"),                    QStringLiteral("Unknown"),
    };
    // The match is against the whole text, ignoring case, so "oem" is a placeholder but "OEM
    // Laptop" is not. An empty or unreadable file counts as a placeholder too.
    return name.isEmpty() || placeholders.contains(name, Qt::CaseInsensitive);
}

// "<vendor> <name>" from two DMI files, the vendor left out when it is a placeholder or
// already begins the name; empty when the name is a placeholder.
QString dmiModel(const QString& directory, const char* vendorFile, const char* nameFile) {
    const QString name = readModelName(directory + QLatin1StringView(nameFile));
    if (isPlaceholder(name)) {
        return {};
    }
    const QString vendor = readModelName(directory + QLatin1StringView(vendorFile));
    // Only the vendor's first word is compared: vendor "Dell Inc." with name "Dell XPS 13" gives
    // "Dell XPS 13", while "LENOVO" with "20XW" gives "LENOVO 20XW".
    if (isPlaceholder(vendor) || name.startsWith(vendor.section(QLatin1Char(' '), 0, 0),
                                                 Qt::CaseInsensitive)) {
        return name;
    }
    return vendor + QLatin1Char(' ') + name;
}

QString machineName() {
    struct utsname info {};
    if (uname(&info) != 0) {
        return QStringLiteral("unknown");
    }
    QByteArray machine;
    // The field is fixed-size and padded with NULs; only its non-NUL bytes are kept, giving for
    // instance "x86_64".
    for (char c : info.machine) {
        if (c != '\0') {
            machine.append(c);
        }
    }
    return QString::fromLatin1(machine);
}

} // namespace

std::optional<QString> firmwareModel(const QString& sysfsRoot,
                                     const std::optional<QString>& procRoot) {
    const QString sys = sysfsRoot.isEmpty() ? QStringLiteral("/sys") : sysfsRoot;
    const QString dmi = sys + QStringLiteral("/class/dmi/id/");
    QString model = dmiModel(dmi, "sys_vendor", "product_name");
    if (model.isEmpty()) {
        model = dmiModel(dmi, "board_vendor", "board_name");
    }
    if (model.isEmpty()) {
        model = readModelName(sys + QStringLiteral("/firmware/devicetree/base/model"));
    }
    if (model.isEmpty() && procRoot) {
        const QString proc = procRoot->isEmpty() ? QStringLiteral("/proc") : *procRoot;
        model = readModelName(proc + QStringLiteral("/device-tree/model"));
    }
    return model.isEmpty() ? std::nullopt : std::optional<QString>(model);
}

QString computeModelIdentifier(const QString& sysfsRoot, const QString& procRoot) {
    const QString simulator = qEnvironmentVariable("SIMULATOR_MODEL_IDENTIFIER");
    // The variable's presence decides, not its value: set but empty, it still yields "
    // (simulator)" alone.
    if (qEnvironmentVariableIsSet("SIMULATOR_MODEL_IDENTIFIER")) {
        return simulator + QStringLiteral(" (simulator)");
    }
    // The procRoot QString always converts to a present optional here, so this path does read the
    // running system's device tree ("/proc" when the root is empty).
    return firmwareModel(sysfsRoot, procRoot).value_or(machineName());
}

} // namespace corvane
