/*
 * Builds compact JSON text in a growing byte buffer through chained calls, and re-indents finished
 * text for reading. Before writing a value, each value call runs separate(), which decides on a
 * comma using a stack with one flag per open container and a flag that key() sets. Begin calls
 * push onto that stack and end calls pop it, so every end call must match an earlier begin call.
 */
#include "platform/replay/json_writer.h"

#include <charconv>
#include <cmath>

namespace corvane {

// std::to_chars with no format gives the shortest text that reads back as the same double; ".0" is
// added only when that text has neither '.' nor 'e', so 1.0 gives "1" and then "1.0", while 1e21
// stays "1e+21".
QByteArray jsonFloatText(double v) {
    if (!std::isfinite(v)) {
        return {};
    }
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
    QByteArray text(buffer, static_cast<int>(result.ptr - buffer));
    if (!text.contains('.') && !text.contains('e')) {
        text += ".0";
    }
    return text;
}

// At top level (empty stack) nothing is written, and just after a key the value follows the colon
// directly. Trace: beginObject pushes false; key("a") writes no comma and sets the flag; value(1)
// follows the colon; key("b") sees the flag and writes a comma, giving {"a":1,"b".
void JsonWriter::separate() {
    if (m_afterKey) {
        m_afterKey = false;
        return;
    }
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
    // Pops without a check, so the stack must still hold the matching beginObject's entry.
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

// The name goes through value(), so it is escaped like any string and counts as the container's
// element; m_afterKey then keeps the following value from adding a comma.
JsonWriter& JsonWriter::key(const QString& name) {
    value(name);
    m_out += ':';
    m_afterKey = true;
    return *this;
}

JsonWriter& JsonWriter::key(const char* name) { return key(QString::fromUtf8(name)); }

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

// A non-finite value returns through null(), which calls separate() itself, so separate() runs
// exactly once on either branch.
JsonWriter& JsonWriter::value(double v) {
    const QByteArray text = jsonFloatText(v);
    if (text.isEmpty()) {
        return null();
    }
    separate();
    m_out += text;
    return *this;
}

JsonWriter& JsonWriter::value(bool v) {
    separate();
    m_out += v ? "true" : "false";
    return *this;
}

JsonWriter& JsonWriter::value(const QString& v) {
    separate();
    m_out += '"';
    const QByteArray utf8 = v.toUtf8();
    for (const char c : utf8) {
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
    return *this;
}

JsonWriter& JsonWriter::raw(const QByteArray& json) {
    separate();
    m_out += json;
    return *this;
}

// Inside a string every byte is copied, and a backslash also copies the byte after it, so an
// escaped quote does not end the string. Outside strings, whitespace is dropped, and an opening
// bracket directly followed by its closer stays an empty pair with no newline or depth change.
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
