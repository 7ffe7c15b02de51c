/*
 * Opens, reads and parses sysfs attributes within fixed bounds. AttributeFile holds one descriptor
 * from openAttribute, which rejects anything that is not a regular file. Every value read goes
 * through readAt0, which preads from offset 0 into a fixed buffer and treats a value that fills
 * that buffer as too large. The parse functions turn the bytes into integers, hex words, one line
 * of text or a bracketed choice, and each gives absent on malformed input. The one-shot readers
 * open a temporary AttributeFile, read it once and close it, and two relaxed atomic counters total
 * every open and every read.
 */
#include "platform/linux/sysfs/sysfs_file.h"

#include <QStringDecoder>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace corvane::sysfs {

namespace {

// Counts successful open() and opendir() calls, including files that fstat rejects afterwards.
// Relaxed ordering is enough because only the totals are ever read.
std::atomic<std::uint64_t> g_openCount{0};
std::atomic<std::uint64_t> g_readCount{0};

// A read interrupted by a signal is retried a few times, never forever.
constexpr int kMaxRetries = 4;

bool isSpace(char c) {
    return c == ' ' || c == '\n' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// Strips ASCII white space at both ends, so the newline that ends a printed value, or padding
// around it, does not break the parse.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

int openAttribute(const QString& path) {
    const QByteArray native = path.toLocal8Bit();
    // An empty path, or one with an embedded NUL, would hand open() a different path than the
    // QString names, so it is refused.
    if (native.isEmpty() || native.contains('\0')) {
        return -1;
    }
    // O_NONBLOCK: a FIFO or device named like an attribute must never stall the open.
    const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        return -1;
    }
    g_openCount.fetch_add(1, std::memory_order_relaxed);
    struct stat st {};
    // Rejects directories, FIFOs and device nodes after opening. The descriptor is closed here so
    // that a rejected file does not leak it.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Reads the whole value from offset 0 into buffer. Absent on an error, or when the value
// fills the buffer (then it is larger than any attribute this program reads).
std::optional<std::size_t> readAt0(int fd, char* buffer, std::size_t capacity) {
    if (fd < 0) {
        return std::nullopt;
    }
    // Counted once per call, however many pread calls short reads or EINTR cause.
    g_readCount.fetch_add(1, std::memory_order_relaxed);
    std::size_t filled = 0;
    int retries = 0;
    while (filled < capacity) {
        // pread at the running offset never uses the descriptor's file position, so the same
        // descriptor can be read again on later ticks without an lseek.
        const ssize_t n = ::pread(fd, buffer + filled, capacity - filled,
                                  static_cast<off_t>(filled));
        if (n < 0) {
            // retries covers the whole call: the first three EINTRs are retried and the fourth
            // gives absent.
            if (errno == EINTR && ++retries < kMaxRetries) {
                continue;
            }
            return std::nullopt;
        }
        // End of file. An empty attribute returns 0 bytes here, not absent.
        if (n == 0) {
            return filled;
        }
        filled += static_cast<std::size_t>(n);
    }
    // Reached only when the buffer is full, so the value may be cut short and is refused.
    return std::nullopt;
}

std::optional<std::string> readWhole(int fd) {
    // One byte over kMaxAttributeBytes: a 4096-byte value fits with room to spare, and only 4097
    // bytes or more fills the buffer and reads as absent.
    std::string buffer(kMaxAttributeBytes + 1, '\0');
    const auto size = readAt0(fd, buffer.data(), buffer.size());
    if (!size) {
        return std::nullopt;
    }
    buffer.resize(*size);
    return buffer;
}

// Compares names so that runs of digits compare by value: hwmon2 < hwmon10.
bool naturalLess(const QString& a, const QString& b) {
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        const QChar ca = a[i];
        const QChar cb = b[j];
        if (ca.isDigit() && cb.isDigit()) {
            qsizetype ei = i;
            qsizetype ej = j;
            while (ei < a.size() && a[ei].isDigit()) {
                ++ei;
            }
            while (ej < b.size() && b[ej].isDigit()) {
                ++ej;
            }
            // Compare the digit runs without leading zeros: longer is larger, then lexically.
            QStringView da = QStringView(a).mid(i, ei - i);
            QStringView db = QStringView(b).mid(j, ej - j);
            // Leading zeros are dropped but one digit is kept, so "000" compares as "0".
            while (da.size() > 1 && da.front() == QLatin1Char('0')) {
                da = da.mid(1);
            }
            while (db.size() > 1 && db.front() == QLatin1Char('0')) {
                db = db.mid(1);
            }
            // Example: "hwmon2" against "hwmon10" has an equal prefix, then digit runs "2" and
            // "10"; the sizes 1 < 2 decide, so the result is true.
            if (da.size() != db.size()) {
                return da.size() < db.size();
            }
            const int c = da.compare(db);
            if (c != 0) {
                return c < 0;
            }
            i = ei;
            j = ej;
            continue;
        }
        if (ca != cb) {
            return ca < cb;
        }
        ++i;
        ++j;
    }
    // When one name runs out first, the shorter remainder sorts first: "temp" before
    // "temp1_input".
    if ((a.size() - i) != (b.size() - j)) {
        return (a.size() - i) < (b.size() - j);
    }
    // Breaks ties between names equal apart from leading zeros ("fan01" and "fan1"), keeping the
    // strict ordering that std::sort requires.
    return a < b;
}

} // namespace

// When the open fails m_fd stays -1, and every later read is absent through readAt0's check.
AttributeFile::AttributeFile(const QString& path) : m_fd(openAttribute(path)) {}

AttributeFile::AttributeFile(AttributeFile&& other) noexcept : m_fd(other.m_fd) {
    other.m_fd = -1;
}

AttributeFile& AttributeFile::operator=(AttributeFile&& other) noexcept {
    if (this != &other) {
        // The descriptor held before the move is closed first; the self-check stops it from
        // closing the very descriptor it would then take.
        if (m_fd >= 0) {
            ::close(m_fd);
        }
        m_fd = other.m_fd;
        other.m_fd = -1;
    }
    return *this;
}

AttributeFile::~AttributeFile() {
    if (m_fd >= 0) {
        ::close(m_fd);
    }
}

std::optional<std::string> AttributeFile::readRaw() const { return readWhole(m_fd); }

std::optional<std::int64_t> AttributeFile::readInteger() const {
    // A number never needs more than a few dozen bytes; more is garbage.
    char buffer[64];
    // A 64-byte stack buffer: a value of 64 bytes or more fills it and is absent.
    const auto size = readAt0(m_fd, buffer, sizeof buffer);
    if (!size) {
        return std::nullopt;
    }
    return parseInteger(std::string_view(buffer, *size));
}

std::optional<QString> AttributeFile::readText() const {
    const auto raw = readRaw();
    return raw ? parseText(*raw) : std::nullopt;
}

std::optional<QString> AttributeFile::readChoice() const {
    const auto raw = readRaw();
    return raw ? parseChoice(*raw) : std::nullopt;
}

std::optional<std::int64_t> parseInteger(std::string_view text) {
    text = trimmed(text);
    // from_chars accepts a leading '-' but not '+', so one '+' is removed by hand. "+-5" is
    // refused, because without the check from_chars would read "-5".
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') {
            return std::nullopt;
        }
    }
    if (text.empty()) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Trailing text such as "12abc" leaves end short of the text's end, and an out-of-range value
    // sets error; both give absent.
    if (error != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

std::optional<std::int64_t> parseWithUnit(std::string_view text, std::string_view unit) {
    text = trimmed(text);
    // Example with unit "mV": "5000mV" and "5000 mV" give 5000, a bare "5000" gives 5000, a lone
    // "mV" is not longer than the unit and fails as an integer, and "5000mA" fails as an integer.
    if (!unit.empty() && text.size() > unit.size() && text.ends_with(unit)) {
        text.remove_suffix(unit.size());
        // "5000 mV" is not how the kernel prints it, but the number is unambiguous.
        text = trimmed(text);
        if (text.empty()) {
            return std::nullopt;
        }
    }
    return parseInteger(text);
}

std::optional<std::uint32_t> parseHex(std::string_view text) {
    text = trimmed(text);
    // A "0x" or "0X" prefix with at least one digit is required, because base-16 from_chars does
    // not accept the prefix. A value beyond 32 bits is out of range and gives absent.
    if (text.size() < 3 || text[0] != '0' || (text[1] != 'x' && text[1] != 'X')) {
        return std::nullopt;
    }
    text.remove_prefix(2);
    std::uint32_t value = 0;
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), value, 16);
    if (error != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

std::optional<QString> parseText(std::string_view text) {
    text = trimmed(text);
    if (text.empty()) {
        return std::nullopt;
    }
    // After trimming, any interior tab, newline or NUL is refused. Bytes of 0x80 and above pass on
    // to the UTF-8 decoder.
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) {
            return std::nullopt; // control characters, NUL, more than one line
        }
    }
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString result = decoder(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())));
    // hasError flags invalid UTF-8. The length limit counts UTF-16 units of the decoded string,
    // not bytes.
    if (decoder.hasError() || result.size() > kMaxTextLength) {
        return std::nullopt;
    }
    return result;
}

std::optional<QString> parseChoice(std::string_view text) {
    const auto whole = parseText(text);
    if (!whole) {
        return std::nullopt;
    }
    const qsizetype open = whole->indexOf(QLatin1Char('['));
    const qsizetype close = whole->indexOf(QLatin1Char(']'));
    // Exactly one '[' and one ']' are required, with ']' after '[' and something between them.
    // Examples: "C [PD] PD_PPS" gives "PD", while "[]", "]x[" and "[a] [b]" are absent.
    if (open < 0 || close <= open + 1 || whole->indexOf(QLatin1Char('['), open + 1) >= 0 ||
        whole->indexOf(QLatin1Char(']'), close + 1) >= 0) {
        return std::nullopt;
    }
    QString choice = whole->mid(open + 1, close - open - 1).trimmed();
    // The inner text is trimmed, so "[ PD ]" gives "PD", but "[PD PPS]" holds two words and is
    // absent.
    if (choice.isEmpty() || choice.contains(QLatin1Char(' '))) {
        return std::nullopt;
    }
    return choice;
}

std::optional<std::int64_t> readInteger(const QString& path) {
    // The temporary file opens, reads once and closes at the end of the statement, so each
    // one-shot call adds one open and one read.
    return AttributeFile(path).readInteger();
}

std::optional<QString> readText(const QString& path) { return AttributeFile(path).readText(); }

std::optional<std::int64_t> readWithUnit(const QString& path, std::string_view unit) {
    // Reads the raw text rather than an integer, so that a unit suffix can be removed before
    // parsing.
    const auto raw = AttributeFile(path).readRaw();
    return raw ? parseWithUnit(*raw, unit) : std::nullopt;
}

QStringList listDirectory(const QString& path) {
    QStringList names;
    const QByteArray native = path.toLocal8Bit();
    if (native.isEmpty() || native.contains('\0')) {
        return names;
    }
    DIR* dir = ::opendir(native.constData());
    if (!dir) {
        return names;
    }
    g_openCount.fetch_add(1, std::memory_order_relaxed);
    // Every name is read before the cap applies: readdir's order is the file system's, and
    // cutting it short would drop a real sensor at random. The hard bound only stops a
    // directory of absurd size from holding up a tick.
    while (names.size() < kMaxDirectoryEntriesRead) {
        errno = 0;
        const dirent* entry = ::readdir(dir);
        // readdir returns null both at the end and on an error; either stops the listing with the
        // names read so far.
        if (!entry) {
            break;
        }
        const std::string_view name(entry->d_name);
        if (name == "." || name == "..") {
            continue;
        }
        names.append(QString::fromLocal8Bit(name.data(), static_cast<qsizetype>(name.size())));
    }
    ::closedir(dir);
    // Sorting before the cap makes the kept names the first 1024 in natural order, whatever order
    // readdir gave.
    std::sort(names.begin(), names.end(), naturalLess);
    if (names.size() > kMaxDirectoryEntries) {
        names.resize(kMaxDirectoryEntries);
    }
    return names;
}

bool isDirectory(const QString& path) {
    const QByteArray native = path.toLocal8Bit();
    struct stat st {};
    // stat follows symlinks; a symlink loop makes stat fail, so it reads as not a directory.
    return !native.isEmpty() && !native.contains('\0') && ::stat(native.constData(), &st) == 0 &&
           S_ISDIR(st.st_mode);
}

std::uint64_t openCount() { return g_openCount.load(std::memory_order_relaxed); }

std::uint64_t readCount() { return g_readCount.load(std::memory_order_relaxed); }

} // namespace corvane::sysfs
