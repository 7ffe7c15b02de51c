#pragma once

#include "ui/charts/series_painter.h"

#include <QImage>
#include <vector>

class QPainter;

namespace corvane {

class ChartSeries;

// The series of a live chart, kept drawn in a picture whose x is tied to the keys (not to
// the window), so that a new reading only draws the newest stretch and what scrolls is
// moved, not drawn again.
//
// A live chart is redrawn every second while its x range moves forward by the same
// amount: points are appended at its end and leave at its start, and no drawn point
// changes. The picture is 1.5 plots wide; each update clears and draws again the columns
// from just before the last drawn point (its join with the new line changes) to the end,
// from a point far enough back that every line and area crossing those columns is drawn
// whole there, with the dashes carried on from where they were. Anything else — another
// size or y range, another style, a point that changed or a gap in the keys, the end of
// the picture — draws the picture whole again. The result is what a whole draw of the
// points shows, up to where the picture lands in a whole device pixel, with one
// difference: dashes stay on their place along the line while the window moves, where a
// whole draw starts them again at the window's first point each second.
class ScrollingPlot {
public:
    struct Series {
        const ChartSeries* style = nullptr;
        std::vector<double> values;
    };

    // Brings the picture up to date with `keys` and `series` under the chart's x and y
    // ranges and plot (item coordinates; the item is `height` high, drawn at `pixelRatio`),
    // and draws it into the plot.
    void paint(QPainter& painter, chart::Domain x, chart::Domain y, const QRectF& plot,
               qreal height, qreal pixelRatio, const std::vector<double>& keys,
               std::vector<Series> series);
    // Lets the picture go (the chart draws whole again, or is not drawn).
    void clear();

    // For inspection: how often the picture has been drawn whole, and in part.
    int wholeDraws() const { return m_wholeDraws; }
    int partDraws() const { return m_partDraws; }

private:
    std::vector<double> signatureOf(chart::Domain x, chart::Domain y, const QRectF& plot,
                                    qreal height, qreal pixelRatio,
                                    const std::vector<Series>& series) const;
    // The number of the new points that were drawn already, unchanged; −1 when the new
    // points do not go on from the drawn ones.
    long drawnPrefix(const std::vector<double>& keys, const std::vector<Series>& series) const;
    // `measured`: how many of the first points keep the lengths along their lines.
    void drawWhole(chart::Domain x, chart::Domain y, const QRectF& plot, qreal height,
                   qreal pixelRatio, std::size_t measured);
    bool drawAppended(std::size_t drawn);
    qreal reach() const;

    QImage m_image;
    PlotMapping m_map;
    std::vector<double> m_signature;
    std::vector<double> m_keys;
    std::vector<Series> m_series;
    std::vector<std::vector<double>> m_lengths; // along each series' line, per point
    int m_wholeDraws = 0;
    int m_partDraws = 0;
};

} // namespace corvane
