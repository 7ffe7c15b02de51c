// Peak memory over the largest history: a monitor whose data directory holds 60 sessions of
// 1500 samples records a long charge replayed as fast as possible, so that its saves (the
// first tick, then every 30 s of trace time) come much faster than the disk takes them.
// Measured once in a child process as the rise of the resident-set high-water mark over
// the process before the monitor existed; reported beside the file's size.
#include "history_fixture.h"
#include "monitor/power_monitor.h"
#include "platform/replay/replay_readers.h"
#include "platform/replay/trace_reader.h"
#include "sessions/session_json.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace corvane;
using namespace corvane::bench;

namespace {

// A charge long enough for the open session to reach its sample cap and be thinned.
constexpr int kTicks = 8000;

QByteArray chargeTrace() {
    QByteArray trace = R"({"corvaneTrace":1,"startedAt":800000000,"description":"long charge"})"
                       "\n";
    for (int t = 0; t < kTicks; ++t) {
        trace += QByteArray(R"({"t":)") + QByteArray::number(t) +
                 R"(,"registry":{"ExternalConnected":true,"IsCharging":true,"CurrentCapacity":)" +
                 QByteArray::number(20 + t * 80 / kTicks) +
                 R"(,"Voltage":4000,"InstantAmperage":2000},"readings":[)"
                 R"({"name":"Charger VQ0u","kind":3,"value":20.0},)"
                 R"({"name":"Charger IQ0u","kind":2,"value":2.5},)"
                 R"({"name":"battery gauge","kind":5,"value":31.5}]})"
                 "\n";
    }
    return trace;
}

void recordOverLargestHistory(const QString& directory, const QByteArray& trace) {
    int argc = 1;
    char name[] = "history_memory_bench";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    auto buffer = std::make_unique<QBuffer>();
    buffer->setData(trace);
    buffer->open(QIODevice::ReadOnly);
    auto opened = ReplayTrace::read(std::move(buffer), QStringLiteral("long charge"));
    auto replay = std::get<std::shared_ptr<ReplayTrace>>(std::move(opened));
    MonitorOptions options;
    options.dataDirectory = directory;
    options.settingsFile = directory + QStringLiteral("/preferences.ini");
    PowerMonitor monitor(makeReplayPlatform(replay), std::make_shared<ReplayClock>(replay),
                         options);
    while (!monitor.isLoaded()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    int sinceEvents = 0;
    while (replay->hasNext()) {
        monitor.refresh();
        if (++sinceEvents == 50) { // as the headless replay does
            sinceEvents = 0;
            QCoreApplication::processEvents();
        }
    }
    monitor.shutdown(60000);
}

void BM_RecordOverLargestHistory(benchmark::State& state) {
    QTemporaryDir dir;
    qint64 fileBytes = 0;
    {
        const auto bytes = encodeSessions(largestHistory());
        QFile file(dir.filePath(QStringLiteral("charge-sessions.json")));
        if (!bytes || !file.open(QIODevice::WriteOnly) || file.write(*bytes) != bytes->size()) {
            state.SkipWithError("cannot write the history");
            return;
        }
        fileBytes = bytes->size();
    }
    const QByteArray trace = chargeTrace();
    double rise = 0.0;
    for (auto _ : state) {
        rise = peakRssRise([&] { recordOverLargestHistory(dir.path(), trace); });
    }
    state.counters["file_MB"] = static_cast<double>(fileBytes) / 1e6;
    state.counters["trace_MB"] = static_cast<double>(trace.size()) / 1e6;
    state.counters["peak_rss_rise_MB"] = rise / 1e6;
    state.counters["rise_per_file_size"] = rise / static_cast<double>(fileBytes);
}
BENCHMARK(BM_RecordOverLargestHistory)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
