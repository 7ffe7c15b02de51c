/*
 * Draws one chart series with a QPainter, as bands, a gradient-filled area or a line, from index
 * `from` to the end of its points. paintSeries checks its input, saves the painter, sets a clip
 * and hands the work to one of three helpers by series kind. For areas and lines it first asks
 * chart::measuredRuns for runs over the tail, then shifts their indices so that paintArea and
 * paintLine index the whole vectors. extendLineLengths keeps the running path length of each run,
 * the figure that paintSeries takes as `dashStart`.
 */
#include "ui/charts/series_painter.h"

#include "ui/charts/chart_item.h"
#include "ui/components/view_rules.h"

#include <QLinearGradient>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace corvane {

namespace {

// Fills one full-height column for each run chart::flaggedRuns finds over the tail; the runs' ends
// are keys, placed through map.x.
void paintBands(QPainter& painter, const ChartSeries& s, const std::vector<double>& keys,
                const std::vector<double>& values, std::size_t from, const PlotMapping& map) {
    const QColor fill = view::withOpacity(s.colour(), s.topOpacity());
    const std::span<const double> k(keys.data() + from, keys.size() - from);
    const std::span<const double> v(values.data() + from, values.size() - from);
    for (const chart::Band& band : chart::flaggedRuns(k, v)) {
        const qreal left = map.x(band.from);
        const qreal right = map.x(band.to);
        // A band narrower than bandWidth is widened evenly on both sides: left 100, right 102 and
        // bandWidth 6 give grow 2, a column from 98 to 104; a wider band gets grow 0.
        const qreal grow = std::max<qreal>(0, s.bandWidth() - (right - left)) / 2;
        painter.fillRect(QRectF(QPointF(left - grow, map.plot.top()),
                                QPointF(right + grow, map.plot.bottom())),
                         fill);
    }
}

void paintArea(QPainter& painter, const ChartSeries& s, const std::vector<double>& keys,
               const std::vector<double>& values, const std::vector<chart::Run>& runs,
               const PlotMapping& map) {
    // The area's floor is the line of value 0, pulled into the y range when 0 lies outside it:
    // with a range of 5 … 20 the floor is y(5), the plot's bottom edge.
    const qreal base = map.y(std::clamp(0.0, map.yRange.lo, map.yRange.hi));
    // The gradient spans the plot, not the run, so each area's shade at a given height is the same
    // whatever its values.
    QLinearGradient gradient(0, map.plot.top(), 0, map.plot.bottom());
    gradient.setColorAt(0, view::withOpacity(s.colour(), s.topOpacity()));
    gradient.setColorAt(1, view::withOpacity(s.colour(), s.bottomOpacity()));
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    for (const chart::Run& run : runs) {
        if (run.last == run.first) continue; // a lone point has no area
        QPolygonF outline;
        for (std::size_t i = run.first; i <= run.last; ++i)
            outline << QPointF(map.x(keys[i]), map.y(values[i]));
        // Drops straight down from the last point and back from under the first, closing the
        // outline along the floor.
        outline << QPointF(outline.last().x(), base) << QPointF(outline.first().x(), base);
        painter.drawPolygon(outline);
    }
}

QPen linePen(const ChartSeries& s) {
    QPen pen(s.colour(), s.lineWidth());
    pen.setCapStyle(s.roundCaps() ? Qt::RoundCap : Qt::FlatCap);
    pen.setJoinStyle(Qt::RoundJoin);
    if (!s.dashPattern().isEmpty() && s.lineWidth() > 0) {
        // QPen counts dashes in line widths; the pattern is in points.
        QList<qreal> pattern;
        // A width of 2 turns a pattern of {6, 3} points into {3, 1.5} line widths; the width check
        // above keeps this from dividing by zero.
        for (qreal length : s.dashPattern()) pattern.append(length / s.lineWidth());
        pen.setDashPattern(pattern);
    }
    return pen;
}

void paintLine(QPainter& painter, const ChartSeries& s, const std::vector<double>& keys,
               const std::vector<double>& values, const std::vector<chart::Run>& runs,
               std::size_t from, const PlotMapping& map, qreal dashStart) {
    if (runs.empty()) return;
    const QPen pen = linePen(s);
    painter.setBrush(Qt::NoBrush);
    for (const chart::Run& run : runs) {
        // A run of one point has no segment to draw.
        if (run.last == run.first) {
            // A series of one point is no line yet: nothing to draw.
            if (keys.size() < 2) continue;
            // A point between gaps: a dot as wide as the line.
            const QPointF at(map.x(keys[run.first]), map.y(values[run.first]));
            // Never under half a point, so a hairline series (width 0) still shows a dot of radius
            // 0.5.
            const qreal r = std::max<qreal>(s.lineWidth(), 1.0) / 2;
            painter.setPen(Qt::NoPen);
            painter.setBrush(s.colour());
            painter.drawEllipse(at, r, r);
            // Cleared again so that the polylines of later runs are not filled.
            painter.setBrush(Qt::NoBrush);
            continue;
        }
        QPen runPen = pen;
        // Only the run that starts at `from` continues a line drawn before, so only it takes the
        // offset. The style is CustomDashLine only when linePen set a pattern. dashStart 10 at
        // width 2 gives an offset of 5 line widths.
        if (run.first == from && dashStart > 0 && pen.style() == Qt::CustomDashLine)
            runPen.setDashOffset(dashStart / s.lineWidth());
        // Set for every run, since a lone point before it leaves the pen at NoPen.
        painter.setPen(runPen);
        QPolygonF line;
        for (std::size_t i = run.first; i <= run.last; ++i)
            line << QPointF(map.x(keys[i]), map.y(values[i]));
        painter.drawPolyline(line);
    }
}

} // namespace

void paintSeries(QPainter& painter, const ChartSeries& s, const std::vector<double>& keys,
                 const std::vector<double>& values, std::size_t from, const PlotMapping& map,
                 qreal left, qreal right, qreal height, qreal dashStart) {
    // Returns before save(), so no early exit leaves a save without its restore.
    if (from >= keys.size() || right <= left) return;
    painter.save();
    const QRectF insidePlot(left, map.plot.top(), right - left, map.plot.height());
    if (s.kind() == ChartSeries::Bands) {
        painter.setClipRect(insidePlot);
        paintBands(painter, s, keys, values, from, map);
        // Restored here as well, because this branch returns before the restore at the end.
        painter.restore();
        return;
    }
    std::vector<chart::Run> runs = chart::measuredRuns(
        std::span<const double>(keys.data() + from, keys.size() - from),
        std::span<const double>(values.data() + from, values.size() - from));
    // measuredRuns counts from the start of the tail: with from 50, a run {0, 3} becomes {50, 53}.
    for (chart::Run& run : runs) {
        run.first += from;
        run.last += from;
    }
    if (s.kind() == ChartSeries::Area) {
        painter.setClipRect(insidePlot);
        paintArea(painter, s, keys, values, runs, map);
    } else {
        // Lines are clipped over the whole height from 0, not to the plot, so a thick line along
        // the plot's edge keeps its full width.
        painter.setClipRect(QRectF(left, 0, right - left, height));
        paintLine(painter, s, keys, values, runs, from, map, dashStart);
    }
    painter.restore();
}

void extendLineLengths(const std::vector<double>& keys, const std::vector<double>& values,
                       std::size_t from, const PlotMapping& map, std::vector<double>& lengths) {
    constexpr double none = std::numeric_limits<double>::quiet_NaN();
    // Only slots past the old size are added, as NaN; the figures before `from` stay as they were.
    lengths.resize(keys.size(), none);
    for (std::size_t i = from; i < keys.size(); ++i) {
        if (!std::isfinite(values[i])) {
            lengths[i] = none;
            continue;
        }
        // A point starts a new run at 0 when it is the first point or follows a missing value or a
        // missing length.
        if (i == 0 || !std::isfinite(values[i - 1]) || !std::isfinite(lengths[i - 1])) {
            lengths[i] = 0;
            continue;
        }
        // Adds the straight distance on screen, in points: a step 3 right and 4 up after a length
        // of 10 gives 15.
        lengths[i] = lengths[i - 1] + std::hypot(map.x(keys[i]) - map.x(keys[i - 1]),
                                                 map.y(values[i]) - map.y(values[i - 1]));
    }
}

} // namespace corvane
