#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace corvane {

// Writes compact JSON into a byte buffer, adding the commas itself. Floats are written in
// the shortest form that reads back as the same double, always with a fraction or an
// exponent ("1.0", "2.5e-07"), so that a reader can tell them from integers. A float that
// is not finite has no JSON form and is written as null.
class JsonWriter {
public:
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
    // A complete JSON text, copied as it is.
    JsonWriter& raw(const QByteArray& json);

    template <typename T> JsonWriter& value(const std::optional<T>& v) {
        return v ? value(*v) : null();
    }

    const QByteArray& data() const { return m_out; }
    QByteArray take() { return std::move(m_out); }

private:
    void separate();

    QByteArray m_out;
    // One entry per open container: whether it already holds an element.
    std::vector<bool> m_hasElement;
    bool m_afterKey = false;
};

// The float's JSON text: shortest round-trip form with a fraction or exponent; empty when
// the value is not finite.
QByteArray jsonFloatText(double v);

// Lays out compact JSON text with one member per line and two spaces per level. Strings
// and numbers are copied byte for byte; empty containers stay as "{}" and "[]".
QByteArray prettyJson(const QByteArray& compact);

} // namespace corvane
