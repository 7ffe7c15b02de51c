/*
 * Converts between trace lines and header and tick structures, each line being one JSON object. A
 * per-thread simdjson DOM parser reads the line, and its members are then walked key by key into a
 * TraceHeader or TraceTick. Property values nest as lists and dictionaries, and one-member objects
 * keyed "$data", "$date" or "$float" carry bytes, dates and non-finite floats, which plain JSON
 * cannot hold. Errors are text that each level prefixes with its key or position, so a message
 * names the path to the bad value. The write functions produce these same shapes through
 * JsonWriter.
 */
#include "platform/replay/trace_format.h"

#include "model/json_writer.h"

#include <simdjson.h>

#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <unordered_map>

namespace corvane {
namespace {

using simdjson::dom::element;
using simdjson::dom::element_type;

// The element as an object or array, held by value (the element must be one).
simdjson::dom::object objectOf(element e) {
    // Returns a default object when the element is not an object; every caller here checks the
    // element's type first.
    simdjson::dom::object obj;
    if (e.get_object().get(obj) != simdjson::SUCCESS) {
        return {};
    }
    return obj;
}

// Works like objectOf, for arrays; callers check for an array first.
simdjson::dom::array arrayOf(element e) {
    simdjson::dom::array array;
    if (e.get_array().get(array) != simdjson::SUCCESS) {
        return {};
    }
    return array;
}

// The view is passed with its length, so it needs no terminating null.
QString fromView(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// Keys, sensor names and status texts repeat on every line of a trace: each distinct text
// is converted once and then shared, so a line's dictionaries allocate no strings of their
// own. A trace could hold any number of distinct texts; past a bound they are converted
// each time instead of kept.
class TextCache {
public:
    // Looks the view up without building a std::string, through the transparent hash and
    // std::equal_to<>; a hit returns the stored QString, whose data the copy shares.
    QString text(std::string_view utf8) {
        if (const auto it = m_texts.find(utf8); it != m_texts.end()) {
            return it->second;
        }
        QString converted = fromView(utf8);
        // Only the first 4096 distinct texts of at most 256 bytes are stored; any other text is
        // converted on each call, so the cache's memory stays bounded however many texts a trace
        // holds.
        if (m_texts.size() < maxEntries && utf8.size() <= maxLength) {
            m_texts.emplace(std::string(utf8), converted);
        }
        return converted;
    }

private:
    static constexpr std::size_t maxEntries = 4096;
    static constexpr std::size_t maxLength = 256;
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const {
            return std::hash<std::string_view>{}(s);
        }
    };
    // Keys are owned copies because the views point into the parser's buffer, which the next parse
    // on the thread reuses.
    std::unordered_map<std::string, QString, Hash, std::equal_to<>> m_texts;
};

// Lines are parsed on the thread that reads the trace; a cache per thread needs no lock.
QString sharedText(std::string_view utf8) {
    thread_local TextCache cache;
    return cache.text(utf8);
}

QString quoted(std::string_view key) { return QLatin1Char('"') + fromView(key) + QLatin1Char('"'); }

// Conversion errors travel up as text; each level puts its key or position in front.
using Failure = std::optional<QString>;

// Adds a space except before an index: "list" with "[2] is null, …" gives "list"[2] is null, …,
// while "k" with "is null, …" gives "k" is null, …. An empty failure passes through as success.
Failure at(const QString& where, const Failure& inner) {
    if (!inner) {
        return inner;
    }
    return inner->startsWith(QLatin1Char('[')) ? where + *inner : where + QLatin1Char(' ') + *inner;
}

Failure toPropertyValue(element e, PropertyValue& out);

// Null members are skipped, a repeated key keeps its last value through insert_or_assign, and the
// first failing member stops the walk with its quoted key in front, leaving out partly filled.
Failure toPropertyDictionary(simdjson::dom::object obj, PropertyDictionary& out) {
    for (auto field : obj) {
        if (field.value.is_null()) {
            continue; // a null member is a missing key
        }
        PropertyValue v;
        if (auto f = toPropertyValue(field.value, v)) {
            return at(quoted(field.key), f);
        }
        out.insert_or_assign(sharedText(field.key), std::move(v));
    }
    return std::nullopt;
}

// {"$data": …}, {"$date": …} and {"$float": …}; nothing when the object is a plain dictionary.
std::optional<Failure> toMarkedValue(simdjson::dom::object obj, PropertyValue& out) {
    // Has three outcomes. nullopt means a plain dictionary, an empty Failure means out holds the
    // marked value, and a Failure with text means a marker with a wrong value. Only one-member
    // objects qualify, so {"$data": "…", "x": 1} stays a dictionary with a "$data" key.
    if (obj.size() != 1) {
        return std::nullopt;
    }
    const auto field = *obj.begin();
    if (field.key == "$data") {
        std::string_view text;
        if (field.value.get_string().get(text) != simdjson::SUCCESS) {
            return Failure(QStringLiteral("\"$data\" must be base64 text"));
        }
        // AbortOnBase64DecodingErrors makes any invalid character fail the decode instead of being
        // skipped.
        auto decoded = QByteArray::fromBase64Encoding(
            QByteArray(text.data(), static_cast<qsizetype>(text.size())),
            QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded) {
            return Failure(QStringLiteral("\"$data\" is not valid base64"));
        }
        out = PropertyValue(std::move(*decoded));
        return Failure();
    }
    if (field.key == "$date") {
        double seconds = 0.0;
        // The is_number check rejects numeric strings and booleans; an integer is accepted and
        // read as a double.
        if (!field.value.is_number() || field.value.get_double().get(seconds) != simdjson::SUCCESS) {
            return Failure(QStringLiteral("\"$date\" must be a number of seconds"));
        }
        out = PropertyValue(Timestamp::fromSince2001(seconds));
        return Failure();
    }
    // Only the three texts for non-finite values are accepted, the same ones writePropertyValue
    // writes; a finite number under this key is an error.
    if (field.key == "$float") {
        std::string_view text;
        if (field.value.get_string().get(text) == simdjson::SUCCESS) {
            if (text == "nan") {
                out = PropertyValue(std::numeric_limits<double>::quiet_NaN());
                return Failure();
            }
            if (text == "inf" || text == "-inf") {
                const double inf = std::numeric_limits<double>::infinity();
                out = PropertyValue(text == "inf" ? inf : -inf);
                return Failure();
            }
        }
        return Failure(QStringLiteral("\"$float\" must be \"nan\", \"inf\" or \"-inf\""));
    }
    return std::nullopt;
}

// value_unsafe is used because the switch has already established the element's type.
Failure toPropertyValue(element e, PropertyValue& out) {
    switch (e.type()) {
    case element_type::BOOL:
        out = PropertyValue(bool(e.get_bool().value_unsafe()));
        return std::nullopt;
    case element_type::INT64:
        out = PropertyValue(std::int64_t(e.get_int64().value_unsafe()));
        return std::nullopt;
    // simdjson gives this type to integers above the signed 64-bit maximum, which have no int64
    // form.
    case element_type::UINT64:
        return QStringLiteral("holds an integer beyond the 64-bit signed range");
    case element_type::DOUBLE:
        out = PropertyValue(double(e.get_double().value_unsafe()));
        return std::nullopt;
    case element_type::STRING:
        out = PropertyValue(sharedText(e.get_string().value_unsafe()));
        return std::nullopt;
    case element_type::ARRAY: {
        PropertyList list;
        qsizetype i = 0;
        // A null item is an error rather than skipped, since a list has no missing positions; a
        // nested failure gets the item's position in front, e.g. "[2] holds an integer beyond the
        // 64-bit signed range".
        for (element item : arrayOf(e)) {
            if (item.is_null()) {
                return QStringLiteral("[%1] is null, which is not a property value").arg(i);
            }
            PropertyValue v;
            if (auto f = toPropertyValue(item, v)) {
                return at(QStringLiteral("[%1]").arg(i), f);
            }
            list.push_back(std::move(v));
            ++i;
        }
        out = PropertyValue(std::move(list));
        return std::nullopt;
    }
    case element_type::OBJECT: {
        auto obj = objectOf(e);
        // Marked forms are tried first; any other object is read as a dictionary.
        if (auto marked = toMarkedValue(obj, out)) {
            return *marked;
        }
        PropertyDictionary dict;
        if (auto f = toPropertyDictionary(obj, dict)) {
            return f;
        }
        out = PropertyValue(std::move(dict));
        return std::nullopt;
    }
    case element_type::NULL_VALUE:
        return QStringLiteral("is null, which is not a property value");
    }
    // Reached only for a type the switch does not name.
    return QStringLiteral("has an unknown JSON type");
}

// The parsed line stays valid until the next parse on this thread.
TraceResult<element> parseLine(const QByteArray& line) {
    // One parser per thread serves every line; the returned element points into its buffer, so the
    // element and any views taken from it must be used before the next parse on this thread.
    thread_local simdjson::dom::parser parser;
    element root;
    const auto error = parser.parse(line.constData(), static_cast<size_t>(line.size())).get(root);
    if (error != simdjson::SUCCESS) {
        return TraceError{QStringLiteral("not valid JSON (%1)")
                              .arg(QString::fromUtf8(simdjson::error_message(error)))};
    }
    // Header and tick lines must both be objects, which lets callers iterate the root through
    // objectOf.
    if (!root.is_object()) {
        return TraceError{QStringLiteral("not a JSON object")};
    }
    return root;
}

// For example, key t with "must be a number of seconds" gives "t" must be a number of seconds.
TraceError fieldError(std::string_view key, const QString& what) {
    return TraceError{quoted(key) + QLatin1Char(' ') + what};
}

std::optional<bool> asBool(element e) {
    bool b = false;
    if (e.get_bool().get(b) != simdjson::SUCCESS) {
        return std::nullopt;
    }
    return b;
}

// Accepts integers and floats alike; an integer comes back converted to double.
std::optional<double> asNumber(element e) {
    double d = 0.0;
    if (!e.is_number() || e.get_double().get(d) != simdjson::SUCCESS) {
        return std::nullopt;
    }
    return d;
}

// Only elements simdjson typed INT64 pass, so 2.0 or an integer above the signed 64-bit range is
// rejected.
std::optional<std::int64_t> asInteger(element e) {
    std::int64_t i = 0;
    if (e.type() != element_type::INT64 || e.get_int64().get(i) != simdjson::SUCCESS) {
        return std::nullopt;
    }
    return i;
}

// An object or null (or a missing key) into an optional dictionary.
std::optional<TraceError> optionalDictionary(std::string_view key, element e,
                                             std::optional<PropertyDictionary>& out) {
    // A null value clears out and a valid object replaces it; a failing object leaves out
    // untouched and returns the failure under the key, e.g. "registry" "Cycles" holds an integer
    // beyond the 64-bit signed range.
    if (e.is_null()) {
        out.reset();
        return std::nullopt;
    }
    if (!e.is_object()) {
        return fieldError(key, QStringLiteral("must be an object or null"));
    }
    PropertyDictionary dict;
    if (auto f = toPropertyDictionary(objectOf(e), dict)) {
        return TraceError{at(quoted(key), f).value()};
    }
    out = std::move(dict);
    return std::nullopt;
}

// An array of objects (or null) into dictionaries; `member` names the key inside each
// element whose object is the dictionary, or is empty when the element itself is.
std::optional<TraceError> dictionaryList(std::string_view key, element e, const char* member,
                                         std::vector<PropertyDictionary>& out) {
    // Cleared first, so the list holds only this line's entries, even when the value is null.
    out.clear();
    if (e.is_null()) {
        return std::nullopt;
    }
    if (!e.is_array()) {
        return fieldError(key, QStringLiteral("must be an array or null"));
    }
    qsizetype i = 0;
    for (element item : arrayOf(e)) {
        const qsizetype position = i++;
        // Built only for an error: a line has many elements and usually none.
        const auto where = [&] { return quoted(key) + QStringLiteral("[%1]").arg(position); };
        if (!item.is_object()) {
            return TraceError{where() + QStringLiteral(" must be an object")};
        }
        element source = item;
        // With a member name, an element that lacks the member or holds null there gives an empty
        // dictionary, so the list keeps one entry per element and positions stay aligned.
        if (*member) {
            element found;
            if (objectOf(item).at_key(member).get(found) != simdjson::SUCCESS || found.is_null()) {
                out.emplace_back();
                continue;
            }
            source = found;
            if (!source.is_object()) {
                return TraceError{where() + QStringLiteral(" \"%1\" must be an object").arg(
                                              QString::fromUtf8(member))};
            }
        }
        PropertyDictionary dict;
        if (auto f = toPropertyDictionary(objectOf(source), dict)) {
            // The location names the list position and, when one is used, the member, e.g.
            // "devices"[1] "properties" before the inner failure.
            return TraceError{at(*member ? where() + QStringLiteral(" \"%1\"").arg(
                                                         QString::fromUtf8(member))
                                         : where(),
                                 f)
                                  .value()};
        }
        out.push_back(std::move(dict));
    }
    return std::nullopt;
}

// Each reading takes its array position as index unless it has its own "index", and "value" is
// required. "name" and "kind" keep Reading's defaults when absent, unknown keys are ignored, and a
// kind readingKindFromRaw does not know becomes other.
std::optional<TraceError> readingList(element e, std::vector<Reading>& out) {
    out.clear();
    if (e.is_null()) {
        return std::nullopt;
    }
    if (!e.is_array()) {
        return fieldError("readings", QStringLiteral("must be an array or null"));
    }
    std::int64_t position = 0;
    for (element item : arrayOf(e)) {
        // Built only for an error, as above.
        const auto where = [position] { return QStringLiteral("\"readings\"[%1]").arg(position); };
        if (!item.is_object()) {
            return TraceError{where() + QStringLiteral(" must be an object")};
        }
        Reading reading;
        reading.index = position;
        bool hasValue = false;
        for (auto field : objectOf(item)) {
            if (field.key == "name") {
                std::string_view name;
                if (field.value.get_string().get(name) != simdjson::SUCCESS) {
                    return TraceError{where() + QStringLiteral(" \"name\" must be text")};
                }
                reading.name = sharedText(name);
            } else if (field.key == "kind") {
                const auto raw = asInteger(field.value);
                if (!raw) {
                    return TraceError{where() + QStringLiteral(" \"kind\" must be an integer")};
                }
                reading.kind = readingKindFromRaw(*raw).value_or(Reading::Kind::other);
            } else if (field.key == "value") {
                const auto value = asNumber(field.value);
                if (!value) {
                    return TraceError{where() + QStringLiteral(" \"value\" must be a number")};
                }
                reading.value = *value;
                hasValue = true;
            } else if (field.key == "index") {
                const auto index = asInteger(field.value);
                if (!index) {
                    return TraceError{where() + QStringLiteral(" \"index\" must be an integer")};
                }
                reading.index = *index;
            }
        }
        if (!hasValue) {
            return TraceError{where() + QStringLiteral(" has no \"value\"")};
        }
        out.push_back(std::move(reading));
        ++position;
    }
    return std::nullopt;
}

// "index" is written only when it differs from the position, because the reader defaults to the
// position: the third reading with index 2 writes no index, while index 7 writes "index":7.
void writeReading(JsonWriter& out, const Reading& reading, std::int64_t position) {
    out.beginObject();
    out.key("name").value(reading.name);
    out.key("kind").value(static_cast<std::int64_t>(reading.kind));
    out.key("value").value(reading.value);
    if (reading.index != position) {
        out.key("index").value(reading.index);
    }
    out.endObject();
}

} // namespace

// Mirrors toPropertyValue: scalars and finite floats go out as plain JSON, non-finite floats,
// bytes and dates as one-member marked objects, and lists and dictionaries recursively.
void writePropertyValue(JsonWriter& out, const PropertyValue& value) {
    switch (value.type()) {
    case PropertyValue::Type::Integer:
        out.value(*value.integer());
        return;
    case PropertyValue::Type::Float: {
        const double f = *value.floating();
        if (std::isfinite(f)) {
            out.value(f);
        } else {
            out.beginObject().key("$float");
            // NaN writes "nan", positive infinity "inf" and negative infinity "-inf", the three
            // texts toMarkedValue accepts.
            out.value(std::isnan(f) ? "nan" : (f > 0 ? "inf" : "-inf"));
            out.endObject();
        }
        return;
    }
    case PropertyValue::Type::Boolean:
        out.value(*value.boolean());
        return;
    case PropertyValue::Type::Text:
        out.value(*value.text());
        return;
    case PropertyValue::Type::Bytes:
        // toBase64 yields ASCII, so reading it as Latin-1 keeps every byte.
        out.beginObject().key("$data").value(QString::fromLatin1(value.bytes()->toBase64()));
        out.endObject();
        return;
    case PropertyValue::Type::Date:
        out.beginObject().key("$date").value(value.date()->seconds).endObject();
        return;
    case PropertyValue::Type::List:
        out.beginArray();
        for (const auto& item : *value.list()) {
            writePropertyValue(out, item);
        }
        out.endArray();
        return;
    case PropertyValue::Type::Dictionary:
        writePropertyDictionary(out, *value.dictionary());
        return;
    }
}

void writePropertyDictionary(JsonWriter& out, const PropertyDictionary& dict) {
    out.beginObject();
    for (const auto& [key, item] : dict) {
        out.key(key);
        writePropertyValue(out, item);
    }
    out.endObject();
}

// An absent dictionary is written as null, which optionalDictionary reads back as absent.
void writePropertyDictionary(JsonWriter& out, const std::optional<PropertyDictionary>& dict) {
    if (dict) {
        writePropertyDictionary(out, *dict);
    } else {
        out.null();
    }
}

// Keys may come in any order and unknown keys are ignored. A field of the wrong type fails at
// once, while the required version and start are checked after the walk. A null description, model
// or system is skipped and leaves the header's default.
TraceResult<TraceHeader> parseTraceHeader(const QByteArray& line) {
    auto parsed = parseLine(line);
    if (auto error = std::get_if<TraceError>(&parsed)) {
        return *error;
    }
    TraceHeader header;
    std::optional<std::int64_t> version;
    bool hasStart = false;
    for (auto field : objectOf(std::get<element>(parsed))) {
        const std::string_view key = field.key;
        if (key == "corvaneTrace") {
            version = asInteger(field.value);
            if (!version) {
                return fieldError(key, QStringLiteral("must be an integer"));
            }
        } else if (key == "startedAt") {
            const auto seconds = asNumber(field.value);
            if (!seconds) {
                return fieldError(key, QStringLiteral("must be a number of seconds"));
            }
            header.startedAt = Timestamp::fromSince2001(*seconds);
            hasStart = true;
        } else if (key == "description") {
            std::string_view text;
            if (field.value.is_null()) {
                continue;
            }
            if (field.value.get_string().get(text) != simdjson::SUCCESS) {
                return fieldError(key, QStringLiteral("must be text"));
            }
            header.description = fromView(text);
        } else if (key == "thermalState") {
            header.thermalState = asInteger(field.value);
            if (!header.thermalState) {
                return fieldError(key, QStringLiteral("must be an integer"));
            }
        } else if (key == "lowPowerMode") {
            header.lowPowerMode = asBool(field.value);
            if (!header.lowPowerMode) {
                return fieldError(key, QStringLiteral("must be true or false"));
            }
        } else if (key == "deviceForm") {
            std::string_view text;
            // The result of deviceFormFromName is stored and tested in one step; a name it does
            // not recognise fails.
            if (field.value.get_string().get(text) != simdjson::SUCCESS ||
                !(header.deviceForm = deviceFormFromName(fromView(text)))) {
                return fieldError(key, QStringLiteral("must be \"phone\", \"laptop\" or \"desktop\""));
            }
        } else if (key == "model" || key == "system") {
            if (field.value.is_null()) {
                continue;
            }
            std::string_view text;
            if (field.value.get_string().get(text) != simdjson::SUCCESS) {
                return fieldError(key, QStringLiteral("must be text"));
            }
            (key == "model" ? header.model : header.system) = fromView(text);
        } else if (key == "demo" || key == "battery" || key == "sensors" ||
                   key == "accessories") {
            const auto flag = asBool(field.value);
            if (!flag) {
                return fieldError(key, QStringLiteral("must be true or false"));
            }
            bool& target = key == "demo"      ? header.demo
                           : key == "battery" ? header.battery
                           : key == "sensors" ? header.sensors
                                              : header.accessories;
            target = *flag;
        }
    }
    // A missing version is reported first, so a line that is not a trace header at all gets this
    // message rather than a missing-start one.
    if (!version) {
        return TraceError{QStringLiteral("not a Corvane trace header (no \"corvaneTrace\")")};
    }
    // Only the exact traceFormatVersion is read; both older and newer numbers fail.
    if (*version != traceFormatVersion) {
        return TraceError{QStringLiteral("trace format version %1 is not supported (this "
                                         "program reads version %2)")
                              .arg(*version)
                              .arg(traceFormatVersion)};
    }
    if (!hasStart) {
        return TraceError{QStringLiteral("the header has no \"startedAt\"")};
    }
    return header;
}

// Only "t" is required. A helper's failure is kept in error and returned after its branch, so the
// first bad field ends the parse.
TraceResult<TraceTick> parseTraceTick(const QByteArray& line) {
    auto parsed = parseLine(line);
    if (auto error = std::get_if<TraceError>(&parsed)) {
        return *error;
    }
    TraceTick tick;
    bool hasTime = false;
    for (auto field : objectOf(std::get<element>(parsed))) {
        const std::string_view key = field.key;
        std::optional<TraceError> error;
        if (key == "t") {
            const auto t = asNumber(field.value);
            if (!t) {
                return fieldError(key, QStringLiteral("must be a number of seconds"));
            }
            tick.t = *t;
            hasTime = true;
        } else if (key == "registry") {
            error = optionalDictionary(key, field.value, tick.registry);
        } else if (key == "powerSources") {
            error = dictionaryList(key, field.value, "", tick.powerSources);
        } else if (key == "adapterDetails") {
            error = optionalDictionary(key, field.value, tick.adapterDetails);
        } else if (key == "chargeStatus") {
            error = optionalDictionary(key, field.value, tick.chargeStatus);
        } else if (key == "chargeStatusError") {
            const auto code = asInteger(field.value);
            // The code must fit in 32 bits: 2147483647 is accepted and 2147483648 fails.
            if (!code || *code < std::numeric_limits<std::int32_t>::min() ||
                *code > std::numeric_limits<std::int32_t>::max()) {
                return fieldError(key, QStringLiteral("must be a 32-bit integer"));
            }
            tick.chargeStatusError = static_cast<std::int32_t>(*code);
        } else if (key == "readings") {
            error = readingList(field.value, tick.readings);
        } else if (key == "thermalState") {
            const auto state = asInteger(field.value);
            if (!state) {
                return fieldError(key, QStringLiteral("must be an integer"));
            }
            tick.thermalState = *state;
        } else if (key == "lowPowerMode") {
            const auto flag = asBool(field.value);
            if (!flag) {
                return fieldError(key, QStringLiteral("must be true or false"));
            }
            tick.lowPowerMode = *flag;
        } else if (key == "devices") {
            // null leaves the tick without a device list, which stays distinct from an empty
            // array, a present list with no devices.
            if (field.value.is_null()) {
                tick.devices.reset();
            } else {
                std::vector<PropertyDictionary> devices;
                error = dictionaryList(key, field.value, "properties", devices);
                tick.devices = std::move(devices);
            }
        }
        if (error) {
            return *error;
        }
    }
    if (!hasTime) {
        return TraceError{QStringLiteral("the tick has no \"t\"")};
    }
    return tick;
}

// The version, start, description and four flags are always written; the optional fields are
// written only when present, so reading back leaves them absent.
QByteArray writeTraceHeader(const TraceHeader& header) {
    JsonWriter out;
    out.beginObject();
    out.key("corvaneTrace").value(traceFormatVersion);
    out.key("startedAt").value(header.startedAt.seconds);
    out.key("description").value(header.description);
    out.key("demo").value(header.demo);
    out.key("battery").value(header.battery);
    out.key("sensors").value(header.sensors);
    out.key("accessories").value(header.accessories);
    if (header.thermalState) {
        out.key("thermalState").value(*header.thermalState);
    }
    if (header.lowPowerMode) {
        out.key("lowPowerMode").value(*header.lowPowerMode);
    }
    if (header.deviceForm) {
        out.key("deviceForm").value(deviceFormName(*header.deviceForm));
    }
    if (header.model) {
        out.key("model").value(*header.model);
    }
    if (header.system) {
        out.key("system").value(*header.system);
    }
    out.endObject();
    return out.take();
}

// Every tick field is written, with absent dictionaries and an absent device list as null, so
// parseTraceTick restores the same present or absent values.
QByteArray writeTraceTick(const TraceTick& tick) {
    JsonWriter out;
    out.beginObject();
    out.key("t").value(tick.t);
    out.key("registry");
    writePropertyDictionary(out, tick.registry);
    out.key("powerSources").beginArray();
    for (const auto& source : tick.powerSources) {
        writePropertyDictionary(out, source);
    }
    out.endArray();
    out.key("adapterDetails");
    writePropertyDictionary(out, tick.adapterDetails);
    out.key("chargeStatus");
    writePropertyDictionary(out, tick.chargeStatus);
    out.key("chargeStatusError").value(std::int64_t{tick.chargeStatusError});
    out.key("readings").beginArray();
    for (std::size_t i = 0; i < tick.readings.size(); ++i) {
        writeReading(out, tick.readings[i], static_cast<std::int64_t>(i));
    }
    out.endArray();
    out.key("thermalState").value(tick.thermalState);
    out.key("lowPowerMode").value(tick.lowPowerMode);
    out.key("devices");
    if (tick.devices) {
        out.beginArray();
        for (const auto& device : *tick.devices) {
            // Each device dictionary is wrapped under "properties", the member that parseTraceTick
            // tells dictionaryList to read for devices.
            out.beginObject().key("properties");
            writePropertyDictionary(out, device);
            out.endObject();
        }
        out.endArray();
    } else {
        out.null();
    }
    out.endObject();
    return out.take();
}

} // namespace corvane
