/*
 * Builds compact JSON by appending to one byte array, and re-spaces compact JSON with indentation.
 * The writer keeps a stack holding one flag per open object or array, which says whether it has an
 * element yet. Every key and value calls separate() first, so a comma goes only between elements
 * and never straight after a key. Calls must nest: each begin needs its matching end, and each key
 * needs exactly one value after it. rewind returns the text and all of this state to a saved Mark.
 */
#include "model/json_writer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace corvane {

namespace {

// Writes the shortest text that reads back as `v` (finite) into `buffer`, with ".0" added
// to a bare integer when `marked`; returns its length. The shortest form of a double needs
// at most 24 characters.
qsizetype floatText(double v, bool marked, char (&buffer)[32]) {
    // to_chars gives the shortest form that reads back exactly, using at most 29 bytes so the ".0"
    // still fits in 32. For example, 3 is written "3", or "3.0" when marked; 1e20 is written
    // "1e+20" and gets nothing added because it has an 'e'.
    char* end = std::to_chars(buffer, buffer + 29, v).ptr;
    if (marked && std::none_of(buffer, end, [](char c) { return c == '.' || c == 'e'; })) {
        *end++ = '.';
        *end++ = '0';
    }
    return static_cast<qsizetype>(end - buffer);
}

} // namespace

QByteArray jsonFloatText(double v) {
    // NaN and infinity have no JSON form, so an empty array comes back.
    if (!std::isfinite(v)) return {};
    char buffer[32];
    return QByteArray(buffer, floatText(v, true, buffer));
}

void JsonWriter::separate() {
    // The value right after a key takes no comma. Clearing the flag here lets the next element
    // take one.
    if (m_afterKey) {
        m_afterKey = false;
        return;
    }
    // At top level the stack is empty and no comma is ever written. Inside a container, the first
    // element only marks it as non-empty, and every later element is preceded by a comma.
    if (!m_hasElement.empty()) {
        if (m_hasElement.back()) {
            m_out += ',';
        }
        m_hasElement.back() = true;
    }
}

JsonWriter& JsonWriter::beginObject() {
    separate();
    m_out += '{';
    m_hasElement.push_back(false);
    return *this;
}

JsonWriter& JsonWriter::endObject() {
    // Needs a matching beginObject: the stack must not be empty here.
    m_hasElement.pop_back();
    m_out += '}';
    return *this;
}

JsonWriter& JsonWriter::beginArray() {
    separate();
    m_out += '[';
    m_hasElement.push_back(false);
    return *this;
}

JsonWriter& JsonWriter::endArray() {
    m_hasElement.pop_back();
    m_out += ']';
    return *this;
}

JsonWriter& JsonWriter::key(const QString& name) {
    // value(name) writes the escaped string after its own separate() call. m_afterKey then stops
    // the next value from adding a comma.
    value(name);
    m_out += ':';
    m_afterKey = true;
    return *this;
}

JsonWriter& JsonWriter::key(const char* name) {
    separate();
    string(name, static_cast<qsizetype>(std::strlen(name)));
    m_out += ':';
    m_afterKey = true;
    return *this;
}

JsonWriter& JsonWriter::null() {
    separate();
    m_out += "null";
    return *this;
}

JsonWriter& JsonWriter::value(std::int64_t v) {
    separate();
    m_out += QByteArray::number(static_cast<qlonglong>(v));
    return *this;
}

JsonWriter& JsonWriter::value(double v) {
    if (!std::isfinite(v)) {
        // NaN or infinity is written as null and flagged, so a caller can tell that a number was
        // lost.
        m_nonFinite = true;
        return null();
    }
    separate();
    char buffer[32];
    // In marked mode an integral double gets ".0", so 2.0 is written "2.0" and reads back as a
    // float rather than as the integer 2.
    m_out.append(buffer, floatText(v, m_floats == Floats::marked, buffer));
    return *this;
}

JsonWriter& JsonWriter::value(bool v) {
    separate();
    m_out += v ? "true" : "false";
    return *this;
}

JsonWriter& JsonWriter::value(const QString& v) {
    separate();
    const QByteArray utf8 = v.toUtf8();
    string(utf8.constData(), utf8.size());
    return *this;
}

void JsonWriter::string(const char* utf8, qsizetype size) {
    m_out += '"';
    for (qsizetype i = 0; i < size; ++i) {
        const char c = utf8[i];
        // Works byte by byte on UTF-8. Every byte of a multi-byte character is 0x80 or above and
        // passes through unchanged, so only the ASCII quote, the backslash and control characters
        // are escaped.
        const auto u = static_cast<unsigned char>(c);
        switch (c) {
        case '"':
            m_out += "\\\"";
            break;
        case '\\':
            m_out += "\\\\";
            break;
        case '\n':
            m_out += "\\n";
            break;
        case '\r':
            m_out += "\\r";
            break;
        case '\t':
            m_out += "\\t";
            break;
        default:
            if (u < 0x20) {
                static const char hex[] = "0123456789abcdef";
                m_out += "\\u00";
                m_out += hex[u >> 4];
                m_out += hex[u & 0xF];
            } else {
                m_out += c;
            }
        }
    }
    m_out += '"';
}

JsonWriter& JsonWriter::value(const QUuid& id) {
    static constexpr char hex[] = "0123456789ABCDEF";
    // The 16 bytes, in RFC 4122 order, are written as upper-case hex with a dash before bytes 4,
    // 6, 8 and 10. That makes 1 + 32 + 4 + 1 = 38 characters, which fills `text` exactly, so no
    // terminator is written.
    const QByteArray bytes = id.toRfc4122();
    char text[38];
    char* out = text;
    *out++ = '"';
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) *out++ = '-';
        const auto byte = static_cast<unsigned char>(bytes[i]);
        *out++ = hex[byte >> 4];
        *out++ = hex[byte & 0xF];
    }
    *out = '"';
    separate();
    m_out.append(text, sizeof text);
    return *this;
}

void JsonWriter::rewind(const Mark& mark) {
    // The min covers a mark holding more text than now exists. The container stack, the key flag
    // and the non-finite flag all return to their values at the mark.
    m_out.truncate(std::min(m_out.size(), mark.size));
    m_hasElement = mark.hasElement;
    m_afterKey = mark.afterKey;
    m_nonFinite = mark.nonFinite;
}

JsonWriter& JsonWriter::raw(const QByteArray& json) {
    // Inserts already-formed JSON with the usual separator. Its content is not checked.
    separate();
    m_out += json;
    return *this;
}

QByteArray prettyJson(const QByteArray& compact) {
    QByteArray out;
    out.reserve(compact.size() * 2);
    int depth = 0;
    bool inString = false;
    auto newline = [&] {
        out += '\n';
        out += QByteArray(depth * 2, ' ');
    };
    for (qsizetype i = 0; i < compact.size(); ++i) {
        const char c = compact[i];
        // Inside a string every byte is copied as it is. A backslash copies the next byte as well,
        // so an escaped quote does not end the string.
        if (inString) {
            out += c;
            if (c == '\\' && i + 1 < compact.size()) {
                out += compact[++i];
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        switch (c) {
        case '"':
            inString = true;
            out += c;
            break;
        case '{':
        case '[': {
            out += c;
            const char close = c == '{' ? '}' : ']';
            // An empty {} or [] stays on one line, with no indentation inside it.
            if (i + 1 < compact.size() && compact[i + 1] == close) {
                out += close;
                ++i;
            } else {
                ++depth;
                newline();
            }
            break;
        }
        case '}':
        case ']':
            // A closing bracket goes on its own line one level shallower. For example, {"a":1}
            // becomes "{", a new line, two spaces, "a": 1, a new line and "}".
            --depth;
            newline();
            out += c;
            break;
        case ',':
            out += c;
            newline();
            break;
        case ':':
            out += ": ";
            break;
        // Whitespace outside strings is dropped, so all spacing in the output comes from this
        // function.
        case ' ':
        case '\n':
        case '\r':
        case '\t':
            break;
        default:
            out += c;
        }
    }
    return out;
}

} // namespace corvane
