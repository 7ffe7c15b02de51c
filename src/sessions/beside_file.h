#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>
#include <variant>
#include <vector>

namespace corvane {

// A file kept beside the charge history (the battery health log, the stretches on battery):
// one JSON list, small enough to be read and replaced whole at every change. It follows the
// history's rules: only the process holding the data directory writes it (the session
// store runs every change on its queue), a change replaces the file only once complete, and
// a file that cannot be read is moved aside and kept before a new list is started.
//
// Every change starts from what is on disk now, so records another program wrote since the
// last change are kept, never overwritten with an older list.

// What one change did to the file.
struct BesideFileOutcome {
    bool written = false;  // the file now holds the changed list
    QString setAsidePath;  // where an unreadable file was kept; empty when none was
    QString error;         // why nothing was written; empty when nothing went wrong
};

template <typename Record> struct ListCodec {
    // Nothing when the bytes are not such a list.
    std::function<std::optional<std::vector<Record>>(const QByteArray&)> decode;
    // Nothing when a record holds a number JSON cannot carry.
    std::function<std::optional<QByteArray>(const std::vector<Record>&)> encode;
};

namespace beside_file {

// The bytes at `path`: nothing when no file is there; an error text when it cannot be read.
std::variant<std::optional<QByteArray>, QString> read(const QString& path);
// Moves an unreadable file aside; see setAsideUnreadable().
BesideFileOutcome setAside(const QString& path);
BesideFileOutcome replace(const QString& path, const std::optional<QByteArray>& bytes);

} // namespace beside_file

// The list in the file at `path`, empty when there is none; an error text when the file
// cannot be read or is not such a list. Changes nothing.
template <typename Record>
std::variant<std::vector<Record>, QString> readListFile(const QString& path,
                                                        const ListCodec<Record>& codec) {
    auto read = beside_file::read(path);
    if (auto* error = std::get_if<QString>(&read)) {
        return *error;
    }
    const auto& bytes = std::get<std::optional<QByteArray>>(read);
    if (!bytes) {
        return std::vector<Record>{};
    }
    if (auto list = codec.decode(*bytes)) {
        return std::move(*list);
    }
    return QStringLiteral("%1 is not a list this version of Corvane can read").arg(path);
}

// Reads the list at `path` (an unreadable file is first set aside, and the list starts
// empty), lets `edit` change it, and replaces the file when `edit` returns true. Runs on
// the session store's queue only.
template <typename Record>
BesideFileOutcome editListFile(const QString& path, const ListCodec<Record>& codec,
                               const std::function<bool(std::vector<Record>&)>& edit) {
    BesideFileOutcome outcome;
    std::vector<Record> list;
    auto read = beside_file::read(path);
    std::optional<std::vector<Record>> decoded;
    if (const auto* bytes = std::get_if<std::optional<QByteArray>>(&read)) {
        decoded = *bytes ? codec.decode(**bytes) : std::optional(std::vector<Record>{});
    }
    if (decoded) {
        list = std::move(*decoded);
    } else {
        outcome = beside_file::setAside(path);
        if (!outcome.error.isEmpty()) {
            return outcome;
        }
    }
    if (!edit(list)) {
        return outcome;
    }
    const BesideFileOutcome replaced = beside_file::replace(path, codec.encode(list));
    outcome.written = replaced.written;
    outcome.error = replaced.error;
    return outcome;
}

} // namespace corvane
