/*
 * Two painted Qt Quick items. BackdropCanvas paints a vertical gradient, a grid and an additive
 * glow; under the software renderer it paints itself into an image and hands it to a BlitTilesNode
 * instead of the base class's node. TintFill paints a rounded rectangle with a diagonal gradient
 * of its tint. Every setter stores through storeIfChanged and emits changed only on a real change,
 * and changed asks for a repaint, so setting an equal value costs no paint.
 */
#include "ui/components/painted_items.h"

#include "ui/components/blit_tiles_node.h"
#include "ui/components/store_if_changed.h"
#include "ui/components/view_rules.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QRadialGradient>
#include <algorithm>

namespace corvane {

BackdropCanvas::BackdropCanvas(QQuickItem* parent) : ShownPaintedItem(parent) {
    setAntialiasing(true);
    setPaintsAhead(false); // a picture of its own under the software renderer, painted whole
    // One connection serves every setter, since all of them emit changed.
    connect(this, &BackdropCanvas::changed, this, [this] { requestPaint(); });
}

void BackdropCanvas::setGlow(const QColor& c) {
    if (storeIfChanged(m_glow, c))
        Q_EMIT changed();
}
void BackdropCanvas::setGlowIntensity(double v) {
    if (storeIfChanged(m_glowIntensity, v))
        Q_EMIT changed();
}
void BackdropCanvas::setSpacing(double v) {
    if (!storeIfChanged(m_spacing, v))
        return;
    Q_EMIT changed();
    // The spacing also moves the grid lines, so the line lists are announced as well.
    Q_EMIT geometryLinesChanged();
}
void BackdropCanvas::setBackgroundTop(const QColor& c) {
    if (storeIfChanged(m_top, c))
        Q_EMIT changed();
}
void BackdropCanvas::setBackgroundBottom(const QColor& c) {
    if (storeIfChanged(m_bottom, c))
        Q_EMIT changed();
}
void BackdropCanvas::setGridColour(const QColor& c) {
    if (storeIfChanged(m_grid, c))
        Q_EMIT changed();
}

QList<qreal> BackdropCanvas::verticalLines() const {
    // Built with the same view::gridLines call that paintItem draws with, so the lists match the
    // lines on screen.
    const auto lines = view::gridLines(m_spacing, width());
    return {lines.begin(), lines.end()};
}
QList<qreal> BackdropCanvas::horizontalLines() const {
    const auto lines = view::gridLines(m_spacing, height());
    return {lines.begin(), lines.end()};
}

void BackdropCanvas::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    ShownPaintedItem::geometryChange(newGeometry, oldGeometry);
    // Only a change of size moves the lines; a move of the item keeps them.
    if (newGeometry.size() != oldGeometry.size())
        Q_EMIT geometryLinesChanged();
}

QSGNode* BackdropCanvas::paintNode(QSGNode* oldNode, UpdatePaintNodeData* data) {
    QQuickWindow* shownIn = window();
    // Other renderers keep the base class's node.
    if (shownIn->rendererInterface()->graphicsApi() != QSGRendererInterface::Software)
        return ShownPaintedItem::paintNode(oldNode, data);
    // The picture is in device pixels: 400×300 at ratio 1.5 gives 600×450.
    const qreal ratio = shownIn->effectiveDevicePixelRatio();
    const QSize pixels = (size() * ratio).toSize();
    // A zero size drops any old node; returning null leaves the item without one.
    if (pixels.isEmpty()) {
        delete oldNode;
        return nullptr;
    }
    QImage picture(pixels, QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(ratio);
    paintInto(picture);
    // A node passed back here was made by this function on an earlier call.
    auto* node = oldNode ? static_cast<BlitTilesNode*>(oldNode) : new BlitTilesNode(shownIn);
    // The gradient covers the whole item, so the picture is opaque only when both of its ends are.
    node->setPicture(picture, size(), m_top.alpha() == 255 && m_bottom.alpha() == 255);
    return node;
}

void BackdropCanvas::paintItem(QPainter* painter) {
    const double w = width();
    const double h = height();
    if (w <= 0 || h <= 0)
        return;

    QLinearGradient background(0, 0, 0, h);
    background.setColorAt(0, m_top);
    background.setColorAt(1, m_bottom);
    painter->fillRect(QRectF(0, 0, w, h), background);

    QPen pen(m_grid);
    pen.setWidthF(0.5);
    painter->setPen(pen);
    for (double x : view::gridLines(m_spacing, w))
        painter->drawLine(QLineF(x, 0, x, h));
    for (double y : view::gridLines(m_spacing, h))
        painter->drawLine(QLineF(0, y, w, y));

    // Intensity 2 gives an opacity of 0.44, and 5 or more gives 1; zero or below draws no glow.
    const double opacity = std::clamp(m_glowIntensity * 0.22, 0.0, 1.0);
    if (opacity > 0 && m_glow.isValid()) {
        QRadialGradient glow(QPointF(w * 0.5, h * 0.18), glowRadius);
        glow.setColorAt(0, view::withOpacity(m_glow, opacity));
        QColor clear = m_glow;
        // Fading to the same colour at zero alpha keeps the edge from blending toward another hue.
        clear.setAlpha(0);
        glow.setColorAt(1, clear);
        // Plus adds the glow to the colours beneath, brightening them; the mode is reset so later
        // drawing is not added too.
        painter->setCompositionMode(QPainter::CompositionMode_Plus);
        painter->fillRect(QRectF(0, 0, w, h), glow);
        painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
}

TintFill::TintFill(QQuickItem* parent) : ShownPaintedItem(parent) {
    setAntialiasing(true);
    setPaintsOnPool(false); // a bar a few points high
    connect(this, &TintFill::changed, this, [this] { requestPaint(); });
}

void TintFill::setTint(const QColor& c) {
    if (storeIfChanged(m_tint, c))
        Q_EMIT changed();
}
void TintFill::setRadius(double r) {
    if (storeIfChanged(m_radius, r))
        Q_EMIT changed();
}

void TintFill::paintItem(QPainter* painter) {
    const QRectF r(0, 0, width(), height());
    if (r.isEmpty() || !m_tint.isValid())
        return;
    // A negative radius rounds the short side fully: 100×8 gives a radius of 4.
    const double radius = m_radius < 0 ? std::min(r.width(), r.height()) / 2 : m_radius;
    QLinearGradient gradient(r.topLeft(), r.bottomRight());
    gradient.setColorAt(0, view::withOpacity(m_tint, 0.55));
    gradient.setColorAt(1, m_tint);
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillPath(path, gradient);
}

} // namespace corvane
