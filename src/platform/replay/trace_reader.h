#pragma once

#include "platform/replay/trace_format.h"

#include <QIODevice>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <variant>

namespace corvane {

// A line of a trace file that could not be read.
struct TraceLineError {
    QString file;
    std::int64_t line = 0;
    QString message;

    // "FILE:LINE: message", or "FILE: message" for the file as a whole (line 0: it cannot be
    // opened or read).
    QString text() const;
};

// Plays a trace file one tick at a time. The header is read when the trace is opened; the
// ticks are read as the replay reaches them, so a long trace is never held in memory and a
// malformed line is found when the replay gets there. Blank lines are skipped.
class ReplayTrace {
public:
    // Opens a file, a Qt resource (":/…"), or standard input for "-", and reads its header.
    // A pipe works like a file: its lines are read as they come.
    static std::variant<std::shared_ptr<ReplayTrace>, TraceLineError> open(const QString& path);
    // Reads from an open device; `name` is how messages call it.
    static std::variant<std::shared_ptr<ReplayTrace>, TraceLineError> read(
        std::unique_ptr<QIODevice> device, const QString& name);

    const TraceHeader& header() const { return m_header; }
    const QString& name() const { return m_name; }

    // The tick the readers serve: the latest one advanced to, or before the first advance
    // the first tick of the trace (so that readers created before the first tick see where
    // the trace begins). Null only for a trace without ticks.
    const TraceTick* current();
    bool started() const { return m_started; }
    // Number of ticks advanced to so far.
    std::int64_t ticksPlayed() const { return m_played; }
    // The time of the current tick: the start plus its `t`; the start before the first tick.
    Timestamp currentTime() const;

    // Whether another tick follows; reads it ahead. False at the end and on a malformed line.
    bool hasNext();
    // Moves to the next tick. False, keeping the current tick, at the end or on an error.
    bool advance();
    // The malformed line that stopped the replay, once one has been met.
    const std::optional<TraceLineError>& error() const { return m_error; }

private:
    ReplayTrace(std::unique_ptr<QIODevice> device, QString name, TraceHeader header,
                std::int64_t headerLine);
    // The next non-blank line and its number; false at the end, or with `error` set for a
    // line longer than maxLineBytes (which is not read whole).
    static bool readLine(QIODevice& device, std::int64_t& lineNumber, QByteArray& line,
                         std::optional<QString>& error);

public:
    // The longest line a trace may hold: far beyond any real tick, and a bound on what one
    // line can make the program hold in memory.
    static constexpr qint64 maxLineBytes = 16 * 1024 * 1024;

private:
    void readAhead();

    std::unique_ptr<QIODevice> m_device;
    QString m_name;
    TraceHeader m_header;
    std::int64_t m_lineNumber = 0;
    std::optional<TraceTick> m_current;
    std::optional<TraceTick> m_next;
    bool m_readAhead = false;
    bool m_started = false;
    std::int64_t m_played = 0;
    std::optional<TraceLineError> m_error;
};

} // namespace corvane
