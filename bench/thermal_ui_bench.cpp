// What the interface costs once a second: one update of a live chart (its ranges and a
// full paint over 180 samples), the Thermal page's view model after a tick, and one whole
// frame of the Thermal page as the software renderer draws it, over the demo trace at a
// throttled moment.

#include "monitor/power_monitor.h"
#include "platform/replay/replay_readers.h"
#include "platform/replay/trace_reader.h"
#include "ui/charts/chart_item.h"
#include "ui/charts/live_history.h"
#include "ui/shell/corvane_app.h"
#include "ui/shell/monitor_model.h"
#include "ui/thermal/thermal_page.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cmath>

using namespace corvane;

namespace {

// The demo trace played up to `ticks` ticks into it, with the monitor's files in a
// temporary folder.
struct DemoRig {
    QTemporaryDir dir;
    std::shared_ptr<ReplayTrace> trace;
    std::unique_ptr<PowerMonitor> monitor;

    explicit DemoRig(int ticks) {
        auto opened = ReplayTrace::open(QStringLiteral(CORVANE_SOURCE_DIR "/data/laptop-charge.jsonl"));
        trace = std::get<std::shared_ptr<ReplayTrace>>(std::move(opened));
        MonitorOptions options;
        options.dataDirectory = dir.path();
        options.settingsFile = dir.filePath(QStringLiteral("preferences.ini"));
        monitor = std::make_unique<PowerMonitor>(makeReplayPlatform(trace),
                                                 std::make_shared<ReplayClock>(trace), options);
        for (int i = 0; i < ticks && trace->hasNext(); ++i) monitor->refresh();
    }
};

// A live chart as the power page shows it, 358 × 130 points at two pixels a point.
void BM_LivePowerChartUpdate(benchmark::State& state) {
    DemoRig rig(900);
    LiveHistory history(*rig.monitor);
    Chart chart;
    chart.setSize(QSizeF(358, 130));
    chart.setSource(&history);
    chart.setProperty("xFrom", history.windowStart());
    chart.setProperty("xTo", history.windowEnd());
    chart.setProperty("yFrom", 0.0);
    chart.setProperty("yTo", history.powerTop());
    chart.setProperty("yLabels", Chart::Watts);
    const auto addSeries = [&](const char* role, ChartSeries::Kind kind, QList<qreal> dash) {
        auto* s = new ChartSeries(&chart);
        s->setProperty("role", QString::fromLatin1(role));
        s->setProperty("kind", kind);
        s->setProperty("dashPattern", QVariant::fromValue(dash));
        s->setProperty("topOpacity", 0.45);
        s->setProperty("bottomOpacity", 0.02);
        QQmlListProperty<ChartSeries> list = chart.series();
        list.append(&list, s);
    };
    addSeries("inputWatts", ChartSeries::Area, {});
    addSeries("inputWatts", ChartSeries::Line, {});
    addSeries("batteryWatts", ChartSeries::Line, {4, 3});
    QImage image(716, 260, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        history.refresh(); // what a tick's live-history signal does
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.scale(2, 2);
        chart.paint(&painter);
    }
    state.counters["samples"] = static_cast<double>(history.count());
}
BENCHMARK(BM_LivePowerChartUpdate)->Unit(benchmark::kMicrosecond);

void BM_ThermalPageRefresh(benchmark::State& state) {
    DemoRig rig(900);
    ThermalPage page(*rig.monitor, DeviceForm::laptop);
    for (auto _ : state) {
        page.refresh();
        benchmark::DoNotOptimize(page.zones());
    }
}
BENCHMARK(BM_ThermalPageRefresh)->Unit(benchmark::kMicrosecond);

// One tick of the engine and the frame it causes, with the window showing the Thermal
// page: the whole cost of a second of a window open on that page.
void BM_ThermalPageFrame(benchmark::State& state) {
    DemoRig rig(900);
    UiOptions quiet;
    quiet.holdScreen = false;
    CorvaneApp app(*rig.monitor, quiet);
    if (!app.show()) {
        state.SkipWithError("the interface did not load");
        return;
    }
    rig.monitor->stop(); // the benchmark ticks by itself
    app.window()->rootObject()->setProperty("currentIndex", 1); // the Thermal tab
    app.window()->grabWindow();
    for (auto _ : state) {
        if (!rig.trace->hasNext()) {
            state.SkipWithError("the trace ended");
            break;
        }
        rig.monitor->refresh();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(app.window()->grabWindow());
    }
}
BENCHMARK(BM_ThermalPageFrame)->Unit(benchmark::kMillisecond)->Iterations(200);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND")) qputenv("QT_QUICK_BACKEND", "software");
    UiOptions options;
    options.holdScreen = false;
    prepareInterface(options);
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
