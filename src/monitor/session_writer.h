#pragma once

#include <QString>
#include <QUuid>
#include <functional>

namespace corvane {

// The process that writes the history, as seen from a window that only views it: the one
// place a deletion can go, since the file has a single writer. `done` runs on the caller's
// thread with an empty text once the writer has done it, else with the reason it did not.
class SessionWriter {
public:
    using Done = std::function<void(const QString& error)>;
    virtual ~SessionWriter() = default;

    virtual void deleteSession(const QUuid& id, Done done) = 0;
    virtual void deleteAll(Done done) = 0;
};

} // namespace corvane
