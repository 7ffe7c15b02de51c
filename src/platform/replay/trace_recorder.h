#pragma once

#include "model/clock.h"
#include "platform/platform_factory.h"
#include "platform/replay/trace_format.h"

#include <QFile>
#include <QString>
#include <memory>
#include <optional>
#include <variant>

namespace corvane {

// Appends every tick of a set of live readers to a trace file. Wrap the platform with
// recordPlatform() before the monitor takes it: the wrapped readers pass every call through
// and note what the live ones returned. A tick begins with the thermal poll (the thermal
// source's first read comes from the thermal monitor's construction and belongs to no tick)
// and is written when the next one begins, or by finish(), so that the accessory read late
// in a tick is part of its line. Each line is flushed as it is written.
class TraceRecorder {
public:
    // A new or empty file gets a header describing `live`, started now. An existing trace is
    // continued when its header says the same readers exist; its start stays the time base.
    static std::variant<std::shared_ptr<TraceRecorder>, QString> open(
        const QString& path, const Platform& live, std::shared_ptr<const Clock> clock);
    ~TraceRecorder();

    const TraceHeader& header() const { return m_header; }
    // The date of the snapshot the current tick produced: the line's time.
    void noteSnapshotDate(Timestamp date);
    // Writes the tick in progress and closes the file.
    void finish();
    // The first write failure, if any; no line is written after it.
    const std::optional<QString>& error() const { return m_error; }
    std::int64_t ticksWritten() const { return m_written; }

    // Used by the recording readers.
    void beginTick();
    TraceTick* pending() { return m_pending ? &*m_pending : nullptr; }
    void noteDevices(std::optional<std::vector<PropertyDictionary>> devices);
    // What the thermal source gave when the thermal monitor was created.
    void noteConstructionRead(std::optional<std::int64_t> state, std::optional<bool> lowPower);

private:
    TraceRecorder(std::unique_ptr<QFile> file, TraceHeader header,
                  std::shared_ptr<const Clock> clock);
    void writeLine(const QByteArray& line);
    void writePending();

    std::unique_ptr<QFile> m_file;
    TraceHeader m_header;
    std::shared_ptr<const Clock> m_clock;
    std::optional<TraceTick> m_pending;
    std::optional<std::vector<PropertyDictionary>> m_lastDevices;
    std::optional<QString> m_error;
    std::int64_t m_written = 0;
    // A new file's header waits for the construction read, which it carries.
    bool m_headerPending = false;
};

// The live readers wrapped so that `recorder` sees what each returns.
Platform recordPlatform(const std::shared_ptr<TraceRecorder>& recorder, Platform live);

// An accessory record as the properties of a device object that gives the same record:
// its raw properties, typed back (numbers as numbers, identity and name keys as text), or,
// for a record without raw properties, its fields under the property names they come from.
PropertyDictionary devicePropertiesOf(const ExternalBatteryDevice& device);

} // namespace corvane
