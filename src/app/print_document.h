#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace corvane {

class PowerMonitor;
class PowerSnapshot;
class JsonWriter;

// Where the monitor's data come from, as the printed state says it.
struct DataSource {
    enum class Kind { live, replay, demo };
    Kind kind = Kind::live;
    // The platform's description of its readers, or the trace's.
    QString description;
    // The trace file for a replay or the demo.
    std::optional<QString> file;
};

// The state as one JSON document: {"snapshot": {…}, "monitor": {…}}, laid out one member per
// line. Absent values are null; dates are seconds since 2001-01-01 UTC; property
// dictionaries are in the trace files' typed form.
QByteArray printDocument(const PowerMonitor& monitor, const DataSource& source);

// The snapshot's stored inputs, its computed fields and every derived property.
void writeSnapshot(JsonWriter& out, const PowerSnapshot& snapshot);

} // namespace corvane
