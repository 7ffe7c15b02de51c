#include "platform/linux/usb_ids.h"

#include <QFile>
#include <QRegularExpression>
#include <map>

namespace corvane::usb_ids {

namespace {

// The database is a few megabytes at most; anything far larger is not it.
constexpr qint64 kMaxFileSize = 32 * 1024 * 1024;

struct Database {
    QStringList paths = {QStringLiteral("/usr/share/hwdata/usb.ids"),
                         QStringLiteral("/usr/share/misc/usb.ids"),
                         QStringLiteral("/var/lib/usbutils/usb.ids")};
    bool loaded = false;
    std::map<std::uint16_t, QString> vendors;
};

Database& database() {
    static Database db;
    return db;
}

// Vendor lines are "vvvv  Name" at the start of a line; devices follow indented by tabs.
// The vendor list ends where the first other section ("C 00  …" device classes) begins.
std::map<std::uint16_t, QString> readVendors(QFile& file) {
    std::map<std::uint16_t, QString> vendors;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine();
        if (line.isEmpty() || line.front() == '#' || line.front() == '\t') continue;
        if (line.size() < 7 || line.at(4) != ' ' || line.at(5) != ' ') {
            if (line.trimmed().isEmpty()) continue;
            break; // past the vendors
        }
        bool ok = false;
        const unsigned id = line.left(4).toUInt(&ok, 16);
        if (!ok) break;
        const QString name = QString::fromUtf8(line.mid(6)).trimmed();
        if (!name.isEmpty()) vendors.emplace(static_cast<std::uint16_t>(id), name);
    }
    return vendors;
}

void load(Database& db) {
    db.loaded = true;
    for (const QString& path : db.paths) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxFileSize) continue;
        db.vendors = readVendors(file);
        return;
    }
}

} // namespace

QStringList searchPaths() { return database().paths; }

void setSearchPaths(const QStringList& paths) {
    Database& db = database();
    db.paths = paths;
    db.loaded = false;
    db.vendors.clear();
}

std::optional<QString> vendorName(std::uint16_t vendorId) {
    Database& db = database();
    if (!db.loaded) load(db);
    const auto it = db.vendors.find(vendorId);
    if (it == db.vendors.end()) return std::nullopt;
    return it->second;
}

std::optional<std::uint16_t> parseVendorText(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral("^VID 0x([0-9A-Fa-f]{4})$"));
    const auto match = pattern.match(text);
    if (!match.hasMatch()) return std::nullopt;
    return static_cast<std::uint16_t>(match.captured(1).toUInt(nullptr, 16));
}

} // namespace corvane::usb_ids
