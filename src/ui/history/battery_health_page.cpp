/*
 * Turns the battery-health recorder's log into one View value that the page binds to. rebuild runs
 * once at construction, and the gate is noted on the recorder's logChanged. viewOf splits the log
 * into per-battery series and picks the current battery. It then fills that battery's headline
 * figures, its trend texts, the chart lines and the y range. The battery's reported capacity is
 * preferred, with measured capacity as a fallback marked inferred. The chart lines cover every
 * battery in the log, while the figures and trend describe the current one. changed is emitted
 * only when the rebuilt View differs from the stored one.
 */
#include "ui/history/battery_health_page.h"

#include "monitor/battery_health_recorder.h"
#include "ui/components/view_rules.h"

#include <QLocale>
#include <QStringList>
#include <span>
#include <algorithm>
#include <cmath>
#include <limits>

namespace corvane {

namespace {

constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
// A year of 365.25 days in seconds, used to convert a slope in percent per year into a change over
// the chart's time axis in seconds.
constexpr double kSecondsPerYear = 365.25 * 86400.0;

// " (3.4–4.6)" after a figure; nothing when the range reads as the figure itself.
QString rangeText(const SlopeRange& r) {
    const QString low = view::fixed(r.low, 1);
    const QString high = view::fixed(r.high, 1);
    // The range is dropped only when both ends and the slope read alike at one decimal. Slope 4.02
    // with a range of 3.98–4.04 reads "4.0" with no brackets, while 3.4–4.6 is kept.
    if (low == high && low == view::fixed(r.slope, 1)) return {};
    return QStringLiteral(" (%1–%2)").arg(low, high);
}

int yearOf(Timestamp t) { return t.toDateTime().toLocalTime().date().year(); }

QString nameOf(const BatteryIdentity& battery) {
    QStringList parts;
    if (battery.manufacturer) parts << *battery.manufacturer;
    if (battery.model) parts << *battery.model;
    // simplified collapses stray whitespace, and the name is empty when neither manufacturer nor
    // model is known.
    return parts.join(QLatin1Char(' ')).simplified();
}

QString dayText(Timestamp t) {
    return QLocale().toString(t.toDateTime().toLocalTime().date(), QLocale::ShortFormat);
}

// The newest entry of `series` that carries `figure`.
template <typename Figure>
const HealthEntry* newestWith(const HealthSeries& series, Figure figure) {
    // Searching from the back makes the log's last entry carrying the figure win; the result is
    // null when no entry has it.
    const auto found = std::find_if(series.entries.rbegin(), series.entries.rend(),
                                    [&figure](const HealthEntry& e) { return figure(e).has_value(); });
    return found == series.entries.rend() ? nullptr : &*found;
}

// Every battery's points in date order as one line; a gap between two batteries.
using PointsOf = std::vector<CapacityPoint> (*)(const HealthSeries&);
void chartLine(const std::vector<HealthSeries>& all, PointsOf pointsOf, QList<qreal>& keys,
               QList<qreal>& values) {
    // Each point keeps the index of its battery so that the merge can tell where one battery's
    // line ends.
    struct Tagged {
        CapacityPoint point;
        std::size_t battery;
    };
    std::vector<Tagged> tagged;
    for (std::size_t i = 0; i < all.size(); ++i) {
        for (const CapacityPoint& p : pointsOf(all[i])) tagged.push_back({p, i});
    }
    // stable_sort keeps points with equal dates in battery order, so equal dates cannot interleave
    // batteries and add extra gaps.
    std::stable_sort(tagged.begin(), tagged.end(),
                     [](const Tagged& a, const Tagged& b) { return a.point.date < b.point.date; });
    for (std::size_t i = 0; i < tagged.size(); ++i) {
        // Where the battery changes, a NaN point at the midpoint date breaks the line. If battery
        // 0's last point is at t=100 and battery 1's first is at t=200, the gap goes at t=150.
        if (i > 0 && tagged[i].battery != tagged[i - 1].battery) {
            keys << (tagged[i - 1].point.date.seconds + tagged[i].point.date.seconds) / 2.0;
            values << kNan;
        }
        keys << tagged[i].point.date.seconds;
        values << tagged[i].point.percentOfDesign;
    }
}

// Whole fives around every value with half a point to spare, at least ten points apart, never
// above 120.
void fitRange(BatteryHealthPage::View& view) {
    double lo = std::numeric_limits<double>::infinity();
    double hi = -lo;
    for (const QList<qreal>* values : {&view.reportedValues, &view.measuredValues, &view.trendValues}) {
        for (qreal v : *values) {
            // Only finite values count, so the NaN gap markers are ignored; with no finite value,
            // the View keeps its default range.
            if (std::isfinite(v)) {
                lo = std::min(lo, v);
                hi = std::max(hi, v);
            }
        }
    }
    if (!std::isfinite(lo)) return;
    // Values from 78.2 to 91.7 give floor(77.7/5)·5 = 75 and ceil(92.2/5)·5 = 95. Values from 84.9
    // to 85.1 give 80 and 90.
    view.yFrom = std::max(0.0, std::floor((lo - 0.5) / 5.0) * 5.0);
    view.yTo = std::min(120.0, std::ceil((hi + 0.5) / 5.0) * 5.0);
    // The widening moves the bottom down. Values from 116 to 119.8 give 115 and 125, which is
    // capped to 120, and the range is then widened to 110–120.
    if (view.yTo - view.yFrom < 10.0) view.yFrom = std::max(0.0, view.yTo - 10.0);
}

} // namespace

BatteryHealthPage::BatteryHealthPage(BatteryHealthRecorder& health, QObject* parent)
    : QObject(parent), m_health(health) {
    m_gate.noteOn(&health, &BatteryHealthRecorder::logChanged);
    // Running rebuild once here fills the View before QML first reads it.
    rebuild();
}

void BatteryHealthPage::rebuild() {
    View view = viewOf(m_health.log());
    // Only a View that compares different is stored and announced, so a log change that alters
    // nothing shown emits nothing.
    if (view != m_view) {
        m_view = std::move(view);
        Q_EMIT changed();
    }
}

namespace {

// The newest figures of the battery in the device now.
void addFigures(BatteryHealthPage::View& view, const HealthSeries& current,
                std::span<const CapacityPoint> reported, std::span<const CapacityPoint> measured) {
    view.batteryName = nameOf(current.battery);
    if (!reported.empty()) {
        // The headline is the last point of the span, rounded to a whole percent.
        view.reportedPercent = view::fixed(reported.back().percentOfDesign, 0);
        const HealthEntry* full = newestWith(current, [](const HealthEntry& e) { return e.fullWattHours; });
        // The Wh detail needs both a newest full capacity and the design capacity; without either,
        // the percent stands alone.
        if (full && current.designWattHours) {
            view.reportedDetail = BatteryHealthPage::tr("%1 of %2 Wh")
                                      .arg(view::fixed(*full->fullWattHours, 1),
                                           view::fixed(*current.designWattHours, 1));
        }
    }
    if (!measured.empty()) {
        view.measuredPercent = view::fixed(measured.back().percentOfDesign, 0);
        const HealthEntry* last =
            newestWith(current, [](const HealthEntry& e) { return e.measuredWattHours; });
        // A non-empty measured span is taken to mean that some entry carries measuredWattHours, so
        // last is dereferenced directly.
        view.measuredDetail = BatteryHealthPage::tr("Inferred: %1 Wh on %2")
                                  .arg(view::fixed(*last->measuredWattHours, 1), dayText(last->date));
    }
    // The cycle count is looked up on its own, so a battery that has only cycle counts still makes
    // the page shown.
    if (const HealthEntry* cycles = newestWith(current, [](const HealthEntry& e) { return e.cycleCount; })) {
        view.cycleCount = QString::number(*cycles->cycleCount);
    }
}

// The fitted line from the oldest to the newest of the points fitted.
void addTrendLine(BatteryHealthPage::View& view, const HealthTrend& trend,
                  std::span<const CapacityPoint> points) {
    // The trend line needs a slope, a fitted value for now and at least one point; otherwise the
    // trend lists stay empty.
    if (!trend.fadePerYear || !trend.fittedNow || points.empty()) return;
    const auto newest = std::max_element(points.begin(), points.end(), [](const auto& a, const auto& b) {
                            return a.date < b.date;
                        })->date;
    const double spanSeconds = trend.spanDays * 86400.0;
    view.trendKeys = {newest.seconds - spanSeconds, newest.seconds};
    // The older end adds slope × span in years to the fitted value for now. A slope of 4 per year
    // over 182.625 days (half a year) from 90 gives 92.
    view.trendValues = {*trend.fittedNow + trend.fadePerYear->slope * spanSeconds / kSecondsPerYear,
                        *trend.fittedNow};
}

} // namespace

BatteryHealthPage::View BatteryHealthPage::viewOf(const std::vector<HealthEntry>& log) {
    View view;
    const std::vector<HealthSeries> all = healthSeries(log);
    const HealthSeries* current = currentSeries(all);
    // With no current battery, the default View is returned and shown stays false.
    if (!current) return view;
    const auto reported = reportedCapacity(*current);
    const auto measured = measuredCapacity(*current);
    addFigures(view, *current, reported, measured);
    view.shown = !reported.empty() || !measured.empty() || !view.cycleCount.isEmpty();
    // A hidden View skips the trend texts and charts entirely.
    if (!view.shown) return view;

    // The battery's own figures when it reports them; else what Corvane measured.
    const bool inferred = reported.empty();
    // points binds to one of the two local point lists, which outlive every use below.
    const auto& points = inferred ? measured : reported;
    const HealthTrend trend = healthTrend(points);
    view.fadePerYear = fadePerYearText(trend);
    view.fadePer100Cycles = fadePer100CyclesText(trend);
    view.projection = projectionText(trend);
    view.trendNote = trendNoteText(trend, inferred);
    if (inferred) {
        for (QString* text : {&view.fadePerYear, &view.fadePer100Cycles, &view.projection}) {
            // Only non-empty texts get the suffix, so an absent figure never reads as just " ·
            // inferred".
            if (!text->isEmpty()) *text += tr(" · inferred");
        }
    }
    // all holds every battery in the log, so more than one series means another battery appears in
    // it.
    if (all.size() > 1) {
        view.batteriesNote = tr("The log holds another battery too: each battery is a line of its "
                                "own, the figures are this one's.");
    }

    // The chart lines take every battery's points, while the trend line uses only the current
    // battery's points.
    chartLine(all, &reportedCapacity, view.reportedKeys, view.reportedValues);
    chartLine(all, &measuredCapacity, view.measuredKeys, view.measuredValues);
    addTrendLine(view, trend, points);
    // fitRange runs last because it reads all three value lists.
    fitRange(view);
    return view;
}

QString BatteryHealthPage::fadePerYearText(const HealthTrend& trend) {
    if (!trend.fadePerYear) return {};
    return view::percentText(view::fixed(trend.fadePerYear->slope, 1)) +
           rangeText(*trend.fadePerYear);
}

QString BatteryHealthPage::fadePer100CyclesText(const HealthTrend& trend) {
    if (!trend.fadePer100Cycles) return {};
    return view::percentText(view::fixed(trend.fadePer100Cycles->slope, 1)) +
           rangeText(*trend.fadePer100Cycles);
}

QString BatteryHealthPage::projectionText(const HealthTrend& trend) {
    // Only a projected verdict that carries a date produces text.
    if (trend.verdict != HealthTrend::Verdict::projected || !trend.projected) return {};
    const int year = yearOf(*trend.projected);
    const int earliest = trend.projectedEarliest ? yearOf(*trend.projectedEarliest) : year;
    QString range;
    if (!trend.projectedLatest) {
        range = tr(" (%1 or later)").arg(earliest);
    } else if (const int latest = yearOf(*trend.projectedLatest); latest != earliest) {
        // With a projected 2028, an earliest 2027 and a latest 2030, this reads "Projected 80%:
        // 2028 (2027–2030)". With no latest it reads " (2027 or later)". When the earliest and
        // latest fall in the same year, the range is dropped.
        range = QStringLiteral(" (%1–%2)").arg(earliest).arg(latest);
    }
    return tr("Projected 80%: %1%2").arg(year).arg(range);
}

QString BatteryHealthPage::trendNoteText(const HealthTrend& trend, bool inferred) {
    using V = HealthTrend::Verdict;
    switch (trend.verdict) {
    case V::tooFewPoints:
    case V::tooShortSpan: {
        // A span too short in days is reported before a shortage of points. The days are floored,
        // so 1.9 days reads "1 day so far".
        if (trend.spanDays < kTrendMinimumDays) {
            const auto days = static_cast<int>(std::floor(trend.spanDays));
            return days == 1 ? tr("Trend after 30 days of records — 1 day so far.")
                             : tr("Trend after 30 days of records — %1 days so far.").arg(days);
        }
        // Once enough days are covered, the missing part is the number of records.
        return tr("Trend after %1 records — %2 so far.")
            .arg(kTrendMinimumPoints)
            .arg(trend.points);
    }
    case V::rising:
        return tr("The capacity is rising (a gauge recalibrating reads so): nothing is projected.");
    case V::flat:
        return tr("The capacity holds steady: no date for 80% is projected.");
    case V::belowAlready:
        return tr("The capacity is below 80% of design already.");
    case V::projected:
        return inferred ? tr("A projection from the trend of Corvane's own measurements (inferred); "
                             "the battery reports no capacity.")
                        : tr("A projection from the trend of the battery's own figures.");
    }
    // This return covers a verdict outside the enumerators the switch handles.
    return {};
}

} // namespace corvane
