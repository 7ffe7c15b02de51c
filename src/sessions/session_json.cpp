#include "sessions/session_json.h"

#include "model/json_writer.h"

#include <simdjson.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>

namespace corvane {

// ---------------------------------------------------------------------------------------
// Writing: a compact document through the program's JSON writer, floats in their shortest
// form (the reader takes integers and floats alike).
// ---------------------------------------------------------------------------------------

namespace {

void writeSample(JsonWriter& w, const ChargeSample& s) {
    w.beginObject();
    w.key("offset").value(s.offset);
    w.key("inputWatts").value(s.inputWatts);
    w.key("batteryWatts").value(s.batteryWatts);
    w.key("percent").value(s.percent);
    if (s.batteryTemperature) w.key("batteryTemperature").value(*s.batteryTemperature);
    if (s.hottestTemperature) w.key("hottestTemperature").value(*s.hottestTemperature);
    w.key("throttled").value(s.throttled);
    w.endObject();
}

void writeSession(JsonWriter& w, const ChargeSession& s) {
    w.beginObject();
    w.key("id").value(s.id);
    w.key("start").value(s.start.seconds);
    if (s.end) w.key("end").value(s.end->seconds);
    w.key("startPercent").value(s.startPercent);
    w.key("endPercent").value(s.endPercent);
    w.key("totals").beginObject();
    w.key("inputWattHours").value(s.totals.inputWattHours);
    w.key("batteryWattHours").value(s.totals.batteryWattHours);
    w.key("batteryMilliAmpHours").value(s.totals.batteryMilliAmpHours);
    w.key("integratedSeconds").value(s.totals.integratedSeconds);
    w.endObject();
    w.key("samples").beginArray();
    for (const ChargeSample& sample : s.samples) {
        writeSample(w, sample);
        if (w.wroteNonFinite()) break; // the session is refused whatever follows
    }
    w.endArray();
    w.key("peakInputWatts").value(s.peakInputWatts);
    w.key("peakBatteryWatts").value(s.peakBatteryWatts);
    if (s.peakBatteryTemperature) w.key("peakBatteryTemperature").value(*s.peakBatteryTemperature);
    if (s.adapterName) w.key("adapterName").value(*s.adapterName);
    if (s.adapterRatedWatts) w.key("adapterRatedWatts").value(*s.adapterRatedWatts);
    w.key("isWireless").value(s.isWireless);
    w.key("throttledSeconds").value(s.throttledSeconds);
    if (s.heldAtLimit) w.key("heldAtLimit").value(*s.heldAtLimit);
    w.endObject();
}

// A sample with every value at full precision takes about 200 bytes, the rest of a session
// under 700: enough room up front that the buffer rarely has to grow.
JsonWriter sessionWriter(std::size_t sessions, std::size_t samples) {
    JsonWriter w(JsonWriter::Floats::bare);
    w.reserve(static_cast<qsizetype>(2 + sessions * 700 + samples * 200));
    return w;
}

} // namespace

std::optional<QByteArray> encodeSessions(const std::vector<ChargeSession>& sessions) {
    std::size_t samples = 0;
    for (const ChargeSession& s : sessions) samples += s.samples.size();
    JsonWriter w = sessionWriter(sessions.size(), samples);
    w.beginArray();
    for (const ChargeSession& session : sessions) {
        writeSession(w, session);
        if (w.wroteNonFinite()) {
            return std::nullopt;
        }
    }
    w.endArray();
    return w.take();
}

QByteArray encodeWritableSessions(const std::vector<const ChargeSession*>& sessions,
                                  std::size_t* skipped) {
    std::size_t samples = 0;
    for (const ChargeSession* s : sessions) samples += s->samples.size();
    JsonWriter w = sessionWriter(sessions.size(), samples);
    w.beginArray();
    std::size_t left = 0;
    for (const ChargeSession* session : sessions) {
        const JsonWriter::Mark mark = w.mark();
        writeSession(w, *session);
        if (w.wroteNonFinite()) {
            w.rewind(mark); // one unwritable session must not cost the others
            ++left;
        }
    }
    w.endArray();
    if (skipped) {
        *skipped = left;
    }
    return w.take();
}

// ---------------------------------------------------------------------------------------
// Reading: simdjson's On-Demand parser, walking every value of the document so that any
// malformed part, even under a key the records do not know, rejects the whole document.
// ---------------------------------------------------------------------------------------

namespace {

using simdjson::error_code;
using simdjson::SUCCESS;
using simdjson::ondemand::json_type;
using Value = simdjson::ondemand::value;

// Nesting allowed inside values the records do not know; deeper documents are refused
// rather than walked, so that no input can exhaust the stack. Well inside the parser's own
// limit of 1024 levels, which it does not check itself.
constexpr int kMaxDepth = 512;
static_assert(kMaxDepth + 8 < static_cast<int>(simdjson::DEFAULT_MAX_DEPTH));

constexpr error_code kReject = simdjson::INCORRECT_TYPE;

#define CORVANE_TRY(expr)                                                                  \
    do {                                                                                   \
        if (const error_code e_ = (expr); e_ != SUCCESS) {                                 \
            return e_;                                                                     \
        }                                                                                  \
    } while (false)

error_code readDouble(Value v, double& out) {
    CORVANE_TRY(v.get_double().get(out));
    return std::isfinite(out) ? SUCCESS : kReject;
}

// An integer field takes any JSON number whose value is a whole number within the 64-bit
// range: 3 and 3.0 and 3e0 all read as 3; 3.5 and 1e19 are refused.
error_code readInteger(Value v, std::int64_t& out) {
    if (v.get_int64().get(out) == SUCCESS) {
        return SUCCESS;
    }
    double d = 0.0;
    CORVANE_TRY(v.get_double().get(d));
    constexpr double kLimit = 9223372036854775808.0; // 2^63
    if (!(d >= -kLimit && d < kLimit) || std::trunc(d) != d) {
        return kReject;
    }
    out = static_cast<std::int64_t>(d);
    return SUCCESS;
}

error_code readBool(Value v, bool& out) { return v.get_bool().get(out); }

template <typename T, typename Reader>
error_code readOptional(Value v, std::optional<T>& out, Reader read) {
    bool isNull = false;
    if (v.is_null().get(isNull) == SUCCESS && isNull) {
        out.reset();
        return SUCCESS;
    }
    T value{};
    CORVANE_TRY(read(v, value));
    out = std::move(value);
    return SUCCESS;
}

error_code readText(Value v, QString& out) {
    std::string_view text;
    CORVANE_TRY(v.get_string().get(text));
    out = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    return SUCCESS;
}

// The 36-character 8-4-4-4-12 form; either case of hex digit is read.
error_code readUuid(Value v, QUuid& out) {
    std::string_view text;
    CORVANE_TRY(v.get_string().get(text));
    const std::optional<QUuid> id = parseSessionId(text);
    if (!id) {
        return kReject;
    }
    out = *id;
    return SUCCESS;
}

// A member's key. Keys written without escapes (all of ours) are compared in place; one
// with an escape is decoded first, so that "st\u0061rt" still means "start".
error_code readKey(simdjson::ondemand::field& field, std::string_view& key) {
    const char* const raw = field.key().raw();
    const char* end = raw;
    while (*end != '"' && *end != '\\') { // the text was checked to close every string
        ++end;
    }
    if (*end == '"') {
        key = std::string_view(raw, static_cast<std::size_t>(end - raw));
        return SUCCESS;
    }
    return field.unescaped_key().get(key);
}

// Checks a value the records do not use: it must still be well-formed JSON.
error_code validate(Value v, int depth) {
    if (depth > kMaxDepth) {
        return simdjson::DEPTH_ERROR;
    }
    json_type type{};
    CORVANE_TRY(v.type().get(type));
    switch (type) {
    case json_type::array: {
        simdjson::ondemand::array array;
        CORVANE_TRY(v.get_array().get(array));
        for (auto element : array) {
            Value child;
            CORVANE_TRY(element.get(child));
            CORVANE_TRY(validate(child, depth + 1));
        }
        return SUCCESS;
    }
    case json_type::object: {
        simdjson::ondemand::object object;
        CORVANE_TRY(v.get_object().get(object));
        for (auto field : object) {
            std::string_view key;
            CORVANE_TRY(field.unescaped_key().get(key));
            Value child;
            CORVANE_TRY(field.value().get(child));
            CORVANE_TRY(validate(child, depth + 1));
        }
        return SUCCESS;
    }
    case json_type::number: {
        double ignored = 0.0;
        return v.get_double().get(ignored);
    }
    case json_type::string: {
        std::string_view ignored;
        return v.get_string().get(ignored);
    }
    case json_type::boolean: {
        bool ignored = false;
        return v.get_bool().get(ignored);
    }
    case json_type::null: {
        bool isNull = false;
        CORVANE_TRY(v.is_null().get(isNull));
        return isNull ? SUCCESS : kReject;
    }
    }
    return kReject;
}

// Walks one object, handing each known key's value to `onKey(index, value)` and checking
// that every key whose bit is in `required` appeared. A known key given twice is refused:
// which of the two was meant cannot be told.
template <std::size_t N, typename OnKey>
error_code readObject(Value v, const std::string_view (&keys)[N], std::uint32_t required,
                      int depth, OnKey onKey) {
    static_assert(N <= 32);
    simdjson::ondemand::object object;
    CORVANE_TRY(v.get_object().get(object));
    std::uint32_t seen = 0;
    for (auto result : object) {
        simdjson::ondemand::field field;
        CORVANE_TRY(std::move(result).get(field));
        std::string_view key;
        CORVANE_TRY(readKey(field, key));
        Value value = field.value();
        std::size_t index = 0;
        while (index < N && keys[index] != key) {
            ++index;
        }
        if (index == N) {
            CORVANE_TRY(validate(value, depth + 1));
            continue;
        }
        const std::uint32_t bit = 1U << index;
        if (seen & bit) {
            return kReject;
        }
        seen |= bit;
        CORVANE_TRY(onKey(index, value));
    }
    return (seen & required) == required ? SUCCESS : kReject;
}

constexpr std::uint32_t bits(std::initializer_list<int> indexes) {
    std::uint32_t mask = 0;
    for (const int i : indexes) {
        mask |= 1U << i;
    }
    return mask;
}

error_code readTotals(Value v, EnergyTotals& t, int depth) {
    static constexpr std::string_view keys[] = {"inputWattHours", "batteryWattHours",
                                                "batteryMilliAmpHours", "integratedSeconds"};
    return readObject(v, keys, bits({0, 1, 2, 3}), depth, [&](std::size_t i, Value value) {
        switch (i) {
        case 0: return readDouble(value, t.inputWattHours);
        case 1: return readDouble(value, t.batteryWattHours);
        case 2: return readDouble(value, t.batteryMilliAmpHours);
        default: return readDouble(value, t.integratedSeconds);
        }
    });
}

error_code readSample(Value v, ChargeSample& s, int depth) {
    static constexpr std::string_view keys[] = {"offset",  "inputWatts",         "batteryWatts",
                                                "percent", "batteryTemperature", "hottestTemperature",
                                                "throttled"};
    return readObject(v, keys, bits({0, 1, 2, 3, 6}), depth, [&](std::size_t i, Value value) {
        switch (i) {
        case 0: return readDouble(value, s.offset);
        case 1: return readDouble(value, s.inputWatts);
        case 2: return readDouble(value, s.batteryWatts);
        case 3: return readInteger(value, s.percent);
        case 4: return readOptional(value, s.batteryTemperature, readDouble);
        case 5: return readOptional(value, s.hottestTemperature, readDouble);
        default: return readBool(value, s.throttled);
        }
    });
}

error_code readSamples(Value v, std::vector<ChargeSample>& samples, int depth) {
    simdjson::ondemand::array array;
    CORVANE_TRY(v.get_array().get(array));
    for (auto element : array) {
        Value child;
        CORVANE_TRY(element.get(child));
        CORVANE_TRY(readSample(child, samples.emplace_back(), depth + 1));
    }
    return SUCCESS;
}

error_code readTimestamp(Value v, Timestamp& out) { return readDouble(v, out.seconds); }

error_code readSession(Value v, ChargeSession& s, int depth) {
    static constexpr std::string_view keys[] = {
        "id",           "start",          "end",              "startPercent",
        "endPercent",   "totals",         "samples",          "peakInputWatts",
        "peakBatteryWatts", "peakBatteryTemperature", "adapterName", "adapterRatedWatts",
        "isWireless",   "throttledSeconds", "heldAtLimit"};
    return readObject(
        v, keys, bits({0, 1, 3, 4, 5, 6, 7, 8, 12, 13}), depth, [&](std::size_t i, Value value) {
            switch (i) {
            case 0: return readUuid(value, s.id);
            case 1: return readTimestamp(value, s.start);
            case 2: return readOptional(value, s.end, readTimestamp);
            case 3: return readInteger(value, s.startPercent);
            case 4: return readInteger(value, s.endPercent);
            case 5: return readTotals(value, s.totals, depth + 1);
            case 6: return readSamples(value, s.samples, depth + 1);
            case 7: return readDouble(value, s.peakInputWatts);
            case 8: return readDouble(value, s.peakBatteryWatts);
            case 9: return readOptional(value, s.peakBatteryTemperature, readDouble);
            case 10: return readOptional(value, s.adapterName, readText);
            case 11: return readOptional(value, s.adapterRatedWatts, readDouble);
            case 12: return readBool(value, s.isWireless);
            case 13: return readDouble(value, s.throttledSeconds);
            default: return readOptional(value, s.heldAtLimit, readInteger);
            }
        });
}

error_code readDocument(simdjson::ondemand::document& doc, std::vector<ChargeSession>& out) {
    simdjson::ondemand::array array;
    CORVANE_TRY(doc.get_array().get(array));
    for (auto element : array) {
        Value child;
        CORVANE_TRY(element.get(child));
        CORVANE_TRY(readSession(child, out.emplace_back(), 1));
    }
    // Nothing may follow the array: the parser reports no current location at the end.
    return doc.current_location().error() == simdjson::OUT_OF_BOUNDS ? SUCCESS
                                                                      : simdjson::TRAILING_CONTENT;
}

#undef CORVANE_TRY

} // namespace

static_assert(static_cast<std::size_t>(kSessionDecodePadding) >= simdjson::SIMDJSON_PADDING);

std::optional<std::vector<ChargeSession>> decodeSessions(const QByteArray& document) {
    // The parser reads a little past the end of the text; use the array's own spare room
    // when it has enough, else a padded copy.
    const auto length = static_cast<std::size_t>(document.size());
    const auto capacity = static_cast<std::size_t>(document.capacity());
    simdjson::padded_string copy;
    simdjson::padded_string_view view;
    if (capacity >= length + simdjson::SIMDJSON_PADDING) {
        view = simdjson::padded_string_view(document.constData(), length, capacity);
    } else {
        copy = simdjson::padded_string(document.constData(), length);
        view = simdjson::padded_string_view(copy);
    }

    simdjson::ondemand::parser parser;
    simdjson::ondemand::document doc;
    if (parser.iterate(view).get(doc) != SUCCESS) {
        return std::nullopt;
    }
    std::vector<ChargeSession> sessions;
    if (readDocument(doc, sessions) != SUCCESS) {
        return std::nullopt;
    }
    return sessions;
}

} // namespace corvane
