// Feeds arbitrary bytes to the session file reader. No input may crash or hang it, and
// whatever it accepts must be JSON by the grammar of RFC 8259 (checked by the small
// independent recogniser below) and must survive a write and a second read unchanged.
#include "sessions/session_json.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cctype>
#include <cstring>

namespace {

// Aborting, rather than returning, is what makes the fuzzer record the current input as a failing
// case.
[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "session_decode_fuzz: %s\n", what);
    std::abort();
}

// Decodes each multi-byte sequence in full and rejects stray continuation bytes, lead bytes of
// 0xF8 and above, overlong forms, surrogates and anything above 0x10FFFF. For example, C0 80
// decodes to 0, which is below the 0x80 minimum for two bytes, so it is rejected as overlong.
bool validUtf8(const unsigned char* p, const unsigned char* end) {
    while (p < end) {
        const unsigned c = *p;
        int extra = 0;
        unsigned min = 0;
        unsigned code = 0;
        if (c < 0x80) {
            ++p;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1, min = 0x80, code = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2, min = 0x800, code = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3, min = 0x10000, code = c & 0x07;
        } else {
            return false;
        }
        // A sequence needs extra + 1 bytes counting the lead, so having only `extra` bytes left
        // means it was cut off at the end of the input.
        if (end - p <= extra) {
            return false;
        }
        for (int i = 1; i <= extra; ++i) {
            if ((p[i] & 0xC0) != 0x80) {
                return false;
            }
            code = (code << 6) | (p[i] & 0x3F);
        }
        if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            return false;
        }
        p += extra + 1;
    }
    return true;
}

// A plain recursive-descent recogniser of JSON text.
class Grammar {
public:
    // Only a cursor and an end are kept, and every rule advances the cursor past what it matched,
    // so the first failure stops the whole parse.
    Grammar(const unsigned char* begin, const unsigned char* end) : m_p(begin), m_end(end) {}

    bool document() {
        space();
        if (!value(0)) {
            return false;
        }
        space();
        // Anything left after the single top-level value, apart from whitespace, makes the
        // document invalid.
        return m_p == m_end;
    }

private:
    bool value(int depth) {
        // The depth cap makes hostile nesting such as thousands of '[' fail instead of overflowing
        // the stack, and a value cannot start at the end of the input.
        if (depth > 4096 || m_p == m_end) {
            return false;
        }
        switch (*m_p) {
        case '{': return object(depth);
        case '[': return array(depth);
        case '"': return string();
        case 't': return literal("true");
        case 'f': return literal("false");
        case 'n': return literal("null");
        // Any other first byte falls to number(), which rejects it unless it is '-' or a digit.
        default: return number();
        }
    }
    bool object(int depth) {
        ++m_p;
        space();
        if (eat('}')) {
            return true;
        }
        do {
            space();
            // Object keys must be strings, so a bare word or a number before ':' fails.
            if (m_p == m_end || *m_p != '"' || !string()) {
                return false;
            }
            space();
            if (!eat(':')) {
                return false;
            }
            space();
            if (!value(depth + 1)) {
                return false;
            }
            space();
        } while (eat(','));
        return eat('}');
    }
    bool array(int depth) {
        ++m_p;
        space();
        if (eat(']')) {
            return true;
        }
        do {
            space();
            if (!value(depth + 1)) {
                return false;
            }
            space();
        } while (eat(','));
        return eat(']');
    }
    // Called with the cursor on the opening quote. Raw control bytes are rejected, while bytes of
    // 0x80 and above pass through here and are checked by validUtf8.
    bool string() {
        ++m_p;
        while (m_p < m_end) {
            const unsigned char c = *m_p++;
            if (c == '"') {
                return true;
            }
            if (c < 0x20) {
                return false;
            }
            if (c == '\\') {
                if (m_p == m_end) {
                    return false;
                }
                const unsigned char e = *m_p++;
                if (e == 'u') {
                    for (int i = 0; i < 4; ++i) {
                        if (m_p == m_end || !std::isxdigit(*m_p++)) {
                            return false;
                        }
                    }
                } else if (!std::strchr("\"\\/bfnrt", e) || e == 0) {
                    return false;
                }
            }
        }
        return false;
    }
    // A leading zero is consumed alone, so in "01" the '1' is left over and the document then
    // fails. A '.' or an exponent must be followed by at least one digit, and the exponent sign is
    // optional.
    bool number() {
        eat('-');
        if (eat('0')) {
        } else if (!digits()) {
            return false;
        }
        if (eat('.') && !digits()) {
            return false;
        }
        if (eat('e') || eat('E')) {
            if (!eat('+')) {
                eat('-');
            }
            if (!digits()) {
                return false;
            }
        }
        return true;
    }
    bool digits() {
        const unsigned char* start = m_p;
        while (m_p < m_end && *m_p >= '0' && *m_p <= '9') {
            ++m_p;
        }
        return m_p > start;
    }
    bool literal(const char* word) {
        const std::size_t n = std::strlen(word);
        // Comparing the whole word, with a length check first, means a truncated "nul" at the end
        // of the input is rejected without reading past it.
        if (static_cast<std::size_t>(m_end - m_p) < n || std::memcmp(m_p, word, n) != 0) {
            return false;
        }
        m_p += n;
        return true;
    }
    bool eat(unsigned char c) {
        if (m_p < m_end && *m_p == c) {
            ++m_p;
            return true;
        }
        return false;
    }
    // Only the four whitespace bytes of the JSON grammar are skipped, so form feeds and vertical
    // tabs make the input invalid.
    void space() {
        while (m_p < m_end && (*m_p == ' ' || *m_p == '\t' || *m_p == '\n' || *m_p == '\r')) {
            ++m_p;
        }
    }

    const unsigned char* m_p;
    const unsigned char* m_end;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A fresh array without spare room, so the reader's padded copy is exercised, and the
    // same text with room, as the store hands it over.
    const QByteArray exact(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QByteArray roomy = exact;
    roomy.reserve(roomy.size() + corvane::kSessionDecodePadding);

    const auto decoded = corvane::decodeSessions(exact);
    // Spare capacity must never change whether a document is accepted.
    if (decoded.has_value() != corvane::decodeSessions(roomy).has_value()) {
        fail("padded and unpadded reads disagree");
    }
    if (!decoded) {
        return 0;
    }

    // A document the reader accepts must be both valid UTF-8 and valid JSON by the recogniser
    // above.
    if (!validUtf8(data, data + size) || !Grammar(data, data + size).document()) {
        fail("accepted a document that is not JSON");
    }

    // Writing must succeed for anything that was read, must read back equal, and must be
    // byte-identical on a second write, which pins the writer's output as stable.
    const auto encoded = corvane::encodeSessions(*decoded);
    if (!encoded) {
        fail("could not write what was read");
    }
    const auto again = corvane::decodeSessions(*encoded);
    if (!again || *again != *decoded) {
        fail("written document does not read back equal");
    }
    if (corvane::encodeSessions(*again) != encoded) {
        fail("second write differs from the first");
    }
    return 0;
}
