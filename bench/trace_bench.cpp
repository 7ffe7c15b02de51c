// Trace files: parsing and writing one tick line, and reading the whole demo trace.
// Measured (Release, 2 shared cores, load about 15; medians of 5, CPU time): parsing one
// 1.5 kB demo tick 11 µs, writing it 21 µs, reading all 2683 ticks of the demo 40 ms.
#include "platform/replay/trace_format.h"
#include "platform/replay/trace_reader.h"

#include <QFile>
#include <benchmark/benchmark.h>

namespace {

const QString kDemo = QStringLiteral(CORVANE_SOURCE_DIR "/data/laptop-charge.jsonl");

QByteArray demoLine(int number) {
    QFile file(kDemo);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    QByteArray line;
    for (int i = 0; i < number; ++i) {
        line = file.readLine();
    }
    return line.trimmed();
}

void BM_ParseDemoTick(benchmark::State& state) {
    const QByteArray line = demoLine(2);
    for (auto _ : state) {
        auto tick = corvane::parseTraceTick(line);
        benchmark::DoNotOptimize(tick);
    }
    state.SetBytesProcessed(state.iterations() * line.size());
}
BENCHMARK(BM_ParseDemoTick);

void BM_WriteDemoTick(benchmark::State& state) {
    const auto tick = std::get<corvane::TraceTick>(corvane::parseTraceTick(demoLine(2)));
    for (auto _ : state) {
        QByteArray line = corvane::writeTraceTick(tick);
        benchmark::DoNotOptimize(line);
    }
}
BENCHMARK(BM_WriteDemoTick);

// Every tick of the demo, as a replay at speed 0 reads them (without the engine's work).
void BM_ReadWholeDemoTrace(benchmark::State& state) {
    std::int64_t ticks = 0;
    for (auto _ : state) {
        auto opened = corvane::ReplayTrace::open(kDemo);
        auto trace = std::get<std::shared_ptr<corvane::ReplayTrace>>(opened);
        while (trace->advance()) {
            ++ticks;
        }
    }
    state.SetItemsProcessed(ticks);
}
BENCHMARK(BM_ReadWholeDemoTrace)->Unit(benchmark::kMillisecond);

} // namespace
