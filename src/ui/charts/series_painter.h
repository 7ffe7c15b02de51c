#pragma once

#include "ui/charts/chart_rules.h"

#include <QRectF>
#include <cstddef>
#include <vector>

class QPainter;

namespace corvane {

class ChartSeries;

// Where a point of a chart lands: x grows with the key, `xScale` points per unit from
// `xAtKey0` at `key0`; y spans the plot's height over the y range.
struct PlotMapping {
    double key0 = 0;
    qreal xAtKey0 = 0;
    qreal xScale = 1;
    chart::Domain yRange;
    QRectF plot;

    qreal x(double key) const { return xAtKey0 + (key - key0) * xScale; }
    qreal y(double value) const {
        return plot.bottom() - (value - yRange.lo) / yRange.span() * plot.height();
    }
};

// Draws one series' points from index `from` on, inside the columns `left` … `right`:
// lines over the whole `height` (a line along the plot's edge keeps its full width), areas
// and bands inside the plot. `dashStart` is how far along its line (in points) the point
// `from` lies, so that a line drawn on from its middle keeps its dashes where they were.
void paintSeries(QPainter& painter, const ChartSeries& series, const std::vector<double>& keys,
                 const std::vector<double>& values, std::size_t from, const PlotMapping& map,
                 qreal left, qreal right, qreal height, qreal dashStart = 0);

// How far along its line each point lies, from `from` on: 0 at the first point of a run,
// NaN where there is no point; `lengths` holds the figures before `from` and grows to the
// size of `keys`.
void extendLineLengths(const std::vector<double>& keys, const std::vector<double>& values,
                       std::size_t from, const PlotMapping& map, std::vector<double>& lengths);

} // namespace corvane
