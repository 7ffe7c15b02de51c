#include "platform/replay/trace_reader.h"

#include <QFile>

namespace corvane {

QString TraceLineError::text() const {
    return QStringLiteral("%1:%2: %3").arg(file).arg(line).arg(message);
}

std::variant<std::shared_ptr<ReplayTrace>, TraceLineError> ReplayTrace::open(
    const QString& path) {
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::ReadOnly)) {
        return TraceLineError{path, 0, QStringLiteral("cannot open: %1").arg(file->errorString())};
    }
    return read(std::move(file), path);
}

std::variant<std::shared_ptr<ReplayTrace>, TraceLineError> ReplayTrace::read(
    std::unique_ptr<QIODevice> device, const QString& name) {
    std::int64_t lineNumber = 0;
    QByteArray line;
    if (!readLine(*device, lineNumber, line)) {
        return TraceLineError{name, 1, QStringLiteral("the file is empty: a trace begins with "
                                                      "a header line")};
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

bool ReplayTrace::readLine(QIODevice& device, std::int64_t& lineNumber, QByteArray& line) {
    while (!device.atEnd()) {
        line = device.readLine();
        ++lineNumber;
        while (!line.isEmpty() && (line.back() == '\n' || line.back() == '\r')) {
            line.chop(1);
        }
        if (!line.trimmed().isEmpty()) {
            return true;
        }
    }
    return false;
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
    if (!readLine(*m_device, m_lineNumber, line)) {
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
