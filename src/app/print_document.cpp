/*
 * Builds the JSON document that prints the monitor's state: one object with a snapshot part and a
 * monitor part, written in order through a single JsonWriter and pretty-printed at the end.
 * writeSnapshot turns each of the snapshot's values into a key. The monitor part adds the data
 * source, the live samples, sessions, totals, thermal state, external devices and the bridge
 * status. Sessions reuse the session file's own encoding, inserted raw, so they read the same as
 * in that file. A missing optional value is written as null, so the key is still present.
 */
#include "app/print_document.h"

#include "model/thermal_zone.h"
#include "monitor/power_monitor.h"
#include "model/json_writer.h"
#include "platform/replay/trace_format.h"
#include "sessions/session_json.h"

namespace corvane {

namespace {

// Each listed kind maps to its own lower-case name; other shares the fallback, which any value
// outside the cases also gets.
QString kindName(Reading::Kind kind) {
    switch (kind) {
    case Reading::Kind::current:
        return QStringLiteral("current");
    case Reading::Kind::voltage:
        return QStringLiteral("voltage");
    case Reading::Kind::temperature:
        return QStringLiteral("temperature");
    case Reading::Kind::other:
        break;
    }
    return QStringLiteral("other");
}

// Same pattern: live is the fallback, so any value outside the cases prints as "live".
QString sourceKindName(DataSource::Kind kind) {
    switch (kind) {
    case DataSource::Kind::replay:
        return QStringLiteral("replay");
    case DataSource::Kind::demo:
        return QStringLiteral("demo");
    case DataSource::Kind::live:
        break;
    }
    return QStringLiteral("live");
}

// One reading as {name, kind, value, index}, used both for the sensor list and for each zone's
// readings.
void writeReading(JsonWriter& out, const Reading& reading) {
    out.beginObject();
    out.key("name").value(reading.name);
    out.key("kind").value(kindName(reading.kind));
    out.key("value").value(reading.value);
    out.key("index").value(reading.index);
    out.endObject();
}

// An absent reading is written as null, so the key is always followed by a value.
void writeOptionalReading(JsonWriter& out, const std::optional<Reading>& reading) {
    if (reading) {
        writeReading(out, *reading);
    } else {
        out.null();
    }
}

// Millivolts and milliamps are written as stored, with no conversion to volts or amps.
void writeProfile(JsonWriter& out, const PDProfile& profile) {
    out.beginObject();
    out.key("index").value(profile.index);
    out.key("voltageMillivolts").value(profile.voltageMillivolts);
    out.key("currentMilliamps").value(profile.currentMilliamps);
    out.endObject();
}

void writeTotals(JsonWriter& out, const EnergyTotals& totals) {
    out.beginObject();
    out.key("inputWattHours").value(totals.inputWattHours);
    out.key("batteryWattHours").value(totals.batteryWattHours);
    out.key("batteryMilliAmpHours").value(totals.batteryMilliAmpHours);
    out.key("integratedSeconds").value(totals.integratedSeconds);
    out.endObject();
}

// Sessions in the session file's own JSON form.
void writeSessions(JsonWriter& out, const std::vector<ChargeSession>& sessions) {
    // encodeSessions gives a whole JSON array, inserted unchanged; an encoding failure becomes
    // null in place of the array.
    if (auto json = encodeSessions(sessions)) {
        out.raw(*json);
    } else {
        out.null();
    }
}

// A single session is encoded as a one-element array and the outer brackets are cut off, e.g.
// "[{…}]" of size n gives mid(1, n − 2) = "{…}".
void writeSession(JsonWriter& out, const std::optional<ChargeSession>& session) {
    std::optional<QByteArray> json;
    if (session) {
        json = encodeSessions({*session});
    }
    // The size check needs room for both brackets; a missing session or a failed encoding becomes
    // null.
    if (json && json->size() >= 2) {
        out.raw(json->mid(1, json->size() - 2)); // the one element of the array
    } else {
        out.null();
    }
}

void writeDevice(JsonWriter& out, const ExternalBatteryDevice& device) {
    out.beginObject();
    out.key("id").value(device.id);
    out.key("name").value(device.name);
    out.key("groupName").value(device.groupName);
    // category and transport are written as their integer values, and transport is null when the
    // device has none.
    out.key("category").value(static_cast<std::int64_t>(device.category));
    out.key("vendor").value(device.vendor);
    out.key("percent").value(device.percent);
    out.key("isCharging").value(device.isCharging);
    out.key("isConnected").value(device.isConnected);
    out.key("isInternal").value(device.isInternal);
    out.key("isLowBattery").value(device.isLowBattery);
    out.key("isApproximate").value(device.isApproximate);
    out.key("parts").value(device.parts);
    out.key("transport");
    if (device.transport) {
        out.value(static_cast<std::int64_t>(*device.transport));
    } else {
        out.null();
    }
    // raw becomes an object of its key and text pairs.
    out.key("raw").beginObject();
    for (const auto& [key, text] : device.raw) {
        out.key(key).value(text);
    }
    out.endObject();
    // Two values computed by the device itself close its object.
    out.key("partLabel").value(device.partLabel());
    out.key("iconName").value(device.iconName());
    out.endObject();
}

// source tells where the data comes from: its kind (live, replay or demo), its description and its
// file.
void writeMonitor(JsonWriter& out, const PowerMonitor& monitor, const DataSource& source) {
    out.beginObject();
    out.key("source").beginObject();
    out.key("kind").value(sourceKindName(source.kind));
    out.key("description").value(source.description);
    out.key("file").value(source.file);
    out.endObject();

    out.key("tick").value(monitor.tick());
    out.key("live").beginArray();
    // Each live sample keeps only its date in seconds and three numbers.
    for (const LiveSample& sample : monitor.live()) {
        out.beginObject();
        out.key("date").value(sample.date.seconds);
        out.key("inputWatts").value(sample.inputWatts);
        out.key("batteryWatts").value(sample.batteryWatts);
        out.key("hottestTemperature").value(sample.hottestTemperature);
        out.endObject();
    }
    out.endArray();
    out.key("rateEstimateWatts").value(monitor.rateEstimateWatts());
    // The effective battery capacity is computed for the monitor's current snapshot.
    out.key("effectiveBatteryWattHours").value(monitor.effectiveBatteryWattHours(monitor.snapshot()));
    out.key("isLoaded").value(monitor.isLoaded());
    out.key("currentSession");
    writeSession(out, monitor.currentSession());
    out.key("sessions");
    writeSessions(out, monitor.sessions());
    out.key("sessionTotals");
    writeTotals(out, monitor.sessionTotals());
    out.key("keepScreenAwakeWhileCharging").value(monitor.keepScreenAwakeWhileCharging());
    out.key("configuredBatteryWattHours").value(monitor.configuredBatteryWattHours());
    // A recording that does not name its machine has no model: null, not this machine's.
    const QString model = monitor.modelIdentifier();
    out.key("modelIdentifier").value(model.isEmpty() ? std::nullopt : std::optional<QString>(model));

    // thermal() is dereferenced without a check, so the monitor must have a thermal monitor when
    // this runs.
    const ThermalMonitor& thermal = *monitor.thermal();
    out.key("thermal").beginObject();
    out.key("state").value(thermal.state());
    out.key("lowPowerMode").value(thermal.lowPowerMode());
    out.key("stateSince").value(thermal.stateSince().seconds);
    out.endObject();

    out.key("devices").beginArray();
    for (const auto& device : monitor.devices()) {
        writeDevice(out, device);
    }
    out.endArray();

    // message is written only for frameworkMissing; every other case gets null.
    const BridgeStatus status = monitor.batteryCenter().status();
    out.key("bridgeStatus").beginObject();
    out.key("case").value(status.caseName());
    out.key("message");
    if (status.value == BridgeStatus::Case::frameworkMissing) {
        out.value(status.message);
    } else {
        out.null();
    }
    out.endObject();
    out.endObject();
}

} // namespace

// The four property dictionaries go first through writePropertyDictionary, then the sensors, the
// input and rail figures and the derived values, in the order of the snapshot's accessors.
void writeSnapshot(JsonWriter& out, const PowerSnapshot& s) {
    out.beginObject();
    out.key("date").value(s.date().seconds);
    out.key("registry");
    writePropertyDictionary(out, s.registry());
    out.key("powerSource");
    writePropertyDictionary(out, s.powerSource());
    out.key("adapterDetails");
    writePropertyDictionary(out, s.adapterDetails());
    out.key("chargeStatus");
    writePropertyDictionary(out, s.chargeStatus());
    out.key("sensors").beginArray();
    for (const Reading& reading : s.sensors()) {
        writeReading(out, reading);
    }
    out.endArray();

    out.key("usbInputVoltage").value(s.usbInputVoltage());
    out.key("usbInputCurrent").value(s.usbInputCurrent());
    out.key("wirelessInputVoltage").value(s.wirelessInputVoltage());
    out.key("wirelessInputCurrent").value(s.wirelessInputCurrent());
    out.key("batteryRailVoltage").value(s.batteryRailVoltage());
    out.key("batteryRailCurrent").value(s.batteryRailCurrent());
    out.key("inputWatts").value(s.inputWatts());
    out.key("batteryWatts").value(s.batteryWatts());
    out.key("hottestSensor");
    writeOptionalReading(out, s.hottestSensor());
    out.key("temperaturesByZone").beginArray();
    // Each zone is written as its raw value through thermal_zone::rawValue, together with its
    // hottest value and its own readings.
    for (const ZoneTemperatures& zone : s.temperaturesByZone()) {
        out.beginObject();
        out.key("zone").value(thermal_zone::rawValue(zone.zone));
        out.key("hottest").value(zone.hottest);
        out.key("readings").beginArray();
        for (const Reading& reading : zone.readings) {
            writeReading(out, reading);
        }
        out.endArray();
        out.endObject();
    }
    out.endArray();

    out.key("isCharging").value(s.isCharging());
    out.key("externalConnected").value(s.externalConnected());
    out.key("isFullyCharged").value(s.isFullyCharged());
    out.key("percent").value(s.percent());
    out.key("isFinishingCharge").value(s.isFinishingCharge());
    out.key("lowPowerModeActive").value(s.lowPowerModeActive());
    out.key("rawChargeStatus").value(s.rawChargeStatus());
    out.key("isChargingOnHold").value(s.isChargingOnHold());
    out.key("statusText").value(s.statusText());
    out.key("percentIsApproximate").value(s.percentIsApproximate());
    out.key("timeRemainingMinutes").value(s.timeRemainingMinutes());
    out.key("timeRemainingIsEstimate").value(s.timeRemainingIsEstimate());
    out.key("cycleCount").value(s.cycleCount());
    out.key("designCapacity").value(s.designCapacity());
    out.key("maxCapacity").value(s.maxCapacity());
    out.key("designEnergyWattHours").value(s.designEnergyWattHours());
    out.key("fullEnergyWattHours").value(s.fullEnergyWattHours());
    // The adapter dictionary is written in full, followed by its separate name, maker, model,
    // serial and source values.
    out.key("adapter");
    writePropertyDictionary(out, s.adapter());
    out.key("adapterName").value(s.adapterName());
    out.key("adapterManufacturer").value(s.adapterManufacturer());
    out.key("adapterModel").value(s.adapterModel());
    out.key("adapterSerial").value(s.adapterSerial());
    out.key("adapterSource").value(s.adapterSource());
    out.key("isWirelessInput").value(s.isWirelessInput());
    out.key("pdProfiles").beginArray();
    for (const PDProfile& profile : s.pdProfiles()) {
        writeProfile(out, profile);
    }
    out.endArray();
    // activeProfile is null when the snapshot has no active profile.
    out.key("activeProfile");
    if (const auto profile = s.activeProfile()) {
        writeProfile(out, *profile);
    } else {
        out.null();
    }
    out.key("adapterRatedWatts").value(s.adapterRatedWatts());
    out.key("adapterUtilisation").value(s.adapterUtilisation());
    out.endObject();
}

// The snapshot part comes from monitor.snapshot(), the same snapshot that the monitor part's
// effective capacity is computed from.
QByteArray printDocument(const PowerMonitor& monitor, const DataSource& source) {
    JsonWriter out;
    out.beginObject();
    out.key("snapshot");
    writeSnapshot(out, monitor.snapshot());
    out.key("monitor");
    writeMonitor(out, monitor, source);
    out.endObject();
    // The writer's compact output is reformatted by prettyJson, and a newline is added to end the
    // printed document.
    return prettyJson(out.data()) + '\n';
}

} // namespace corvane
