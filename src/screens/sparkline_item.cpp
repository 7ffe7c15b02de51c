/*
 * A QML item that draws its values as a line. Each setter stores and repaints only on a real
 * change. paint converts the QList and hands thinning and scaling to view::sparklinePolyline, so
 * the geometry rules live there. pointCount reports the length from thinSparkline.
 */
#include "screens/sparkline_item.h"

#include "screens/history_rules.h"

#include <QPainter>
#include <QPen>

namespace corvane {

namespace {

std::vector<double> toVector(const QList<qreal>& values) {
    return std::vector<double>(values.begin(), values.end());
}

} // namespace

Sparkline::Sparkline(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
    // The polyline is scaled to the current size, so any resize needs a repaint.
    connect(this, &QQuickItem::widthChanged, this, [this] { update(); });
    connect(this, &QQuickItem::heightChanged, this, [this] { update(); });
}

void Sparkline::setValues(const QList<qreal>& values) {
    // Assigning equal values emits nothing and skips the repaint.
    if (values == m_values) return;
    m_values = values;
    Q_EMIT valuesChanged();
    update();
}

void Sparkline::setTint(const QColor& tint) {
    if (tint == m_tint) return;
    m_tint = tint;
    Q_EMIT tintChanged();
    update();
}

int Sparkline::pointCount() const {
    return static_cast<int>(view::thinSparkline(toVector(m_values)).size());
}

void Sparkline::paint(QPainter* painter) {
    const std::vector<QPointF> line = view::sparklinePolyline(toVector(m_values), width(), height());
    // With fewer than two points, sparklinePolyline is empty and the item stays blank.
    if (line.empty()) return;
    painter->setRenderHint(QPainter::Antialiasing);
    QPen pen(m_tint, 1.5);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter->setPen(pen);
    painter->drawPolyline(line.data(), static_cast<int>(line.size()));
}

} // namespace corvane
