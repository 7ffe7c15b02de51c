/*
 * Records a live monitoring session as a trace file, in the format the replay reader accepts.
 * recordPlatform wraps each live reader in a recording one that passes its result through
 * unchanged and also copies it into the recorder's pending tick. A call to the thermal source's
 * thermalState opens a new tick, so each poll must make that call before reading the other
 * readers. A finished tick is written only when the next tick begins or on finish, and the header
 * goes out just before the first tick. TraceRecorder::open may also append to an existing trace,
 * but only one recorded with the same readers.
 */
#include "platform/replay/trace_recorder.h"

#include "model/registry_keys.h"
#include "platform/replay/trace_reader.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringList>

namespace corvane {

namespace {

// Lists the reader flags for messages about mismatched readers, e.g. "battery yes, sensors no,
// accessories yes".
QString flagsText(const TraceHeader& h) {
    auto word = [](bool present, const char* name) {
        return QString::fromLatin1(name) + (present ? QStringLiteral(" yes") : QStringLiteral(" no"));
    };
    return QStringList{word(h.battery, "battery"), word(h.sensors, "sensors"),
                       word(h.accessories, "accessories")}
        .join(QStringLiteral(", "));
}

class RecordingThermalSource final : public ThermalSource {
public:
    RecordingThermalSource(std::shared_ptr<TraceRecorder> recorder,
                           std::unique_ptr<ThermalSource> live)
        : m_recorder(std::move(recorder)), m_live(std::move(live)) {}

    // The first call is the read made when the monitor is created, and its value can go to the
    // header. Each later call opens a tick and writes the one before it, so all readers a poll
    // calls afterwards fill the new tick.
    std::int64_t thermalState() override {
        const std::int64_t state = m_live->thermalState();
        if (m_constructionRead) {
            m_recorder->beginTick();
            m_recorder->pending()->thermalState = state;
        } else {
            m_recorder->noteConstructionRead(state, std::nullopt);
        }
        m_constructionRead = true;
        return state;
    }
    // This call does not open a tick. Before the first tick it fills only the header; after that
    // it overwrites the pending tick's flag.
    bool isLowPowerModeEnabled() override {
        const bool lowPower = m_live->isLowPowerModeEnabled();
        if (auto tick = m_recorder->pending()) {
            tick->lowPowerMode = lowPower;
        } else {
            m_recorder->noteConstructionRead(std::nullopt, lowPower);
        }
        return lowPower;
    }

private:
    std::shared_ptr<TraceRecorder> m_recorder;
    std::unique_ptr<ThermalSource> m_live;
    bool m_constructionRead = false;
};

class RecordingBatteryReader final : public BatteryReader {
public:
    RecordingBatteryReader(std::shared_ptr<TraceRecorder> recorder,
                           std::unique_ptr<BatteryReader> live)
        : m_recorder(std::move(recorder)), m_live(std::move(live)) {}

    // Results read while no tick is pending are returned but not recorded. This holds for every
    // battery and sensor read.
    std::optional<PropertyDictionary> registryProperties(const QString& className) override {
        auto result = m_live->registryProperties(className);
        if (auto tick = m_recorder->pending()) {
            tick->registry = result;
        }
        return result;
    }
    std::vector<PropertyDictionary> powerSourceList() override {
        auto result = m_live->powerSourceList();
        if (auto tick = m_recorder->pending()) {
            tick->powerSources = result;
        }
        return result;
    }
    std::optional<PropertyDictionary> externalAdapterDetails() override {
        auto result = m_live->externalAdapterDetails();
        if (auto tick = m_recorder->pending()) {
            tick->adapterDetails = result;
        }
        return result;
    }
    std::optional<PropertyDictionary> chargeStatusDictionary() override {
        auto result = m_live->chargeStatusDictionary();
        if (auto tick = m_recorder->pending()) {
            // The error is stored with the dictionary so that a replay can give back both from the
            // same tick.
            tick->chargeStatus = result;
            tick->chargeStatusError = m_live->chargeStatusError();
        }
        return result;
    }
    std::int32_t chargeStatusError() const override { return m_live->chargeStatusError(); }

private:
    std::shared_ptr<TraceRecorder> m_recorder;
    std::unique_ptr<BatteryReader> m_live;
};

class RecordingSensorReader final : public SensorReader {
public:
    RecordingSensorReader(std::shared_ptr<TraceRecorder> recorder,
                          std::unique_ptr<SensorReader> live)
        : m_recorder(std::move(recorder)), m_live(std::move(live)) {}

    void refreshServices() override { m_live->refreshServices(); }
    std::vector<Reading> readAll() override {
        auto result = m_live->readAll();
        if (auto tick = m_recorder->pending()) {
            tick->readings = result;
        }
        return result;
    }
    std::int64_t serviceCount() const override { return m_live->serviceCount(); }

private:
    std::shared_ptr<TraceRecorder> m_recorder;
    std::unique_ptr<SensorReader> m_live;
};

class RecordingAccessoryBridge final : public AccessoryBridge {
public:
    RecordingAccessoryBridge(std::shared_ptr<TraceRecorder> recorder,
                             std::unique_ptr<AccessoryBridge> live)
        : m_recorder(std::move(recorder)), m_live(std::move(live)) {}

    // Devices are noted even with no tick pending: the recorder keeps the list and copies it into
    // each tick it opens until a new list comes.
    std::vector<ExternalBatteryDevice> currentDevices() override {
        auto devices = m_live->currentDevices();
        // A missing device list is recorded as absent, which differs from an empty list.
        if (m_live->status().value == BridgeStatus::Case::deviceListMissing) {
            m_recorder->noteDevices(std::nullopt);
        } else {
            std::vector<PropertyDictionary> objects;
            objects.reserve(devices.size());
            for (const auto& device : devices) {
                objects.push_back(devicePropertiesOf(device));
            }
            m_recorder->noteDevices(std::move(objects));
        }
        return devices;
    }
    BridgeStatus status() const override { return m_live->status(); }
    QString controllerOrigin() const override { return m_live->controllerOrigin(); }
    bool awaitingFirstDeviceList() const override { return m_live->awaitingFirstDeviceList(); }

private:
    std::shared_ptr<TraceRecorder> m_recorder;
    std::unique_ptr<AccessoryBridge> m_live;
};

// A raw property's text typed back: an integer or float when it reads as one, else text.
PropertyValue typedRawValue(const QString& text) {
    bool ok = false;
    const qlonglong integer = text.toLongLong(&ok);
    if (ok) {
        return PropertyValue(std::int64_t{integer});
    }
    if (text.contains(QRegularExpression(QStringLiteral("^[-+]?[0-9.]+(e[-+]?[0-9]+)?$"),
                                         QRegularExpression::CaseInsensitiveOption))) {
        const double number = text.toDouble(&ok);
        if (ok) {
            return PropertyValue(number);
        }
    }
    return PropertyValue(text);
}

} // namespace

PropertyDictionary devicePropertiesOf(const ExternalBatteryDevice& device) {
    PropertyDictionary properties;
    // When raw text is present it alone decides the dictionary, and the typed fields below are
    // ignored.
    if (!device.raw.empty()) {
        // Keys the accessory records read as text stay text even when they look like numbers.
        static const QSet<QString> textKeys = {
            keys::accessory::name, keys::accessory::groupName, keys::accessory::identifier,
            keys::accessory::matchIdentifier, keys::accessory::accessoryIdentifier};
        for (const auto& [key, text] : device.raw) {
            // The vendor stays text only when its raw text equals the parsed vendor. If they
            // differ, the raw text is typed like any other value.
            const bool asText = textKeys.contains(key) ||
                                (key == keys::accessory::vendor && device.vendor == text);
            properties[key] = asText ? PropertyValue(text) : typedRawValue(text);
        }
        return properties;
    }
    // This path applies only when the device has no raw text.
    QString identifier = device.id;
    const QString partsSuffix = QStringLiteral("#%1").arg(device.parts);
    // Removes a trailing "#parts" from the id. For example, "abc#2" with parts 2 gives "abc". An
    // id without that suffix, or parts 0, keeps the whole id.
    if (device.parts != 0 && identifier.endsWith(partsSuffix)) {
        identifier.chop(partsSuffix.size());
    }
    properties[keys::accessory::name] = device.name;
    properties[keys::accessory::identifier] = identifier;
    if (device.groupName) {
        properties[keys::accessory::groupName] = *device.groupName;
    }
    properties[keys::accessory::category] = static_cast<std::int64_t>(device.category);
    if (device.vendor) {
        properties[keys::accessory::vendor] = *device.vendor;
    }
    if (device.percent) {
        properties[keys::accessory::percentCharge] = *device.percent;
    }
    properties[keys::accessory::charging] = device.isCharging;
    properties[keys::accessory::connected] = device.isConnected;
    properties[keys::accessory::internal] = device.isInternal;
    properties[keys::accessory::lowBattery] = device.isLowBattery;
    properties[keys::accessory::approximatesPercentCharge] = device.isApproximate;
    properties[keys::accessory::parts] = device.parts;
    if (device.transport) {
        properties[keys::accessory::transportType] = static_cast<std::int64_t>(*device.transport);
    }
    return properties;
}

std::variant<std::shared_ptr<TraceRecorder>, QString> TraceRecorder::open(
    const QString& path, const Platform& live, std::shared_ptr<const Clock> clock) {
    TraceHeader header;
    header.startedAt = clock->now();
    header.description = live.description;
    header.demo = false;
    header.deviceForm = live.deviceForm;
    if (live.machine) {
        header.model = live.machine->model;
        header.system = live.machine->system;
    }
    header.battery = live.battery != nullptr;
    header.sensors = live.sensors != nullptr;
    // Without a bridge the monitor has a missing one, in frameworkMissing.
    header.accessories = live.accessories &&
                         live.accessories->status().value != BridgeStatus::Case::frameworkMissing;

    auto file = std::make_unique<QFile>(path);
    // An existing empty file is treated as new and gets a header.
    const bool continuing = file->exists() && file->size() > 0;
    if (continuing) {
        // The existing trace is opened only to read and check its header; none of its ticks are
        // read.
        auto existing = ReplayTrace::open(path);
        if (auto error = std::get_if<TraceLineError>(&existing)) {
            return QStringLiteral("%1: cannot continue this file: %2")
                .arg(path, error->text());
        }
        const TraceHeader& old = std::get<std::shared_ptr<ReplayTrace>>(existing)->header();
        if (old.battery != header.battery || old.sensors != header.sensors ||
            old.accessories != header.accessories) {
            return QStringLiteral("%1: cannot continue this trace: it was recorded with other "
                                  "readers (%2; now %3)")
                .arg(path, flagsText(old), flagsText(header));
        }
        // Appending after a partial last line would join two ticks on one line, which the reader
        // would then refuse.
        QFile check(path);
        if (check.open(QIODevice::ReadOnly) && check.seek(check.size() - 1) &&
            check.read(1) != "\n") {
            return QStringLiteral("%1: cannot continue this trace: its last line is incomplete")
                .arg(path);
        }
        // The continued trace keeps the old header, including its start. New ticks therefore carry
        // t measured from the first session's start, and no second header is written.
        header = old;
    }
    if (!file->open(QIODevice::WriteOnly | QIODevice::Append)) {
        return QStringLiteral("%1: cannot write: %2").arg(path, file->errorString());
    }
    std::shared_ptr<TraceRecorder> recorder(
        new TraceRecorder(std::move(file), header, std::move(clock)));
    // A continued file gets no header line. Because of this, construction reads are dropped in
    // that case as well.
    recorder->m_headerPending = !continuing;
    return recorder;
}

TraceRecorder::TraceRecorder(std::unique_ptr<QFile> file, TraceHeader header,
                             std::shared_ptr<const Clock> clock)
    : m_file(std::move(file)), m_header(std::move(header)), m_clock(std::move(clock)) {}

TraceRecorder::~TraceRecorder() { finish(); }

// Each line is flushed as soon as it is written, so a reader following the file sees whole lines.
// After the first failure every later line is dropped and the first error message is kept.
void TraceRecorder::writeLine(const QByteArray& line) {
    if (m_error || !m_file->isOpen()) {
        return;
    }
    const QByteArray bytes = line + '\n';
    if (m_file->write(bytes) != bytes.size() || !m_file->flush()) {
        m_error = QStringLiteral("%1: writing the trace failed: %2")
                      .arg(m_file->fileName(), m_file->errorString());
    }
}

void TraceRecorder::noteConstructionRead(std::optional<std::int64_t> state,
                                         std::optional<bool> lowPower) {
    // Once the header has been written or adopted from an existing file, construction reads can no
    // longer change it.
    if (!m_headerPending) {
        return;
    }
    if (state) {
        m_header.thermalState = state;
    }
    if (lowPower) {
        m_header.lowPowerMode = lowPower;
    }
}

// The header always goes out before the first tick. It is written even when no tick is pending, so
// a session that finishes before any poll still leaves a valid, empty trace.
void TraceRecorder::writePending() {
    if (m_headerPending) {
        m_headerPending = false;
        writeLine(writeTraceHeader(m_header));
    }
    if (!m_pending) {
        return;
    }
    writeLine(writeTraceTick(*m_pending));
    m_pending.reset();
    // Counts only ticks written while no error has been met.
    if (!m_error) {
        ++m_written;
    }
}

void TraceRecorder::beginTick() {
    writePending();
    m_pending.emplace();
    // Dated at the poll until the tick's snapshot gives its own date.
    m_pending->t = m_clock->now() - m_header.startedAt;
    // The newest device list is copied in as the starting value. A bridge that is not read during
    // this tick therefore repeats its last list.
    m_pending->devices = m_lastDevices;
}

void TraceRecorder::noteSnapshotDate(Timestamp date) {
    if (m_pending) {
        m_pending->t = date - m_header.startedAt;
    }
}

void TraceRecorder::noteDevices(std::optional<std::vector<PropertyDictionary>> devices) {
    m_lastDevices = std::move(devices);
    if (m_pending) {
        m_pending->devices = m_lastDevices;
    }
}

// This also runs from the destructor. A second call writes nothing more, because the pending tick
// and the header flag have already been cleared.
void TraceRecorder::finish() {
    writePending();
    if (m_file->isOpen()) {
        m_file->close();
    }
}

Platform recordPlatform(const std::shared_ptr<TraceRecorder>& recorder, Platform live) {
    Platform wrapped;
    wrapped.thermal = std::make_unique<RecordingThermalSource>(
        recorder, live.thermal ? std::move(live.thermal) : std::make_unique<NominalThermalSource>());
    // Readers the live platform lacks stay null, matching the battery, sensors and accessories
    // flags written to the header.
    if (live.battery) {
        wrapped.battery = std::make_unique<RecordingBatteryReader>(recorder, std::move(live.battery));
    }
    if (live.sensors) {
        wrapped.sensors = std::make_unique<RecordingSensorReader>(recorder, std::move(live.sensors));
    }
    if (live.accessories) {
        wrapped.accessories =
            std::make_unique<RecordingAccessoryBridge>(recorder, std::move(live.accessories));
    }
    wrapped.description = std::move(live.description);
    wrapped.deviceForm = live.deviceForm;
    wrapped.machine = std::move(live.machine);
    return wrapped;
}

} // namespace corvane
