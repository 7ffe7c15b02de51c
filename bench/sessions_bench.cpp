// The session file at its largest: 60 sessions of 1500 samples (about 17 MB). Measures
// reading and writing it with the program's codec (simdjson On-Demand reader, std::to_chars
// writer) beside Qt's QJsonDocument and, where installed, RapidJSON; each candidate's round
// trip is checked for exactness first, and each direction's peak memory is measured once in
// a child process (the rise of the resident-set high-water mark).
#include "history_fixture.h"
#include "sessions/session_json.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#if __has_include(<rapidjson/document.h>)
// Defined only when the RapidJSON header is found; it gates both the RapidJSON codec below and its
// two benchmark registrations.
#define CORVANE_HAVE_RAPIDJSON 1
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#endif

#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <random>
#include <stdexcept>

using namespace corvane;
using namespace corvane::bench;

namespace {

const std::vector<ChargeSession>& history() {
    // Built on first use and kept for the whole process, so every benchmark and every exactness
    // check compares against the very same sessions, ids included.
    static const std::vector<ChargeSession> sessions = largestHistory();
    return sessions;
}

// The document as the store reads it back from disk: with spare room after the text.
QByteArray withPadding(QByteArray bytes) {
    // Adds kSessionDecodePadding bytes of capacity past the end without changing size(), so the
    // text stays the same but the buffer has room beyond it.
    bytes.reserve(bytes.size() + kSessionDecodePadding);
    return bytes;
}

const QByteArray& document() {
    // Encoded once by the program's own encoder. Every decoder is timed on these same bytes, and
    // file_MB reports their size.
    static const QByteArray bytes = withPadding(*encodeSessions(history()));
    return bytes;
}

// Runs after the timing loop. It records exact as 1 or 0 and runs `once` a single time in a forked
// child for the memory rise. Bytes processed is iterations times the document size, so a 17 MB
// file over 10 iterations counts as 170 MB.
void report(benchmark::State& state, bool exact, const std::function<void()>& once) {
    state.counters["exact"] = exact ? 1 : 0;
    state.counters["peak_rss_rise_MB"] = peakRssRise(once) / 1e6;
    state.counters["file_MB"] = static_cast<double>(document().size()) / 1e6;
    state.SetBytesProcessed(state.iterations() * document().size());
}

// --- Qt's QJsonDocument ------------------------------------------------------------------

void need(bool ok) {
    // Every failed shape check throws. The decoders catch only std::runtime_error and turn it into
    // nullopt, so one wrong field rejects the whole document.
    if (!ok) {
        throw std::runtime_error("malformed session document");
    }
}

// A missing key yields an undefined QJsonValue, which fails isDouble, so a required number that is
// absent rejects the document.
double qtNumber(const QJsonObject& o, QLatin1String key) {
    const QJsonValue v = o.value(key);
    need(v.isDouble());
    return v.toDouble();
}

// Missing and null both mean absent; any other value that is not a number is an error.
std::optional<double> qtOptionalNumber(const QJsonObject& o, QLatin1String key) {
    const QJsonValue v = o.value(key);
    if (v.isUndefined() || v.isNull()) {
        return std::nullopt;
    }
    need(v.isDouble());
    return v.toDouble();
}

// QJsonValue holds every number as a double, so the integer test is that truncation leaves it
// unchanged: 42.0 passes and 42.5 throws.
std::int64_t qtInteger(const QJsonObject& o, QLatin1String key) {
    const QJsonValue v = o.value(key);
    need(v.isDouble());
    const double d = v.toDouble();
    need(std::trunc(d) == d);
    return v.toInteger();
}

// Only a JSON true or false passes; the numbers 0 and 1 are rejected.
bool qtBool(const QJsonObject& o, QLatin1String key) {
    const QJsonValue v = o.value(key);
    need(v.isBool());
    return v.toBool();
}

// A parse error or a top level that is not an array returns nullopt before any session is built.
std::optional<std::vector<ChargeSession>> qtDecode(const QByteArray& bytes) {
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !doc.isArray()) {
        return std::nullopt;
    }
    try {
        std::vector<ChargeSession> out;
        const QJsonArray array = doc.array();
        for (const QJsonValue& element : array) {
            need(element.isObject());
            const QJsonObject o = element.toObject();
            ChargeSession s;
            const QJsonValue id = o.value(QLatin1String("id"));
            need(id.isString());
            // A string QUuid cannot parse gives the null uuid, which the next check rejects.
            s.id = QUuid::fromString(id.toString());
            need(!s.id.isNull());
            // Written straight into the timestamp's seconds; end stays unset when its key is
            // missing or null.
            s.start.seconds = qtNumber(o, QLatin1String("start"));
            if (auto end = qtOptionalNumber(o, QLatin1String("end"))) {
                s.end = Timestamp{*end};
            }
            s.startPercent = qtInteger(o, QLatin1String("startPercent"));
            s.endPercent = qtInteger(o, QLatin1String("endPercent"));
            const QJsonValue totals = o.value(QLatin1String("totals"));
            need(totals.isObject());
            const QJsonObject t = totals.toObject();
            // The values follow the totals struct's field order: input watt-hours, battery
            // watt-hours, battery milliamp-hours, integrated seconds.
            s.totals = {qtNumber(t, QLatin1String("inputWattHours")),
                        qtNumber(t, QLatin1String("batteryWattHours")),
                        qtNumber(t, QLatin1String("batteryMilliAmpHours")),
                        qtNumber(t, QLatin1String("integratedSeconds"))};
            const QJsonValue samples = o.value(QLatin1String("samples"));
            need(samples.isArray());
            const QJsonArray sampleArray = samples.toArray();
            // Reserving from the array size spares reallocations across the 1500 samples of a full
            // session.
            s.samples.reserve(static_cast<std::size_t>(sampleArray.size()));
            for (const QJsonValue& sv : sampleArray) {
                need(sv.isObject());
                const QJsonObject p = sv.toObject();
                // Braced in ChargeSample's field order: offset, the two wattages, percent, the two
                // optional temperatures, throttled. Reordering that struct means reordering this
                // list.
                s.samples.push_back({qtNumber(p, QLatin1String("offset")),
                                     qtNumber(p, QLatin1String("inputWatts")),
                                     qtNumber(p, QLatin1String("batteryWatts")),
                                     qtInteger(p, QLatin1String("percent")),
                                     qtOptionalNumber(p, QLatin1String("batteryTemperature")),
                                     qtOptionalNumber(p, QLatin1String("hottestTemperature")),
                                     qtBool(p, QLatin1String("throttled"))});
            }
            s.peakInputWatts = qtNumber(o, QLatin1String("peakInputWatts"));
            s.peakBatteryWatts = qtNumber(o, QLatin1String("peakBatteryWatts"));
            s.peakBatteryTemperature = qtOptionalNumber(o, QLatin1String("peakBatteryTemperature"));
            // Read inline since there is no string helper: absent or null leaves adapterName
            // unset, and any other non-string rejects the document.
            const QJsonValue name = o.value(QLatin1String("adapterName"));
            if (!name.isUndefined() && !name.isNull()) {
                need(name.isString());
                s.adapterName = name.toString();
            }
            s.adapterRatedWatts = qtOptionalNumber(o, QLatin1String("adapterRatedWatts"));
            s.isWireless = qtBool(o, QLatin1String("isWireless"));
            s.throttledSeconds = qtNumber(o, QLatin1String("throttledSeconds"));
            out.push_back(std::move(s));
        }
        return out;
    } catch (const std::runtime_error&) {
        return std::nullopt;
    }
}

// Builds a whole QJsonObject tree before serialising. Optional fields are left out when unset
// rather than written as null, which the decoders read back as absent.
QByteArray qtEncode(const std::vector<ChargeSession>& sessions) {
    QJsonArray array;
    for (const ChargeSession& s : sessions) {
        QJsonObject o;
        // Upper case without braces, the form both decoders hand to QUuid::fromString.
        o.insert(QLatin1String("id"), s.id.toString(QUuid::WithoutBraces).toUpper());
        o.insert(QLatin1String("start"), s.start.seconds);
        if (s.end) {
            o.insert(QLatin1String("end"), s.end->seconds);
        }
        // Cast to qint64 so the value is stored as a whole-number double, which qtInteger accepts
        // on the way back.
        o.insert(QLatin1String("startPercent"), static_cast<qint64>(s.startPercent));
        o.insert(QLatin1String("endPercent"), static_cast<qint64>(s.endPercent));
        o.insert(QLatin1String("totals"),
                 QJsonObject{{QLatin1String("inputWattHours"), s.totals.inputWattHours},
                             {QLatin1String("batteryWattHours"), s.totals.batteryWattHours},
                             {QLatin1String("batteryMilliAmpHours"), s.totals.batteryMilliAmpHours},
                             {QLatin1String("integratedSeconds"), s.totals.integratedSeconds}});
        QJsonArray samples;
        for (const ChargeSample& p : s.samples) {
            QJsonObject so{{QLatin1String("offset"), p.offset},
                           {QLatin1String("inputWatts"), p.inputWatts},
                           {QLatin1String("batteryWatts"), p.batteryWatts},
                           {QLatin1String("percent"), static_cast<qint64>(p.percent)},
                           {QLatin1String("throttled"), p.throttled}};
            if (p.batteryTemperature) {
                so.insert(QLatin1String("batteryTemperature"), *p.batteryTemperature);
            }
            if (p.hottestTemperature) {
                so.insert(QLatin1String("hottestTemperature"), *p.hottestTemperature);
            }
            samples.append(so);
        }
        o.insert(QLatin1String("samples"), samples);
        o.insert(QLatin1String("peakInputWatts"), s.peakInputWatts);
        o.insert(QLatin1String("peakBatteryWatts"), s.peakBatteryWatts);
        if (s.peakBatteryTemperature) {
            o.insert(QLatin1String("peakBatteryTemperature"), *s.peakBatteryTemperature);
        }
        if (s.adapterName) {
            o.insert(QLatin1String("adapterName"), *s.adapterName);
        }
        if (s.adapterRatedWatts) {
            o.insert(QLatin1String("adapterRatedWatts"), *s.adapterRatedWatts);
        }
        o.insert(QLatin1String("isWireless"), s.isWireless);
        o.insert(QLatin1String("throttledSeconds"), s.throttledSeconds);
        array.append(o);
    }
    // Compact output has no indentation, so its size and cost compare with the other writers.
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

#ifdef CORVANE_HAVE_RAPIDJSON
// --- RapidJSON, full-precision parsing, Grisu2 writer -------------------------------------

using RValue = rapidjson::Value;

// Returns a null pointer for a missing key, which each helper treats as absent or as an error.
const RValue* member(const RValue& o, const char* key) {
    const auto it = o.FindMember(key);
    return it == o.MemberEnd() ? nullptr : &it->value;
}

double rjNumber(const RValue& o, const char* key) {
    const RValue* v = member(o, key);
    // IsNumber also accepts integers and GetDouble converts them, so a whole number such as 5
    // reads as 5.0.
    need(v && v->IsNumber());
    return v->GetDouble();
}

std::optional<double> rjOptionalNumber(const RValue& o, const char* key) {
    const RValue* v = member(o, key);
    if (!v || v->IsNull()) {
        return std::nullopt;
    }
    need(v->IsNumber());
    return v->GetDouble();
}

std::int64_t rjInteger(const RValue& o, const char* key) {
    const RValue* v = member(o, key);
    // RapidJSON keeps the written form: 42 passes IsInt64 but 42.0 does not, unlike the Qt path,
    // where both pass.
    need(v && v->IsInt64());
    return v->GetInt64();
}

bool rjBool(const RValue& o, const char* key) {
    const RValue* v = member(o, key);
    need(v && v->IsBool());
    return v->GetBool();
}

std::optional<std::vector<ChargeSession>> rjDecode(const QByteArray& bytes) {
    rapidjson::Document doc;
    // Full-precision parsing is asked for so that parsed doubles can compare equal to the
    // originals in the exactness check.
    doc.Parse<rapidjson::kParseFullPrecisionFlag>(bytes.constData(),
                                                  static_cast<std::size_t>(bytes.size()));
    if (doc.HasParseError() || !doc.IsArray()) {
        return std::nullopt;
    }
    try {
        std::vector<ChargeSession> out;
        for (const RValue& o : doc.GetArray()) {
            need(o.IsObject());
            ChargeSession s;
            const RValue* id = member(o, "id");
            need(id && id->IsString());
            // Uses the stored length rather than a terminator, and reads the id as Latin-1.
            s.id = QUuid::fromString(QLatin1String(id->GetString(), id->GetStringLength()));
            need(!s.id.isNull());
            s.start.seconds = rjNumber(o, "start");
            if (auto end = rjOptionalNumber(o, "end")) {
                s.end = Timestamp{*end};
            }
            s.startPercent = rjInteger(o, "startPercent");
            s.endPercent = rjInteger(o, "endPercent");
            const RValue* t = member(o, "totals");
            need(t && t->IsObject());
            s.totals = {rjNumber(*t, "inputWattHours"), rjNumber(*t, "batteryWattHours"),
                        rjNumber(*t, "batteryMilliAmpHours"), rjNumber(*t, "integratedSeconds")};
            const RValue* samples = member(o, "samples");
            need(samples && samples->IsArray());
            // Size() gives the sample count, so the vector is allocated once per session.
            s.samples.reserve(samples->Size());
            for (const RValue& p : samples->GetArray()) {
                need(p.IsObject());
                s.samples.push_back({rjNumber(p, "offset"), rjNumber(p, "inputWatts"),
                                     rjNumber(p, "batteryWatts"), rjInteger(p, "percent"),
                                     rjOptionalNumber(p, "batteryTemperature"),
                                     rjOptionalNumber(p, "hottestTemperature"),
                                     rjBool(p, "throttled")});
            }
            s.peakInputWatts = rjNumber(o, "peakInputWatts");
            s.peakBatteryWatts = rjNumber(o, "peakBatteryWatts");
            s.peakBatteryTemperature = rjOptionalNumber(o, "peakBatteryTemperature");
            // Same rule as the Qt decoder: absent or null leaves it unset, and any other
            // non-string throws.
            if (const RValue* name = member(o, "adapterName"); name && !name->IsNull()) {
                need(name->IsString());
                s.adapterName = QString::fromUtf8(name->GetString(),
                                                  static_cast<qsizetype>(name->GetStringLength()));
            }
            s.adapterRatedWatts = rjOptionalNumber(o, "adapterRatedWatts");
            s.isWireless = rjBool(o, "isWireless");
            s.throttledSeconds = rjNumber(o, "throttledSeconds");
            out.push_back(std::move(s));
        }
        return out;
    } catch (const std::runtime_error&) {
        return std::nullopt;
    }
}

// Streams events into one growing buffer instead of building a tree as qtEncode does. Unset
// optionals are skipped, matching qtEncode.
QByteArray rjEncode(const std::vector<ChargeSession>& sessions) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> w(buffer);
    // Each lambda pairs a key with its value so that every field is one call; all of them write
    // through the same writer.
    const auto number = [&w](const char* key, double value) {
        w.Key(key);
        w.Double(value);
    };
    const auto optionalNumber = [&number](const char* key, const std::optional<double>& value) {
        if (value) {
            number(key, *value);
        }
    };
    const auto integer = [&w](const char* key, std::int64_t value) {
        w.Key(key);
        w.Int64(value);
    };
    const auto flag = [&w](const char* key, bool value) {
        w.Key(key);
        w.Bool(value);
    };
    // Takes bytes already encoded by the caller: Latin-1 for the id, UTF-8 for the adapter name.
    const auto text = [&w](const char* key, const QByteArray& value) {
        w.Key(key);
        w.String(value.constData(), static_cast<rapidjson::SizeType>(value.size()));
    };
    w.StartArray();
    for (const ChargeSession& s : sessions) {
        w.StartObject();
        text("id", s.id.toString(QUuid::WithoutBraces).toUpper().toLatin1());
        number("start", s.start.seconds);
        if (s.end) {
            number("end", s.end->seconds);
        }
        integer("startPercent", s.startPercent);
        integer("endPercent", s.endPercent);
        w.Key("totals");
        w.StartObject();
        number("inputWattHours", s.totals.inputWattHours);
        number("batteryWattHours", s.totals.batteryWattHours);
        number("batteryMilliAmpHours", s.totals.batteryMilliAmpHours);
        number("integratedSeconds", s.totals.integratedSeconds);
        w.EndObject();
        w.Key("samples");
        w.StartArray();
        for (const ChargeSample& p : s.samples) {
            w.StartObject();
            number("offset", p.offset);
            number("inputWatts", p.inputWatts);
            number("batteryWatts", p.batteryWatts);
            integer("percent", p.percent);
            optionalNumber("batteryTemperature", p.batteryTemperature);
            optionalNumber("hottestTemperature", p.hottestTemperature);
            flag("throttled", p.throttled);
            w.EndObject();
        }
        w.EndArray();
        number("peakInputWatts", s.peakInputWatts);
        number("peakBatteryWatts", s.peakBatteryWatts);
        optionalNumber("peakBatteryTemperature", s.peakBatteryTemperature);
        if (s.adapterName) {
            text("adapterName", s.adapterName->toUtf8());
        }
        optionalNumber("adapterRatedWatts", s.adapterRatedWatts);
        flag("isWireless", s.isWireless);
        number("throttledSeconds", s.throttledSeconds);
        w.EndObject();
    }
    w.EndArray();
    // Copies GetSize() bytes into the returned array, so the result's length does not depend on a
    // terminator.
    return QByteArray(buffer.GetString(), static_cast<qsizetype>(buffer.GetSize()));
}
#endif

// --- the benchmarks ----------------------------------------------------------------------

using Decoder = std::optional<std::vector<ChargeSession>> (*)(const QByteArray&);
using Encoder = QByteArray (*)(const std::vector<ChargeSession>&);

// Adapts encodeSessions to the Encoder signature by dereferencing its optional result.
QByteArray programEncode(const std::vector<ChargeSession>& sessions) {
    return *encodeSessions(sessions);
}

// Exact both ways: what the candidate writes, it reads back equal; what the program writes,
// the candidate reads equal.
bool exact(Decoder decode, Encoder encode) {
    // The candidate's own output is padded the same way document() is, so a decoder sees both
    // inputs in one form.
    const auto own = decode(withPadding(encode(history())));
    const auto program = decode(document());
    // Both decodes must succeed and equal the source sessions; a failed decode short-circuits
    // before its dereference.
    return own && *own == history() && program && *program == history();
}

// Times decode alone; exactness and peak memory are measured after the loop, so neither enters the
// timing.
void decodeBench(benchmark::State& state, Decoder decode, Encoder encode) {
    const QByteArray& bytes = document();
    for (auto _ : state) {
        auto sessions = decode(bytes);
        benchmark::DoNotOptimize(sessions);
    }
    // The lambda decodes the same bytes once more inside the child process, so the memory figure
    // covers one full decode.
    report(state, exact(decode, encode), [&] { benchmark::DoNotOptimize(decode(bytes)); });
}

// Takes the decoder as well, because exact checks the round trip in both directions.
void encodeBench(benchmark::State& state, Decoder decode, Encoder encode) {
    const auto& sessions = history();
    for (auto _ : state) {
        QByteArray bytes = encode(sessions);
        benchmark::DoNotOptimize(bytes);
    }
    // The child encodes the full history once; its result is discarded after DoNotOptimize.
    report(state, exact(decode, encode), [&] { benchmark::DoNotOptimize(encode(sessions)); });
}

// The floor: reading the file back from a warm page cache.
void BM_ReadFile(benchmark::State& state) {
    // Writes the document once, then times opening and reading the whole file, with no parsing.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("charge-sessions.json"));
    {
        // The inner scope closes the file before the loop opens it for reading.
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(document());
    }
    for (auto _ : state) {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        QByteArray bytes = file.readAll();
        benchmark::DoNotOptimize(bytes);
    }
    // Reports throughput in the same units as the codecs, so decode times can be read against this
    // floor.
    state.SetBytesProcessed(state.iterations() * document().size());
}

} // namespace

// Registered after the anonymous namespace closes; the names stay reachable because they sit in
// the same translation unit.
BENCHMARK(BM_ReadFile)->Unit(benchmark::kMillisecond);
// Each capture pairs a decoder with the matching encoder, since both benchmarks need both for the
// exactness check.
BENCHMARK_CAPTURE(decodeBench, simdjson_ondemand, &decodeSessions, &programEncode)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(encodeBench, to_chars_writer, &decodeSessions, &programEncode)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(decodeBench, qt_json, &qtDecode, &qtEncode)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(encodeBench, qt_json, &qtDecode, &qtEncode)->Unit(benchmark::kMillisecond);
#ifdef CORVANE_HAVE_RAPIDJSON
// Present only when CORVANE_HAVE_RAPIDJSON is defined, so a build without RapidJSON still runs the
// other candidates.
BENCHMARK_CAPTURE(decodeBench, rapidjson, &rjDecode, &rjEncode)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(encodeBench, rapidjson, &rjDecode, &rjEncode)->Unit(benchmark::kMillisecond);
#endif
