/*
 * Keeps a live chart's series drawn into a cached image whose x origin is tied to a key
 * (m_map.key0). Each paint compares a signature of everything besides the window's position and
 * the points, then uses drawnPrefix to find how many new points were already drawn. If the picture
 * can simply go on, drawAppended redraws only its tail; otherwise drawWhole rebuilds it. m_lengths
 * holds per-point lengths along each line, aligned with m_keys, so dashes carry on across draws.
 * Finally the image is blitted, shifted by the window's offset from key0.
 */
#include "ui/charts/scrolling_plot.h"

#include "ui/charts/chart_item.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace corvane {

namespace {

constexpr qreal pictureWidthInPlots = 1.5;

bool sameFigure(double a, double b) {
    // Compares bit patterns, so 0.0 and −0.0 count as different, while any two NaNs count as the
    // same whatever their payload.
    return std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b));
}

} // namespace

void ScrollingPlot::clear() {
    m_image = QImage();
    m_signature.clear();
    m_keys.clear();
    m_series.clear();
    m_lengths.clear();
}

std::vector<double> ScrollingPlot::signatureOf(chart::Domain x, chart::Domain y,
                                               const QRectF& plot, qreal height,
                                               qreal pixelRatio,
                                               const std::vector<Series>& series) const {
    // x.span is included but not x.lo, so a window that only slides keeps the same signature. Each
    // dash pattern's size goes in before its entries, so different patterns cannot produce equal
    // sequences.
    std::vector<double> s{plot.x(), plot.y(), plot.width(), plot.height(), y.lo, y.hi,
                          x.span(), height, pixelRatio};
    for (const Series& one : series) {
        const ChartSeries& style = *one.style;
        s.insert(s.end(), {double(style.kind()), double(style.colour().rgba64()),
                           style.lineWidth(), double(style.roundCaps()), style.topOpacity(),
                           style.bottomOpacity(), double(style.dashPattern().size())});
        s.insert(s.end(), style.dashPattern().begin(), style.dashPattern().end());
    }
    return s;
}

qreal ScrollingPlot::reach() const {
    // A line's half width, its round join and its antialiased edge.
    qreal widest = 0;
    for (const Series& s : m_series) widest = std::max(widest, s.style->lineWidth());
    // A line width of 3 gives ceil(1.5) + 2 = 4 px.
    return std::ceil(widest / 2) + 2;
}

long ScrollingPlot::drawnPrefix(const std::vector<double>& keys,
                                const std::vector<Series>& series) const {
    if (m_keys.empty() || keys.empty() || series.size() != m_series.size()) return -1;
    const auto start = std::lower_bound(m_keys.begin(), m_keys.end(), keys.front());
    // The new first key must be one of the old keys; otherwise the new points do not continue the
    // drawn ones.
    if (start == m_keys.end() || *start != keys.front()) return -1;
    const auto offset = static_cast<std::size_t>(start - m_keys.begin());
    const std::size_t drawn = m_keys.size() - offset;
    if (drawn > keys.size()) return -1; // points went away at the end
    for (std::size_t i = 0; i < drawn; ++i) {
        if (!sameFigure(keys[i], m_keys[offset + i])) return -1;
        for (std::size_t s = 0; s < series.size(); ++s)
            if (!sameFigure(series[s].values[i], m_series[s].values[offset + i])) return -1;
    }
    // Old keys 10 … 20 and new keys 12 … 21 give offset 2 and drawn 9, provided those 9 keys and
    // values match bit for bit.
    return static_cast<long>(drawn);
}

void ScrollingPlot::paint(QPainter& painter, chart::Domain x, chart::Domain y,
                          const QRectF& plot, qreal height, qreal pixelRatio,
                          const std::vector<double>& keys, std::vector<Series> series) {
    std::vector<double> signature = signatureOf(x, y, plot, height, pixelRatio, series);
    const long drawn = signature == m_signature ? drawnPrefix(keys, series) : -1;
    // offset is the number of old points that dropped off the front: 11 old points with drawn 9
    // give 2. With drawn −1 it covers every old point, so all kept lengths are erased.
    const std::size_t offset = m_keys.size() - static_cast<std::size_t>(std::max(drawn, 0L));

    // Keep the lengths of the points still in the window, then take the new points.
    for (auto& lengths : m_lengths)
        lengths.erase(lengths.begin(), lengths.begin() + static_cast<long>(std::min(offset, lengths.size())));
    m_keys = keys;
    m_series = std::move(series);
    m_signature = std::move(signature);

    // The window only moves forward over the picture.
    const bool before = x.lo < m_map.key0 || (!m_keys.empty() && m_keys.front() < m_map.key0);
    if (drawn <= 0 || before || !drawAppended(static_cast<std::size_t>(drawn)))
        drawWhole(x, y, plot, height, pixelRatio,
                  before ? 0 : static_cast<std::size_t>(std::max(drawn, 0L)));

    // The picture's x = 0 lies at its first key; it lands on a whole device pixel.
    const qreal shift = (m_map.key0 - x.lo) * m_map.xScale;
    const qreal at = plot.left() + std::round(shift * pixelRatio) / pixelRatio;
    painter.save();
    painter.setClipRect(QRectF(plot.left(), 0, plot.width(), height), Qt::IntersectClip);
    painter.drawImage(QPointF(at, 0), m_image);
    painter.restore();
}

void ScrollingPlot::drawWhole(chart::Domain x, chart::Domain y, const QRectF& plot,
                              qreal height, qreal pixelRatio, std::size_t measured) {
    ++m_wholeDraws;
    m_map.key0 = x.lo;
    m_map.xAtKey0 = 0;
    m_map.xScale = plot.width() / x.span();
    m_map.yRange = y;
    m_map.plot = plot;
    // The extra half plot of width is room for appended points before the picture is full and has
    // to be redrawn whole.
    const qreal width = std::ceil(plot.width() * pictureWidthInPlots);
    m_image = QImage(static_cast<int>(std::ceil(width * pixelRatio)),
                     static_cast<int>(std::ceil(height * pixelRatio)),
                     QImage::Format_ARGB32_Premultiplied);
    m_image.setDevicePixelRatio(pixelRatio);
    m_image.fill(Qt::transparent);
    // Lengths along the lines still hold for the points drawn before at this scale: the
    // dashes stay where they were on the line when the picture starts again.
    if (measured == 0) m_lengths.assign(m_series.size(), {});
    // The mapping is set even for a zero-size image, so the next paint's checks still have a key0
    // to work from.
    if (m_image.isNull()) return;
    QPainter p(&m_image);
    p.setRenderHint(QPainter::Antialiasing);
    for (std::size_t s = 0; s < m_series.size(); ++s) {
        extendLineLengths(m_keys, m_series[s].values, measured, m_map, m_lengths[s]);
        // Starting at point 0's stored length continues the dash phase from earlier draws at this
        // scale.
        const double along = m_lengths[s].empty() ? 0 : m_lengths[s][0];
        paintSeries(p, *m_series[s].style, m_keys, m_series[s].values, 0, m_map, 0, width,
                    height, std::isfinite(along) ? along : 0);
    }
}

bool ScrollingPlot::drawAppended(std::size_t drawn) {
    if (m_image.isNull()) return false;
    const qreal width = m_image.width() / m_image.devicePixelRatio();
    const qreal height = m_image.height() / m_image.devicePixelRatio();
    const qreal r = reach();
    // Returning false makes paint call drawWhole with the drawn points' lengths kept.
    if (m_map.x(m_keys.back()) + r > width) return false; // the picture is full
    if (drawn == m_keys.size()) return true;               // nothing new

    ++m_partDraws;
    // The last drawn point's join changes with the line going on from it.
    const qreal left = std::floor(m_map.x(m_keys[drawn - 1]) - r);
    std::size_t from = drawn - 1;
    while (from > 0 && m_map.x(m_keys[from]) > left - r) --from;

    QPainter p(&m_image);
    // Source mode writes the transparent fill as is; the default over mode would leave the old
    // pixels in place.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(QRectF(left, 0, width - left, height), Qt::transparent);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setRenderHint(QPainter::Antialiasing);
    for (std::size_t s = 0; s < m_series.size(); ++s) {
        extendLineLengths(m_keys, m_series[s].values, drawn, m_map, m_lengths[s]);
        const double along = m_lengths[s][from];
        paintSeries(p, *m_series[s].style, m_keys, m_series[s].values, from, m_map, left,
                    width, height, std::isfinite(along) ? along : 0);
    }
    return true;
}

} // namespace corvane
