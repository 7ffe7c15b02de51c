#include "sessions/session_json.h"

#include <simdjson.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>

namespace corvane {

// ---------------------------------------------------------------------------------------
// Writing: a compact document built straight into one buffer. Floats use std::to_chars,
// which gives the shortest text that reads back to the same 64-bit value.
// ---------------------------------------------------------------------------------------

namespace {

class Writer {
public:
    explicit Writer(qsizetype expected) { m_buffer.resize(std::max<qsizetype>(expected, 256)); }

    void raw(std::string_view text) {
        char* out = room(static_cast<qsizetype>(text.size()));
        std::memcpy(out, text.data(), text.size());
        m_length += static_cast<qsizetype>(text.size());
    }
    void ch(char c) {
        *room(1) = c;
        ++m_length;
    }

    // `"key":`; keys are the program's own and need no escaping.
    void key(std::string_view name) {
        char* out = room(static_cast<qsizetype>(name.size()) + 3);
        *out++ = '"';
        std::memcpy(out, name.data(), name.size());
        out += name.size();
        *out++ = '"';
        *out = ':';
        m_length += static_cast<qsizetype>(name.size()) + 3;
    }

    // False when the number cannot be written in JSON.
    [[nodiscard]] bool number(double value) {
        if (!std::isfinite(value)) {
            return false;
        }
        constexpr qsizetype kMax = 32; // the shortest form of a double needs at most 24
        char* out = room(kMax);
        const auto result = std::to_chars(out, out + kMax, value);
        m_length += result.ptr - out;
        return true;
    }
    void integer(std::int64_t value) {
        constexpr qsizetype kMax = 24;
        char* out = room(kMax);
        const auto result = std::to_chars(out, out + kMax, value);
        m_length += result.ptr - out;
    }
    void boolean(bool value) { raw(value ? std::string_view("true") : std::string_view("false")); }

    void string(const QByteArray& utf8) {
        static constexpr char kHex[] = "0123456789abcdef";
        // Worst case every byte becomes \u00XX.
        char* out = room(utf8.size() * 6 + 2);
        char* const begin = out;
        *out++ = '"';
        for (const char c : utf8) {
            const auto byte = static_cast<unsigned char>(c);
            switch (byte) {
            case '"': *out++ = '\\'; *out++ = '"'; break;
            case '\\': *out++ = '\\'; *out++ = '\\'; break;
            case '\n': *out++ = '\\'; *out++ = 'n'; break;
            case '\r': *out++ = '\\'; *out++ = 'r'; break;
            case '\t': *out++ = '\\'; *out++ = 't'; break;
            case '\b': *out++ = '\\'; *out++ = 'b'; break;
            case '\f': *out++ = '\\'; *out++ = 'f'; break;
            default:
                if (byte < 0x20) {
                    std::memcpy(out, "\\u00", 4);
                    out[4] = kHex[byte >> 4];
                    out[5] = kHex[byte & 0xF];
                    out += 6;
                } else {
                    *out++ = c;
                }
            }
        }
        *out++ = '"';
        m_length += out - begin;
    }

    // The canonical 36-character upper-case form, 8-4-4-4-12.
    void uuid(const QUuid& id) {
        static constexpr char kHex[] = "0123456789ABCDEF";
        const QByteArray bytes = id.toRfc4122();
        char* out = room(38);
        *out++ = '"';
        for (int i = 0; i < 16; ++i) {
            if (i == 4 || i == 6 || i == 8 || i == 10) {
                *out++ = '-';
            }
            const auto byte = static_cast<unsigned char>(bytes[i]);
            *out++ = kHex[byte >> 4];
            *out++ = kHex[byte & 0xF];
        }
        *out = '"';
        m_length += 38;
    }

    qsizetype size() const { return m_length; }
    // Drops everything written after `length`.
    void rewind(qsizetype length) { m_length = std::min(m_length, length); }

    QByteArray take() && {
        m_buffer.truncate(m_length);
        return std::move(m_buffer);
    }

private:
    char* room(qsizetype extra) {
        if (m_length + extra > m_buffer.size()) {
            m_buffer.resize(std::max(m_buffer.size() * 2, m_length + extra));
        }
        return m_buffer.data() + m_length;
    }

    QByteArray m_buffer;
    qsizetype m_length = 0;
};

// Writes `"key":value` for a float, preceded by a comma unless it is the object's first.
[[nodiscard]] bool member(Writer& w, std::string_view name, double value, bool first = false) {
    if (!first) {
        w.ch(',');
    }
    w.key(name);
    return w.number(value);
}

[[nodiscard]] bool writeSample(Writer& w, const ChargeSample& s) {
    bool ok = true;
    w.ch('{');
    ok &= member(w, "offset", s.offset, true);
    ok &= member(w, "inputWatts", s.inputWatts);
    ok &= member(w, "batteryWatts", s.batteryWatts);
    w.raw(",\"percent\":");
    w.integer(s.percent);
    if (s.batteryTemperature) {
        ok &= member(w, "batteryTemperature", *s.batteryTemperature);
    }
    if (s.hottestTemperature) {
        ok &= member(w, "hottestTemperature", *s.hottestTemperature);
    }
    w.raw(",\"throttled\":");
    w.boolean(s.throttled);
    w.ch('}');
    return ok;
}

[[nodiscard]] bool writeSession(Writer& w, const ChargeSession& s) {
    bool ok = true;
    w.raw("{\"id\":");
    w.uuid(s.id);
    ok &= member(w, "start", s.start.seconds);
    if (s.end) {
        ok &= member(w, "end", s.end->seconds);
    }
    w.raw(",\"startPercent\":");
    w.integer(s.startPercent);
    w.raw(",\"endPercent\":");
    w.integer(s.endPercent);
    w.raw(",\"totals\":{");
    ok &= member(w, "inputWattHours", s.totals.inputWattHours, true);
    ok &= member(w, "batteryWattHours", s.totals.batteryWattHours);
    ok &= member(w, "batteryMilliAmpHours", s.totals.batteryMilliAmpHours);
    ok &= member(w, "integratedSeconds", s.totals.integratedSeconds);
    w.raw("},\"samples\":[");
    for (std::size_t i = 0; i < s.samples.size() && ok; ++i) {
        if (i > 0) {
            w.ch(',');
        }
        ok &= writeSample(w, s.samples[i]);
    }
    w.ch(']');
    ok &= member(w, "peakInputWatts", s.peakInputWatts);
    ok &= member(w, "peakBatteryWatts", s.peakBatteryWatts);
    if (s.peakBatteryTemperature) {
        ok &= member(w, "peakBatteryTemperature", *s.peakBatteryTemperature);
    }
    if (s.adapterName) {
        w.raw(",\"adapterName\":");
        w.string(s.adapterName->toUtf8());
    }
    if (s.adapterRatedWatts) {
        ok &= member(w, "adapterRatedWatts", *s.adapterRatedWatts);
    }
    w.raw(",\"isWireless\":");
    w.boolean(s.isWireless);
    ok &= member(w, "throttledSeconds", s.throttledSeconds);
    w.ch('}');
    return ok;
}

} // namespace

std::optional<QByteArray> encodeSessions(const std::vector<ChargeSession>& sessions) {
    // A sample with every value at full precision takes about 200 bytes, the rest of a
    // session under 700: enough room up front that the buffer rarely has to grow.
    qsizetype expected = 2;
    for (const auto& s : sessions) {
        expected += 700 + static_cast<qsizetype>(s.samples.size()) * 200;
    }
    Writer w(expected);
    w.ch('[');
    for (std::size_t i = 0; i < sessions.size(); ++i) {
        if (i > 0) {
            w.ch(',');
        }
        if (!writeSession(w, sessions[i])) {
            return std::nullopt;
        }
    }
    w.ch(']');
    return std::move(w).take();
}

QByteArray encodeWritableSessions(const std::vector<const ChargeSession*>& sessions,
                                  std::size_t* skipped) {
    qsizetype expected = 2;
    for (const ChargeSession* s : sessions) {
        expected += 700 + static_cast<qsizetype>(s->samples.size()) * 200;
    }
    Writer w(expected);
    w.ch('[');
    std::size_t written = 0;
    std::size_t left = 0;
    for (const ChargeSession* s : sessions) {
        const qsizetype mark = w.size();
        if (written > 0) {
            w.ch(',');
        }
        if (writeSession(w, *s)) {
            ++written;
        } else {
            w.rewind(mark); // one unwritable session must not cost the others
            ++left;
        }
    }
    w.ch(']');
    if (skipped) {
        *skipped = left;
    }
    return std::move(w).take();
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
        "isWireless",   "throttledSeconds"};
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
            default: return readDouble(value, s.throttledSeconds);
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
