/*
 * Draws the heat map: the device outline, filled and bordered, with a layer of radial glows, one
 * per spot, added together, blurred and clipped to the outline. blurImage approximates a Gaussian
 * with three horizontal box passes, then transposes the image so the same row pass blurs the
 * columns, and transposes back. setSpots repaints only when a spot's position or drawn colour
 * changes, comparing the flat lists that glowInputs builds; the other properties repaint through
 * changed. paintItem rebuilds the glow layer on every paint at the window's device pixel ratio.
 */
#include "ui/thermal/heat_map_item.h"

#include "ui/components/view_rules.h"

#include <QPainter>
#include <QQuickWindow>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>
#include <vector>

namespace corvane {

namespace {

constexpr double blurRadius = 14.0;

// One horizontal box pass of half-width r over every row (premultiplied ARGB, so channels
// blur independently without dark fringes).
void boxPass(QImage& image, int r) {
    const int w = image.width();
    const int h = image.height();
    std::vector<QRgb> row(static_cast<std::size_t>(w));
    // Each output pixel is the plain mean of the 2r + 1 pixels centred on it.
    const int window = 2 * r + 1;
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        std::copy(line, line + w, row.begin());
        int sum[4] = {0, 0, 0, 0};
        const auto add = [&](int x, int sign) {
            if (x < 0 || x >= w) return;
            const QRgb p = row[static_cast<std::size_t>(x)];
            sum[0] += sign * qAlpha(p);
            sum[1] += sign * qRed(p);
            sum[2] += sign * qGreen(p);
            sum[3] += sign * qBlue(p);
        };
        // Primes the running sum with the window around x = 0. Pixels outside the row add nothing,
        // yet the sum is still divided by the full window, so the edges fade toward transparent.
        for (int x = -r; x <= r; ++x) add(x, 1);
        for (int x = 0; x < w; ++x) {
            // The sums are read from the copy `row`, so writing blurred pixels back into the scan
            // line doesn't disturb the rest of this pass.
            line[x] = qRgba(sum[1] / window, sum[2] / window, sum[3] / window, sum[0] / window);
            // Slides the window one step by dropping x - r and adding x + r + 1, so a pass costs
            // the same whatever r is.
            add(x - r, -1);
            add(x + r + 1, 1);
        }
    }
}

QImage transposed(const QImage& image) {
    // The matrix (0, 1, 1, 0) swaps x and y, turning columns into rows for boxPass.
    return image.transformed(QTransform(0, 1, 1, 0, 0, 0));
}

} // namespace

void blurImage(QImage& image, double radius) {
    // A radius under 0.5 rounds to 0 and leaves the image unchanged.
    const int r = static_cast<int>(std::lround(radius));
    if (r < 1 || image.isNull()) return;
    // boxPass reads each pixel as one QRgb word, so the image must be in this 32-bit premultiplied
    // format.
    image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int pass = 0; pass < 3; ++pass) boxPass(image, r);
    QImage columns = transposed(image);
    for (int pass = 0; pass < 3; ++pass) boxPass(columns, r);
    image = transposed(columns);
}

HeatMapCanvas::HeatMapCanvas(QQuickItem* parent) : ShownPaintedItem(parent) {
    setAntialiasing(true);
    connect(this, &HeatMapCanvas::changed, this, [this] { requestPaint(); });
}

void HeatMapCanvas::setSpots(const QList<HeatMapSpot>& spots) {
    if (spots == m_spots)
        return;
    // Example: if a spot's label changes from "38°" to "39°" and temperatureColour gives the same
    // colour for both, glowsMove stays false and only spotsChanged is emitted.
    const bool glowsMove = glowInputs(spots) != glowInputs(m_spots);
    m_spots = spots;
    if (glowsMove)
        requestPaint();
    Q_EMIT spotsChanged();
}

QList<qreal> HeatMapCanvas::glowInputs(const QList<HeatMapSpot>& spots) const {
    const auto appearance = m_dark ? view::Appearance::dark : view::Appearance::light;
    QList<qreal> inputs;
    inputs.reserve(spots.size() * 3);
    for (const HeatMapSpot& spot : spots) {
        inputs << spot.x << spot.y
               << qreal(view::temperatureColour(spot.celsius, appearance).rgba());
    }
    return inputs;
}

QPainterPath HeatMapCanvas::bodyPath(const QString& outline, double w, double h) {
    QPainterPath path;
    if (outline == QLatin1String("laptop")) {
        // The lid above, the keyboard deck below, opened flat.
        path.addRoundedRect(QRectF(0.05 * w, 0.0, 0.90 * w, 0.465 * h), 0.05 * w, 0.05 * w);
        path.addRoundedRect(QRectF(0.0, 0.485 * h, w, 0.515 * h), 0.06 * w, 0.06 * w);
        return path.simplified();
    }
    if (outline == QLatin1String("desktop")) {
        path.addRoundedRect(QRectF(0.0, 0.0, w, h), 0.06 * w, 0.06 * w);
        return path;
    }
    path.addRoundedRect(QRectF(0.0, 0.0, w, h), 0.16 * w, 0.16 * w);
    return path;
}

QPainterPath HeatMapCanvas::detailPath(const QString& outline, double w, double h) {
    QPainterPath path;
    if (outline == QLatin1String("laptop")) {
        path.addRoundedRect(QRectF(0.10 * w, 0.07 * h, 0.80 * w, 0.36 * h), 4, 4); // screen
        path.addEllipse(QPointF(0.5 * w, 0.035 * h), 0.012 * w, 0.012 * w);       // webcam
        path.addRoundedRect(QRectF(0.08 * w, 0.53 * h, 0.84 * w, 0.20 * h), 3, 3); // keyboard
        path.addRoundedRect(QRectF(0.35 * w, 0.77 * h, 0.30 * w, 0.17 * h), 3, 3); // touchpad
        path.addRect(QRectF(0.0, 0.63 * h, 0.012 * w, 0.06 * h));                   // side port
        return path;
    }
    if (outline == QLatin1String("desktop")) {
        path.addRoundedRect(QRectF(0.08 * w, 0.04 * h, 0.70 * w, 0.58 * h), 3, 3); // board
        path.addRect(QRectF(0.30 * w, 0.14 * h, 0.20 * w, 0.13 * h));               // socket
        path.addRoundedRect(QRectF(0.08 * w, 0.80 * h, 0.84 * w, 0.16 * h), 3, 3); // supply
        path.moveTo(0.86 * w, 0.03 * h);                                          // front panel
        path.lineTo(0.86 * w, 0.76 * h);
        return path;
    }
    return path;
}

double HeatMapCanvas::glowDiameter(const QString&, double, double h) {
    // 0.85 × the width of a phone of this height, for every outline, so that a glow
    // means the same size of warm area whatever the device.
    return 0.85 * 0.49 * h;
}

QImage HeatMapCanvas::glowLayer(double w, double h, qreal scale) const {
    // Rounding up keeps the layer covering the whole item at fractional sizes: w = 100.3 at scale
    // 2 gives 201 pixels.
    QImage layer(QSize(static_cast<int>(std::ceil(w * scale)), static_cast<int>(std::ceil(h * scale))),
                 QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    QPainter p(&layer);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale, scale);
    p.setCompositionMode(QPainter::CompositionMode_Plus); // overlapping glows brighten
    p.setPen(Qt::NoPen);
    const double radius = glowDiameter(m_outline, w, h) / 2;
    const auto appearance = m_dark ? view::Appearance::dark : view::Appearance::light;
    for (const HeatMapSpot& spot : m_spots) {
        const QPointF centre(spot.x * w, spot.y * h);
        const QColor colour = view::temperatureColour(spot.celsius, appearance);
        QRadialGradient gradient(centre, radius);
        gradient.setColorAt(0, view::withOpacity(colour, 0.85));
        gradient.setColorAt(1, view::withOpacity(colour, 0.0));
        p.setBrush(gradient);
        p.drawEllipse(centre, radius, radius);
    }
    p.end();
    // The blur radius is scaled too, so it stays 14 logical units whatever the device pixel ratio.
    blurImage(layer, blurRadius * scale);
    return layer;
}

void HeatMapCanvas::paintItem(QPainter* painter) {
    const double w = width();
    const double h = height();
    if (w <= 0 || h <= 0) return;
    painter->setRenderHint(QPainter::Antialiasing);
    const QPainterPath body = bodyPath(m_outline, w, h);

    painter->fillPath(body, m_body);
    painter->save();
    painter->setClipPath(body);
    // Without a window the ratio falls back to 1.
    const qreal scale = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const QImage glows = glowLayer(w, h, scale);
    painter->setCompositionMode(m_dark ? QPainter::CompositionMode_Plus
                                       : QPainter::CompositionMode_SourceOver);
    // The layer holds device pixels, and drawing it into the logical w × h rectangle maps it back
    // onto the item.
    painter->drawImage(QRectF(0, 0, w, h), glows);
    painter->restore();

    // The outline's inner border and lines, over the glows so the shape stays readable.
    painter->setBrush(Qt::NoBrush);
    painter->save();
    painter->setClipPath(body);
    painter->setPen(QPen(m_line, 2.0));
    painter->drawPath(body); // half of a 2-wide stroke falls inside: a 1-point inner border
    painter->restore();
    painter->setPen(QPen(m_line, 1.0));
    // The detail lines are drawn after the restore, so they are not clipped to the body.
    painter->drawPath(detailPath(m_outline, w, h));
}

} // namespace corvane
