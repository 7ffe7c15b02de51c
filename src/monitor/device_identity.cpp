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
    QByteArray bytes = file.read(256);
    const qsizetype nul = bytes.indexOf('\0');
    if (nul >= 0) {
        bytes.truncate(nul);
    }
    return QString::fromUtf8(bytes).simplified();
}

// Texts that firmware vendors leave in the DMI product name instead of a model.
bool isPlaceholder(const QString& name) {
    static const QStringList placeholders = {
        QStringLiteral("To Be Filled By O.E.M."), QStringLiteral("To be filled by O.E.M."),
        QStringLiteral("System Product Name"),    QStringLiteral("Default string"),
        QStringLiteral("Not Applicable"),         QStringLiteral("None"),
    };
    return placeholders.contains(name, Qt::CaseInsensitive);
}

QString machineName() {
    struct utsname info {};
    if (uname(&info) != 0) {
        return QStringLiteral("unknown");
    }
    QByteArray machine;
    for (char c : info.machine) {
        if (c != '\0') {
            machine.append(c);
        }
    }
    return QString::fromLatin1(machine);
}

} // namespace

QString computeModelIdentifier(const QString& sysfsRoot, const QString& procRoot) {
    const QString simulator = qEnvironmentVariable("SIMULATOR_MODEL_IDENTIFIER");
    if (qEnvironmentVariableIsSet("SIMULATOR_MODEL_IDENTIFIER")) {
        return simulator + QStringLiteral(" (simulator)");
    }
    const QString sys = sysfsRoot.isEmpty() ? QStringLiteral("/sys") : sysfsRoot;
    const QString proc = procRoot.isEmpty() ? QStringLiteral("/proc") : procRoot;

    QString model = readModelName(sys + QStringLiteral("/class/dmi/id/product_name"));
    if (model.isEmpty() || isPlaceholder(model)) {
        model = readModelName(proc + QStringLiteral("/device-tree/model"));
    }
    const QString machine = machineName();
    if (model.isEmpty() || isPlaceholder(model)) {
        return machine;
    }
    return model + QStringLiteral(" (") + machine + QLatin1Char(')');
}

} // namespace corvane
