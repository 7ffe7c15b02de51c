#pragma once

// Trace files: JSON Lines, UTF-8. Line 1 is the header, every further line one tick of the
// monitor with what each reader returned on that tick. Property values keep their type:
// true/false are booleans, a number written without fraction or exponent an integer, any
// other number a float, {"$data": base64} bytes, {"$date": seconds since 2001} a date,
// {"$float": "nan" | "inf" | "-inf"} a float that JSON cannot write as a number. A key
// missing from a tick means null or empty.

#include "model/property_value.h"
#include "model/reading.h"
#include "model/timestamp.h"
#include "platform/device_form.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

namespace corvane {

inline constexpr std::int64_t traceFormatVersion = 1;

// Line 1 of a trace: when it started, what it is, and which readers existed.
struct TraceHeader {
    Timestamp startedAt;
    QString description;
    bool demo = false;
    bool battery = true;
    bool sensors = true;
    // False: the accessory service could not be reached at all.
    bool accessories = true;
    // The thermal state and low-power flag read before the first tick, when the thermal
    // monitor was created; absent: those of the first tick.
    std::optional<std::int64_t> thermalState;
    std::optional<bool> lowPowerMode;
    // The kind of device recorded (for the heat map's outline); absent: not said.
    std::optional<DeviceForm> deviceForm;
    // The recorded machine's model and system, as the settings show them; absent: not said
    // (a replay then shows none, never those of the machine it plays on).
    std::optional<QString> model;
    std::optional<QString> system;

    friend bool operator==(const TraceHeader&, const TraceHeader&) = default;
};

// One tick: what every reader returned, `t` seconds after the trace's start.
struct TraceTick {
    double t = 0.0;
    std::optional<PropertyDictionary> registry;
    std::vector<PropertyDictionary> powerSources;
    std::optional<PropertyDictionary> adapterDetails;
    std::optional<PropertyDictionary> chargeStatus;
    std::int32_t chargeStatusError = 0;
    std::vector<Reading> readings;
    std::int64_t thermalState = 0;
    bool lowPowerMode = false;
    // The accessory objects, each as its declared properties; absent when the accessory
    // service had no device list.
    std::optional<std::vector<PropertyDictionary>> devices;

    friend bool operator==(const TraceTick&, const TraceTick&) = default;
};

// Why a line could not be read (without the line number, which the caller knows).
struct TraceError {
    QString message;
};

template <typename T> using TraceResult = std::variant<T, TraceError>;

TraceResult<TraceHeader> parseTraceHeader(const QByteArray& line);
TraceResult<TraceTick> parseTraceTick(const QByteArray& line);

// One line each, without the newline.
QByteArray writeTraceHeader(const TraceHeader& header);
QByteArray writeTraceTick(const TraceTick& tick);

// A property value in the trace's typed form, for documents that embed dictionaries.
class JsonWriter;
void writePropertyValue(JsonWriter& out, const PropertyValue& value);
void writePropertyDictionary(JsonWriter& out, const PropertyDictionary& dict);
// The dictionary, or null when it is absent.
void writePropertyDictionary(JsonWriter& out, const std::optional<PropertyDictionary>& dict);

} // namespace corvane
