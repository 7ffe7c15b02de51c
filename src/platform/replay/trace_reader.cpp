#include "platform/replay/trace_reader.h"

#include <QFile>

#include <algorithm>

#include <cstdio>

namespace corvane {

QString TraceLineError::text() const {
    // Line 0 is the file as a whole: one that cannot be opened has no line to point at.
    if (line <= 0) return QStringLiteral("%1: %2").arg(file, message);
    return QStringLiteral("%1:%2: %3").arg(file).arg(line).arg(message);
}

std::variant<std::shared_ptr<ReplayTrace>, TraceLineError> ReplayTrace::open(
    const QString& path) {
    auto file = std::make_unique<QFile>();
    if (path == QStringLiteral("-")) {
        if (!file->open(stdin, QIODevice::ReadOnly)) {
            return TraceLineError{QStringLiteral("standard input"), 0,
                                  QStringLiteral("cannot read: %1").arg(file->errorString())};
        }
        return read(std::move(file), QStringLiteral("standard input"));
    }
    file->setFileName(path);
    if (!file->open(QIODevice::ReadOnly)) {
        return TraceLineError{path, 0, QStringLiteral("cannot open: %1").arg(file->errorString())};
    }
    return read(std::move(file), path);
}

std::variant<std::shared_ptr<ReplayTrace>, TraceLineError> ReplayTrace::read(
    std::unique_ptr<QIODevice> device, const QString& name) {
    std::int64_t lineNumber = 0;
    QByteArray line;
    std::optional<QString> tooLong;
    if (!readLine(*device, lineNumber, line, tooLong)) {
        if (tooLong) {
            return TraceLineError{name, lineNumber, *tooLong};
        }
        return TraceLineError{name, 1, QStringLiteral("the file is empty: a trace begins with "
                                                      "a header line")};
    }
    // Editors on some systems start a UTF-8 file with a byte order mark.
    if (line.startsWith("\xEF\xBB\xBF")) {
        line.remove(0, 3);
    }
    auto header = parseTraceHeader(line);
    if (auto error = std::get_if<TraceError>(&header)) {
        return TraceLineError{name, lineNumber, error->message};
    }
    return std::shared_ptr<ReplayTrace>(new ReplayTrace(
        std::move(device), name, std::get<TraceHeader>(std::move(header)), lineNumber));
}

ReplayTrace::ReplayTrace(std::unique_ptr<QIODevice> device, QString name, TraceHeader header,
                         std::int64_t headerLine)
    : m_device(std::move(device)),
      m_name(std::move(name)),
      m_header(std::move(header)),
      m_lineNumber(headerLine) {}

namespace {

// One line with its end of line, read in pieces so that an overlong one is refused without
// being read whole; an empty array at the end. Also for a pipe: a read waits for its
// writer, where atEnd() would already say there is nothing.
QByteArray readOneLine(QIODevice& device, qint64 limit, bool& tooLong) {
    // A trace line is a few kilobytes. The piece stays far below glibc's threshold for
    // giving a block a mapping of its own (fixed at 128 KiB by the program, and a 64 KiB
    // array grows to more): a larger one would map and unmap memory for every line read.
    constexpr qint64 kPiece = 16 * 1024;
    QByteArray line;
    for (;;) {
        const qsizetype used = line.size();
        line.resize(used + kPiece);
        const qint64 got = device.readLine(line.data() + used, kPiece); // up to kPiece - 1
        line.resize(used + std::max<qint64>(got, 0));
        const bool ended = got <= 0 || line.endsWith('\n');
        if (line.size() - (line.endsWith('\n') ? 1 : 0) > limit) {
            tooLong = true;
            return line;
        }
        if (ended) {
            return line;
        }
    }
}

} // namespace

bool ReplayTrace::readLine(QIODevice& device, std::int64_t& lineNumber, QByteArray& line,
                           std::optional<QString>& error) {
    for (;;) {
        bool tooLong = false;
        line = readOneLine(device, maxLineBytes, tooLong);
        if (line.isEmpty()) {
            return false;
        }
        ++lineNumber;
        if (tooLong) {
            line.clear();
            error = QStringLiteral("the line is longer than %1 MiB").arg(maxLineBytes >> 20);
            return false;
        }
        while (!line.isEmpty() && (line.back() == '\n' || line.back() == '\r')) {
            line.chop(1);
        }
        if (!line.trimmed().isEmpty()) {
            return true;
        }
    }
}

void ReplayTrace::readAhead() {
    if (m_readAhead) {
        return;
    }
    m_readAhead = true;
    m_next.reset();
    if (m_error) {
        return;
    }
    QByteArray line;
    std::optional<QString> tooLong;
    if (!readLine(*m_device, m_lineNumber, line, tooLong)) {
        if (tooLong) {
            m_error = TraceLineError{m_name, m_lineNumber, *tooLong};
        }
        return;
    }
    auto tick = parseTraceTick(line);
    if (auto error = std::get_if<TraceError>(&tick)) {
        m_error = TraceLineError{m_name, m_lineNumber, error->message};
        return;
    }
    m_next = std::get<TraceTick>(std::move(tick));
}

bool ReplayTrace::hasNext() {
    readAhead();
    return m_next.has_value();
}

bool ReplayTrace::advance() {
    if (!hasNext()) {
        return false;
    }
    m_current = std::move(m_next);
    m_next.reset();
    m_readAhead = false;
    m_started = true;
    ++m_played;
    return true;
}

const TraceTick* ReplayTrace::current() {
    if (m_current) {
        return &*m_current;
    }
    readAhead();
    return m_next ? &*m_next : nullptr;
}

Timestamp ReplayTrace::currentTime() const {
    return m_current ? m_header.startedAt + m_current->t : m_header.startedAt;
}

} // namespace corvane
