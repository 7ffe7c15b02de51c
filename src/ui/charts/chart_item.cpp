/*
 * Draws the chart: each paint builds a Layout (x and y ranges from the given ends or the series'
 * data, marks, and a plot rectangle shrunk to leave room for trailing and bottom labels), then
 * paints grid lines, the series and the labels in that order. ChartSeries::collect is the one path
 * by which points reach both the range scan and the painters, reading a series' own values or else
 * a source, with the chart's source as fallback. Changes from sources, series and axes all arrive
 * at dataChanged, which requests a paint and announces a new layout. When canScroll holds, the
 * series go through the kept ScrollingPlot instead of being drawn whole.
 */
#include "ui/charts/chart_item.h"

#include "ui/charts/series_painter.h"
#include "ui/components/view_rules.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace corvane {

namespace {

// The value of a missing point; collect writes it for every point when the role names no column.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
// Applied as a pixel size in labelFont, truncated to an int.
constexpr qreal labelPointSize = 9;
constexpr qreal trailingGap = 4;  // between the plot and the trailing labels
constexpr qreal bottomGap = 2;    // between the plot and the bottom labels
constexpr qreal gridLineWidth = 1;

// Maps each Chart label enum onto its chart_rules form; the return after the switch covers a value
// outside the enum.
chart::LabelForm formOf(Chart::Labels labels) {
    switch (labels) {
    case Chart::NoLabels: return chart::LabelForm::none;
    case Chart::Watts: return chart::LabelForm::watts;
    case Chart::Percent: return chart::LabelForm::percent;
    case Chart::Degrees: return chart::LabelForm::degrees;
    case Chart::Elapsed: return chart::LabelForm::elapsed;
    case Chart::Months: return chart::LabelForm::months;
    }
    return chart::LabelForm::none;
}

// The given range when both ends are given, else the data's (widened when flat).
chart::Domain resolve(qreal from, qreal to, chart::Domain data) {
    chart::Domain d = data;
    if (std::isfinite(from)) d.lo = from;
    if (std::isfinite(to)) d.hi = to;
    // Each given end replaces the data's on its own, and an empty or NaN range is widened by one:
    // data {2, 2} with nothing given gives {2, 3}; from 5 over data {0, 4} gives {5, 4}, which
    // becomes {5, 6}.
    if (!(d.hi > d.lo)) d.hi = d.lo + 1;
    return d;
}

// Explicit marks win and are taken as given, neither sorted nor clipped here; paintGrid skips
// those outside the range.
std::vector<double> marksFor(const QList<qreal>& explicitMarks, chart::Domain domain, int count,
                             chart::LabelForm form) {
    if (!explicitMarks.isEmpty()) return {explicitMarks.begin(), explicitMarks.end()};
    return chart::niceMarks(domain, count, form);
}

// Where the points of a whole draw land.
PlotMapping mappingOf(const Chart::Layout& l) {
    // The x scale is the plot's width over the x range's span; resolve keeps that range from being
    // empty.
    return {l.x.lo, l.plot.left(), l.plot.width() / l.x.span(), l.y, l.plot};
}

} // namespace

// --- ChartSeries ---------------------------------------------------------------------------

ChartSeries::ChartSeries(QObject* parent) : QObject(parent) {}

// Only the current source's changed reaches this series; changed is emitted even for a null source
// so the chart redraws without it.
void ChartSeries::setSource(ChartSource* source) {
    if (m_source == source) return;
    disconnect(m_sourceConnection);
    m_source = source;
    if (source) m_sourceConnection = connect(source, &ChartSource::changed, this, &ChartSeries::changed);
    Q_EMIT changed();
}

void ChartSeries::collect(const ChartSource* fallback, std::vector<double>& keys,
                          std::vector<double>& values) const {
    // Both vectors are cleared first so callers can reuse them across series.
    keys.clear();
    values.clear();
    if (!m_values.isEmpty()) {
        values.assign(m_values.begin(), m_values.end());
        // Keys shorter than values are filled with the index: values [1, 2, 3] with keys [10] give
        // keys [10, 1, 2].
        for (qsizetype i = 0; i < m_values.size(); ++i)
            keys.push_back(i < m_keys.size() ? m_keys[i] : static_cast<double>(i));
        return;
    }
    const ChartSource* source = m_source ? m_source.data() : fallback;
    // With neither the series' nor the fallback source, the series has no points.
    if (!source) return;
    const int column = source->column(m_role);
    const qsizetype n = source->count();
    keys.reserve(static_cast<std::size_t>(n));
    values.reserve(static_cast<std::size_t>(n));
    for (qsizetype i = 0; i < n; ++i) {
        keys.push_back(source->key(i));
        values.push_back(column >= 0 ? source->value(i, column) : nan);
    }
}

// --- Chart ---------------------------------------------------------------------------------

Chart::Chart(QQuickItem* parent) : ShownPaintedItem(parent) {
    setAntialiasing(true);
    // Axis and source changes repaint and re-announce the layout like data changes.
    connect(this, &Chart::axesChanged, this, &Chart::dataChanged);
    connect(this, &Chart::sourceChanged, this, &Chart::dataChanged);
}

QQmlListProperty<ChartSeries> Chart::series() {
    return {this, nullptr, &Chart::appendSeries, &Chart::seriesCount, &Chart::seriesAt,
            &Chart::clearSeries};
}

void Chart::appendSeries(QQmlListProperty<ChartSeries>* list, ChartSeries* series) {
    auto* chart = static_cast<Chart*>(list->object);
    // A null entry is ignored; each added series' changed leads to a repaint.
    if (!series) return;
    chart->m_series.append(series);
    connect(series, &ChartSeries::changed, chart, &Chart::dataChanged);
    chart->dataChanged();
}

qsizetype Chart::seriesCount(QQmlListProperty<ChartSeries>* list) {
    return static_cast<Chart*>(list->object)->m_series.size();
}

ChartSeries* Chart::seriesAt(QQmlListProperty<ChartSeries>* list, qsizetype index) {
    return static_cast<Chart*>(list->object)->m_series.value(index);
}

void Chart::clearSeries(QQmlListProperty<ChartSeries>* list) {
    auto* chart = static_cast<Chart*>(list->object);
    // Drops only this chart's connections from each series, leaving other receivers in place.
    for (ChartSeries* s : std::as_const(chart->m_series)) disconnect(s, nullptr, chart, nullptr);
    chart->m_series.clear();
    chart->dataChanged();
}

void Chart::setSource(ChartSource* source) {
    if (m_source == source) return;
    disconnect(m_sourceConnection);
    m_source = source;
    if (source) m_sourceConnection = connect(source, &ChartSource::changed, this, &Chart::dataChanged);
    Q_EMIT sourceChanged();
}

void Chart::dataChanged() {
    requestPaint();
    Q_EMIT layoutChanged();
}

void Chart::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    ShownPaintedItem::geometryChange(newGeometry, oldGeometry);
    // Only a size change alters the plot rectangle; a move does not re-announce the layout.
    if (newGeometry.size() != oldGeometry.size()) Q_EMIT layoutChanged();
}

QFont Chart::labelFont() const {
    QFont font(m_labelFamily);
    font.setPixelSize(static_cast<int>(labelPointSize));
    return font;
}

chart::Domain Chart::dataDomain(bool alongX) const {
    std::vector<double> keys;
    std::vector<double> values;
    // The first finite point sets both lo and hi, so the default {0, 1} survives only when no
    // series has a finite point.
    bool any = false;
    double lo = 0;
    double hi = 1;
    for (const ChartSeries* s : m_series) {
        s->collect(m_source, keys, values);
        for (std::size_t i = 0; i < keys.size(); ++i) {
            // Bands add nothing to the y range, but their keys still count along x.
            if (!alongX && s->kind() == ChartSeries::Bands) break; // bands span the y range
            const double v = alongX ? keys[i] : values[i];
            if (!std::isfinite(v)) continue;
            lo = any ? std::min(lo, v) : v;
            hi = any ? std::max(hi, v) : v;
            any = true;
        }
    }
    return {lo, hi};
}

Chart::Layout Chart::layout() const {
    Layout l;
    // The data are scanned only when an end is missing; otherwise an empty Domain is passed and
    // resolve overwrites both ends.
    const bool needX = !(std::isfinite(m_xFrom) && std::isfinite(m_xTo));
    const bool needY = !(std::isfinite(m_yFrom) && std::isfinite(m_yTo));
    l.x = resolve(m_xFrom, m_xTo, needX ? dataDomain(true) : chart::Domain{});
    l.y = resolve(m_yFrom, m_yTo, needY ? dataDomain(false) : chart::Domain{});
    if (m_xAxis != Hidden) l.xMarks = marksFor(m_xMarks, l.x, m_xMarkCount, formOf(m_xLabels));
    if (m_yAxis != Hidden) l.yMarks = marksFor(m_yMarks, l.y, m_yMarkCount, formOf(m_yLabels));

    const QFontMetricsF metrics(labelFont());
    qreal right = width();
    qreal bottom = height();
    // The trailing column is the widest of the reserve text and every y label, rounded up, plus
    // the gap: a widest label of 27.3 px leaves right at width − 28 − 4.
    if (m_yAxis != Hidden && m_yLabels != NoLabels && !l.yMarks.empty()) {
        qreal widest = metrics.horizontalAdvance(m_trailingLabelReserve);
        for (double mark : l.yMarks)
            widest = std::max(widest, metrics.horizontalAdvance(chart::markLabel(mark, formOf(m_yLabels))));
        right -= std::ceil(widest) + trailingGap;
    }
    if (m_xAxis != Hidden && m_xLabels != NoLabels && !l.xMarks.empty())
        bottom -= std::ceil(metrics.height()) + bottomGap;
    // Clamped at zero, so a tiny item yields an empty plot that paintItem skips.
    l.plot = QRectF(0, 0, std::max<qreal>(right, 0), std::max<qreal>(bottom, 0));
    return l;
}

QList<qreal> Chart::shownYMarks() const {
    // Each read recomputes the whole layout, scanning the data again when a range end is missing.
    const auto marks = layout().yMarks;
    return {marks.begin(), marks.end()};
}

QStringList Chart::shownYLabels() const {
    QStringList labels;
    // Empty under NoLabels even though the marks and their grid lines remain.
    if (m_yLabels == NoLabels) return labels;
    for (double mark : layout().yMarks) labels.append(chart::markLabel(mark, formOf(m_yLabels)));
    return labels;
}

QList<qreal> Chart::shownXMarks() const {
    const auto marks = layout().xMarks;
    return {marks.begin(), marks.end()};
}

void Chart::paintItem(QPainter* painter) {
    if (width() <= 0 || height() <= 0) return;
    const Layout l = layout();
    // Nothing is drawn when the labels leave no room for the plot.
    if (l.plot.width() <= 0 || l.plot.height() <= 0) return;
    painter->setRenderHint(QPainter::Antialiasing);
    paintGrid(painter, l);
    if (canScroll()) {
        paintScrolling(painter, l);
    } else {
        // The scrolling picture is not kept while the chart draws whole.
        m_scrollingPlot.clear();
        paintSeriesWhole(painter, l);
    }
    paintLabels(painter, l);
}

// Grid lines, under everything.
void Chart::paintGrid(QPainter* painter, const Layout& l) {
    const QRectF plot = l.plot;
    const PlotMapping map = mappingOf(l);
    const auto px = [&](double x) { return map.x(x); };
    const auto py = [&](double y) { return map.y(y); };
    painter->setPen(QPen(m_gridColour, gridLineWidth));
    for (double mark : l.yMarks) {
        if (mark < l.y.lo || mark > l.y.hi) continue;
        const qreal y = py(mark);
        painter->drawLine(QLineF(plot.left(), y, plot.right(), y));
    }
    for (double mark : l.xMarks) {
        if (mark < l.x.lo || mark > l.x.hi) continue;
        const qreal x = px(mark);
        painter->drawLine(QLineF(x, plot.top(), x, plot.bottom()));
    }
}

bool Chart::canScroll() const {
    // Scrolling needs the scrolls flag, the chart's own source, all four range ends given, and no
    // series that is Bands, has its own source or holds its own values; an empty series list
    // passes.
    if (!m_scrolls || !m_source) return false;
    if (!(std::isfinite(m_xFrom) && std::isfinite(m_xTo) && std::isfinite(m_yFrom)
          && std::isfinite(m_yTo)))
        return false;
    return std::none_of(m_series.begin(), m_series.end(), [](const ChartSeries* s) {
        return s->kind() == ChartSeries::Bands || s->source() || !s->values().isEmpty();
    });
}

void Chart::paintScrolling(QPainter* painter, const Layout& l) {
    std::vector<double> keys;
    std::vector<ScrollingPlot::Series> series;
    series.reserve(static_cast<std::size_t>(m_series.size()));
    for (const ChartSeries* s : std::as_const(m_series)) {
        ScrollingPlot::Series one{s, {}};
        // Every series reads the chart's source here, so the keys left by the last collect serve
        // all of them.
        s->collect(m_source, keys, one.values);
        series.push_back(std::move(one));
    }
    // Without a paint device the ratio is taken as 1.
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    m_scrollingPlot.paint(*painter, l.x, l.y, l.plot, height(), ratio, keys, std::move(series));
}

// The series, first declared at the back.
void Chart::paintSeriesWhole(QPainter* painter, const Layout& l) {
    const PlotMapping map = mappingOf(l);
    std::vector<double> keys;
    std::vector<double> values;
    for (const ChartSeries* s : std::as_const(m_series)) {
        s->collect(m_source, keys, values);
        // Drawn in list order, so later series paint over earlier ones.
        paintSeries(*painter, *s, keys, values, 0, map, l.plot.left(), l.plot.right(), height());
    }
}

void Chart::paintLabels(QPainter* painter, const Layout& l) {
    const QRectF plot = l.plot;
    const PlotMapping map = mappingOf(l);
    const auto px = [&](double x) { return map.x(x); };
    const auto py = [&](double y) { return map.y(y); };
    painter->setFont(labelFont());
    painter->setPen(m_labelColour);
    const QFontMetricsF metrics(painter->font());
    if (m_yAxis != Hidden && m_yLabels != NoLabels) {
        for (double mark : l.yMarks) {
            const QString text = chart::markLabel(mark, formOf(m_yLabels));
            // Each label is centred on its mark's y and kept inside the item: a mark at y 0 with a
            // 12 px line gives top −6, clamped to 0.
            const qreal top = std::clamp(py(mark) - metrics.height() / 2, 0.0,
                                         std::max(0.0, height() - metrics.height()));
            painter->drawText(QRectF(plot.right() + trailingGap, top,
                                     width() - plot.right() - trailingGap, metrics.height()),
                              Qt::AlignLeft | Qt::AlignVCenter, text);
        }
    }
    if (m_xAxis != Hidden && m_xLabels != NoLabels) {
        for (double mark : l.xMarks) {
            const QString text = chart::markLabel(mark, formOf(m_xLabels));
            const qreal w = metrics.horizontalAdvance(text);
            // Centred on the mark's x and kept inside the item: a mark at x 3 with a 20 px label
            // gives left −7, clamped to 0.
            const qreal left = std::clamp(px(mark) - w / 2, 0.0, std::max(0.0, width() - w));
            painter->drawText(QRectF(left, plot.bottom() + bottomGap, w + 1, metrics.height()),
                              Qt::AlignLeft | Qt::AlignVCenter, text);
        }
    }
}

} // namespace corvane
