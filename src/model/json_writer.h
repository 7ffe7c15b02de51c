#pragma once

#include <QByteArray>
#include <QString>
#include <QUuid>
#include <cstdint>
#include <optional>
#include <vector>

namespace corvane {

// Writes compact JSON into a byte buffer, adding the commas itself: the one writer of the
// trace files, the session file and the --print document.
//
// Floats are written in the shortest form that reads back as the same double. A trace
// needs its floats told from its integers, so by default a float always has a fraction or
// an exponent ("1.0", "2.5e-07"); the session file's reader takes either and writes them
// bare ("1", "2.5e-07"). A float that is not finite has no JSON form: it is written as null
// and remembered (wroteNonFinite), so that a writer whose format has no place for it can
// refuse the document or take the part back (mark and rewind).
class JsonWriter {
public:
    enum class Floats { marked, bare };

    explicit JsonWriter(Floats floats = Floats::marked) : m_floats(floats) {}
    // Room for `bytes` up front, so that a large document is not copied as it grows.
    void reserve(qsizetype bytes) { m_out.reserve(bytes); }

    JsonWriter& beginObject();
    JsonWriter& endObject();
    JsonWriter& beginArray();
    JsonWriter& endArray();
    JsonWriter& key(const QString& name);
    JsonWriter& key(const char* name);

    JsonWriter& null();
    JsonWriter& value(std::int64_t v);
    JsonWriter& value(int v) { return value(std::int64_t{v}); }
    JsonWriter& value(double v);
    JsonWriter& value(bool v);
    JsonWriter& value(const QString& v);
    JsonWriter& value(const char* v) { return value(QString::fromUtf8(v)); }
    // The canonical 36-character upper-case form, 8-4-4-4-12, as a string.
    JsonWriter& value(const QUuid& id);
    // A complete JSON text, copied as it is.
    JsonWriter& raw(const QByteArray& json);

    template <typename T> JsonWriter& value(const std::optional<T>& v) {
        return v ? value(*v) : null();
    }

    // Whether a float that is not finite was written (as null) since the start or the
    // last rewind to a mark taken before it.
    bool wroteNonFinite() const { return m_nonFinite; }

    // Everything the writer is, at one point of the document; rewind() drops what was
    // written after it.
    struct Mark {
        qsizetype size = 0;
        std::vector<bool> hasElement;
        bool afterKey = false;
        bool nonFinite = false;
    };
    Mark mark() const { return {m_out.size(), m_hasElement, m_afterKey, m_nonFinite}; }
    void rewind(const Mark& mark);

    const QByteArray& data() const { return m_out; }
    QByteArray take() { return std::move(m_out); }

private:
    void separate();
    void string(const char* utf8, qsizetype size);

    Floats m_floats;
    QByteArray m_out;
    // One entry per open container: whether it already holds an element.
    std::vector<bool> m_hasElement;
    bool m_afterKey = false;
    bool m_nonFinite = false;
};

// The float's JSON text: shortest round-trip form with a fraction or exponent; empty when
// the value is not finite.
QByteArray jsonFloatText(double v);

// Lays out compact JSON text with one member per line and two spaces per level. Strings
// and numbers are copied byte for byte; empty containers stay as "{}" and "[]".
QByteArray prettyJson(const QByteArray& compact);

} // namespace corvane
