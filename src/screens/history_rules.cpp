/*
 * Turns recorded charge sessions into texts, numbers and chart geometry for the sessions view.
 * Delivered energy and round-trip efficiency share kDeliveredThreshold, so near-zero input counts
 * as nothing delivered. Sparklines run from sparklineValues through thinSparkline and sparklineTop
 * to sparklinePolyline. The Domain helpers give axis ranges from a session's samples.
 */
#include "screens/history_rules.h"

#include "screens/platform_texts.h"
#include "screens/view_rules.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>

namespace corvane::view {

namespace {

// Shared by roundTripPercent and deliveredText, so a session shows a dash and no efficiency from
// the same point.
constexpr double kDeliveredThreshold = 0.001; // Wh below which nothing counts as delivered

// Strings are looked up under the "SessionsView" translation context.
QString tr(const char* text) { return QCoreApplication::translate("SessionsView", text); }

} // namespace

// A session with no end is measured up to now.
double sessionSpan(const ChargeSession& session, Timestamp now) {
    return session.end.value_or(now) - session.start;
}

QString sessionTitle(const ChargeSession& session) {
    if (session.adapterName) return *session.adapterName;
    return session.isWireless ? tr("Wireless charger") : tr("Unknown adapter");
}

// Only the first character of the locale's short date format is tested: "dd/MM/yyyy" gives "d
// MMM", and "M/d/yy" gives "MMM d". A short time format containing 'a' or 'A', the AM/PM marker,
// selects the 12-hour form.
QString sessionDateText(Timestamp moment, const QLocale& locale, const QTimeZone& zone) {
    const QDateTime local = moment.toDateTime().toTimeZone(zone);
    // Month before day unless the locale writes the day first.
    const bool dayFirst = locale.dateFormat(QLocale::ShortFormat).startsWith(QLatin1Char('d'));
    const QString day = locale.toString(local.date(), dayFirst ? QStringLiteral("d MMM")
                                                               : QStringLiteral("MMM d"));
    // Hours and minutes only, on the locale's clock (some short formats carry seconds).
    const bool twelveHour = locale.timeFormat(QLocale::ShortFormat).contains(QLatin1Char('a'),
                                                                            Qt::CaseInsensitive);
    const QString time = locale.toString(local.time(), twelveHour ? QStringLiteral("h:mm AP")
                                                                  : QStringLiteral("HH:mm"));
    return day + QStringLiteral(", ") + time;
}

// The negated comparisons also reject NaN. The ratio is capped at 1: 36 Wh into the battery from
// 40 Wh of input gives 90, and 50 from 40 gives 100.
std::optional<double> roundTripPercent(const EnergyTotals& totals) {
    if (!(totals.inputWattHours > kDeliveredThreshold) || !(totals.batteryWattHours > 0.0))
        return std::nullopt;
    return std::min(totals.batteryWattHours / totals.inputWattHours, 1.0) * 100.0;
}

// Sessions without a ratio are left out of the mean rather than counted as zero: 90, none and 80
// give 85.
std::optional<double> meanRoundTripPercent(const std::vector<ChargeSession>& sessions) {
    double sum = 0.0;
    int counted = 0;
    for (const ChargeSession& session : sessions) {
        if (const auto percent = roundTripPercent(session.totals)) {
            sum += *percent;
            ++counted;
        }
    }
    if (counted == 0) return std::nullopt;
    return sum / counted;
}

// A session that lost charge shows "+0".
QString gainedText(std::int64_t startPercent, std::int64_t endPercent) {
    return QStringLiteral("+") + QString::number(std::max<std::int64_t>(endPercent - startPercent, 0));
}

QString deliveredText(double inputWattHours, int decimals) {
    return inputWattHours > kDeliveredThreshold ? fixed(inputWattHours, decimals) : dash;
}

// The note appears only when integration covered less than 90% of the span: 50 minutes of 60 is
// about 83%, so it shows. A NaN span makes the comparison false and gives no note.
std::optional<QString> measuredForNote(double integratedSeconds, double span) {
    if (!(integratedSeconds < 0.9 * span)) return std::nullopt;
    return platform_text::text(QStringLiteral("history.measuredFor"))
        .arg(durationText(integratedSeconds), durationText(span));
}

// measuredInput decides once for the whole session which series is drawn.
std::vector<double> sparklineValues(const ChargeSession& session) {
    const bool input = session.measuredInput();
    std::vector<double> values;
    values.reserve(session.samples.size());
    for (const ChargeSample& sample : session.samples)
        values.push_back(input ? sample.inputWatts : sample.batteryWatts);
    return values;
}

// Splits n values into sparklinePointLimit buckets of width s = n / limit and keeps each bucket's
// maximum, so short peaks survive. With 10 values and a limit of 4, s = 2.5 and the buckets are
// [0,2), [2,5), [5,7) and [7,10).
std::vector<double> thinSparkline(const std::vector<double>& values) {
    const std::size_t n = values.size();
    if (n <= sparklinePointLimit) return values;
    std::vector<double> points;
    points.reserve(sparklinePointLimit);
    const double s = static_cast<double>(n) / static_cast<double>(sparklinePointLimit);
    for (std::size_t i = 0; i < sparklinePointLimit; ++i) {
        const auto start = static_cast<std::size_t>(std::floor(s * static_cast<double>(i)));
        // end is at least start + 1, so no bucket is empty and max_element always has a range, and
        // it is capped at n.
        const auto end = std::min(
            n, std::max(static_cast<std::size_t>(std::floor(s * static_cast<double>(i + 1))),
                        start + 1));
        points.push_back(*std::max_element(values.begin() + static_cast<std::ptrdiff_t>(start),
                                           values.begin() + static_cast<std::ptrdiff_t>(end)));
    }
    return points;
}

// The top never falls below 0.001, so sparklinePolyline never divides by zero; an empty list gives
// 1.0.
double sparklineTop(const std::vector<double>& points) {
    const double top = points.empty() ? 1.0 : *std::max_element(points.begin(), points.end());
    return top <= 0.001 ? 0.001 : top;
}

// Needs at least two points. x runs evenly from 0 to width, and y is flipped so that 0 sits at
// height and the top at 0; negative values fall below the box.
std::vector<QPointF> sparklinePolyline(const std::vector<double>& values, double width,
                                       double height) {
    const std::vector<double> points = thinSparkline(values);
    if (points.size() < 2) return {};
    const double top = sparklineTop(points);
    const double last = static_cast<double>(points.size() - 1);
    std::vector<QPointF> line;
    line.reserve(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        line.emplace_back(width * static_cast<double>(i) / last, (1.0 - points[i] / top) * height);
    }
    return line;
}

// Uses the largest finite value of both series and adds a fifth of headroom, with a floor of 5 W:
// a 30 W peak gives 0 to 36, and a 3 W peak gives 0 to 5.
Domain sessionPowerDomain(const std::vector<ChargeSample>& samples) {
    double largest = 0.0;
    bool any = false;
    for (const ChargeSample& sample : samples) {
        for (double watts : {sample.inputWatts, sample.batteryWatts}) {
            if (std::isfinite(watts)) {
                largest = any ? std::max(largest, watts) : watts;
                any = true;
            }
        }
    }
    return {0.0, any ? std::max(1.2 * largest, 5.0) : 5.0};
}

// The time axis ends at the last sample's offset, but never before 1.
Domain climateTimeDomain(const std::vector<ChargeSample>& samples) {
    return {0.0, samples.empty() ? 1.0 : std::max(samples.back().offset, 1.0)};
}

// Pads by a fifth of the spread, with at least 1 degree: 30 to 35 gives 29 to 36, and 30 to 40
// gives 28 to 42. There is no domain when no sample has a temperature.
std::optional<Domain> cellTemperatureDomain(const std::vector<ChargeSample>& samples) {
    std::optional<double> lo;
    std::optional<double> hi;
    for (const ChargeSample& sample : samples) {
        if (!sample.batteryTemperature) continue;
        const double t = *sample.batteryTemperature;
        lo = std::min(lo.value_or(t), t);
        hi = std::max(hi.value_or(t), t);
    }
    if (!lo) return std::nullopt;
    const double pad = std::max(0.2 * (*hi - *lo), 1.0);
    return Domain{*lo - pad, *hi + pad};
}

} // namespace corvane::view
