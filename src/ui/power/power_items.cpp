#include "ui/power/power_items.h"

#include "ui/components/store_if_changed.h"
#include "ui/components/view_rules.h"
#include "ui/power/power_rules.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <algorithm>
#include <cmath>

namespace corvane {

PowerRingCanvas::PowerRingCanvas(QQuickItem* parent) : ShownPaintedItem(parent) {
    setAntialiasing(true);
    connect(this, &PowerRingCanvas::changed, this, [this] { requestPaint(); });
}

void PowerRingCanvas::setInputFraction(double f) {
    const double before = m_inputFraction;
    if (!storeIfChanged(m_inputFraction, f))
        return;
    requestPaint(inputMoveRect(before, f));
    Q_EMIT fractionsChanged();
}
void PowerRingCanvas::setBatteryFraction(double f) {
    const double before = m_batteryFraction;
    if (!storeIfChanged(m_batteryFraction, f))
        return;
    requestPaint(batteryMoveRect(before, f));
    Q_EMIT fractionsChanged();
}

QRectF PowerRingCanvas::inputMoveRect(double from, double to) const {
    return arcMoveRect(outerWidth, outerInset, from, to);
}
QRectF PowerRingCanvas::batteryMoveRect(double from, double to) const {
    return arcMoveRect(innerWidth, innerInset, from, to);
}

QRectF PowerRingCanvas::arcMoveRect(double lineWidth, double inset, double from,
                                    double to) const {
    const QRectF square = arcSquare(inset);
    if (square.isEmpty())
        return {};
    // Where the glow comes or goes, the whole arc up to the further end changes.
    if (view::arcGlows(from) != view::arcGlows(to)) {
        to = std::max(from, to);
        from = 0.0;
    }
    // The widest glow layer's half width (its round cap reaches as far), and two pixels
    // for the antialiased edge and the arc's angle rounded to a sixteenth of a degree.
    const double reach = (lineWidth + 6.0 * glowLayers) / 2 + 2.0;
    return view::arcMoveBounds(square.center(), square.width() / 2, m_startAngle, m_sweep,
                               from, to, reach);
}
void PowerRingCanvas::setSweep(double s) {
    if (storeIfChanged(m_sweep, s))
        Q_EMIT changed();
}
void PowerRingCanvas::setStartAngle(double degrees) {
    if (storeIfChanged(m_startAngle, degrees))
        Q_EMIT changed();
}
void PowerRingCanvas::setTint(const QColor& c) {
    if (storeIfChanged(m_tint, c))
        Q_EMIT changed();
}
void PowerRingCanvas::setCellColour(const QColor& c) {
    if (storeIfChanged(m_cell, c))
        Q_EMIT changed();
}
void PowerRingCanvas::setMutedColour(const QColor& c) {
    if (storeIfChanged(m_muted, c))
        Q_EMIT changed();
}

void PowerRingCanvas::paintItem(QPainter* painter) {
    if (width() <= 0 || height() <= 0)
        return;
    painter->drawImage(QPointF(0, 0), dial(painter->device()->devicePixelRatioF()));
    painter->setRenderHint(QPainter::Antialiasing);
    paintArc(painter, m_tint, outerWidth, outerInset, m_inputFraction);
    paintArc(painter, m_cell, innerWidth, innerInset, m_batteryFraction);
}

const QImage& PowerRingCanvas::dial(qreal devicePixelRatio) {
    const QSize pixels = (QSizeF(width(), height()) * devicePixelRatio).toSize();
    if (m_dial.size() == pixels && m_dial.devicePixelRatio() == devicePixelRatio &&
        m_dialMuted == m_muted && m_dialSweep == m_sweep && m_dialStartAngle == m_startAngle)
        return m_dial;
    m_dial = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    m_dial.setDevicePixelRatio(devicePixelRatio);
    m_dial.fill(Qt::transparent);
    QPainter painter(&m_dial);
    painter.setRenderHint(QPainter::Antialiasing);
    paintTicks(&painter);
    // The value arcs' glow stays clear of the other arc's track, so the tracks can lie
    // under both arcs.
    paintTrack(&painter, outerWidth, outerInset);
    paintTrack(&painter, innerWidth, innerInset);
    m_dialMuted = m_muted;
    m_dialSweep = m_sweep;
    m_dialStartAngle = m_startAngle;
    return m_dial;
}

void PowerRingCanvas::paintTicks(QPainter* painter) const {
    QPen major(view::withOpacity(m_muted, 0.45));
    major.setWidthF(1.5);
    QPen minor(view::withOpacity(m_muted, 0.20));
    minor.setWidthF(1.0);
    for (const auto& tick : view::ringTicks(QSizeF(width(), height()), m_startAngle)) {
        painter->setPen(tick.major ? major : minor);
        painter->drawLine(QLineF(tick.inner, tick.outer));
    }
}

QRectF PowerRingCanvas::arcSquare(double inset) const {
    // The circle is inscribed in the inset square and stroked on its outline.
    const double side = std::min(width(), height()) - 2 * inset;
    if (side <= 0)
        return {};
    return {(width() - side) / 2, (height() - side) / 2, side, side};
}

// QPainter counts angles anticlockwise in sixteenths of a degree; ours run clockwise with y
// down.
int PowerRingCanvas::arcStart() const { return qRound(-m_startAngle * 16); }
int PowerRingCanvas::arcSpan(double fraction) const {
    return qRound(-std::clamp(fraction, 0.0, 1.0) * m_sweep * 360 * 16);
}

void PowerRingCanvas::paintTrack(QPainter* painter, double lineWidth, double inset) const {
    const QRectF square = arcSquare(inset);
    if (square.isEmpty())
        return;
    QPen track(view::withOpacity(m_muted, 0.14));
    track.setWidthF(lineWidth);
    track.setCapStyle(Qt::RoundCap);
    painter->setPen(track);
    painter->drawArc(square, arcStart(), arcSpan(1.0));
}

void PowerRingCanvas::paintArc(QPainter* painter, const QColor& colour, double lineWidth,
                               double inset, double fraction) const {
    const QRectF square = arcSquare(inset);
    if (square.isEmpty() || fraction <= 0 || !colour.isValid())
        return;
    // A partial repaint strokes only the part of the arc near the region being repainted:
    // a stroke's cost is its whole length however little of it the clip lets through. The
    // parts left out, and the round caps where they are cut, lie farther from the region
    // than the widest glow reaches.
    const double length = std::clamp(fraction, 0.0, 1.0) * m_sweep * 360;
    double from = 0.0;
    double to = length;
    if (painter->hasClipping()) {
        const double reach = (lineWidth + 6.0 * glowLayers) / 2 + 2.0;
        const auto near =
            view::ringDegreesNear(painter->clipBoundingRect(), square.center(),
                                  square.width() / 2, m_startAngle, m_sweep * 360, reach);
        if (!near)
            return;
        // Cut on the arc's own segment boundaries, so that what is repainted is drawn
        // from the very curves the rest of the picture was.
        from = std::floor(near->from / arcSegmentDegrees) * arcSegmentDegrees;
        to = std::min(std::ceil(near->to / arcSegmentDegrees) * arcSegmentDegrees, length);
        if (from >= to)
            return;
    }
    const QPainterPath path = arcPath(square, from, to);
    if (view::arcGlows(fraction)) {
        // A soft glow: the value stroke widened in fading layers around it.
        for (int layer = glowLayers; layer >= 1; --layer) {
            QPen glow(view::withOpacity(colour, 0.55 * 0.12 * (glowLayers + 1 - layer)));
            glow.setWidthF(lineWidth + 6.0 * layer);
            glow.setCapStyle(Qt::RoundCap);
            painter->strokePath(path, glow);
        }
    }
    QLinearGradient gradient(square.topLeft(), square.bottomRight());
    gradient.setColorAt(0, view::withOpacity(colour, 0.55));
    gradient.setColorAt(1, colour);
    QPen value(QBrush(gradient), lineWidth);
    value.setCapStyle(Qt::RoundCap);
    painter->strokePath(path, value);
}

QPainterPath PowerRingCanvas::arcPath(const QRectF& square, double from, double to) const {
    // QPainterPath counts angles anticlockwise; ours run clockwise with y down. The arc is
    // laid in segments that start at whole multiples of arcSegmentDegrees from the ring's
    // start, whatever its length, so that a stroke's common part is always the same curves.
    QPainterPath path;
    path.arcMoveTo(square, -(m_startAngle + from));
    for (double a = from; a < to;) {
        const double next = std::min((std::floor(a / arcSegmentDegrees) + 1) * arcSegmentDegrees, to);
        path.arcTo(square, -(m_startAngle + a), -(next - a));
        a = next;
    }
    return path;
}

FlowRow::FlowRow(QQuickItem* parent) : QQuickItem(parent) {}

void FlowRow::setSpacing(double spacing) {
    if (!storeIfChanged(m_spacing, spacing))
        return;
    Q_EMIT spacingChanged();
    polish();
}

QList<QQuickItem*> FlowRow::shownChildren() const {
    QList<QQuickItem*> shown;
    // As in Qt's positioners, a hidden child or one without a size (a Repeater, say) takes
    // no place.
    for (QQuickItem* child : childItems()) {
        if (child->isVisible() && child->implicitWidth() > 0 && child->implicitHeight() > 0)
            shown.append(child);
    }
    return shown;
}

void FlowRow::itemChange(ItemChange change, const ItemChangeData& data) {
    QQuickItem::itemChange(change, data);
    if (change == ItemChildAddedChange) {
        QQuickItem* child = data.item;
        for (auto signal : {&QQuickItem::implicitWidthChanged, &QQuickItem::implicitHeightChanged,
                            &QQuickItem::visibleChanged}) {
            connect(child, signal, this, &QQuickItem::polish);
        }
        polish();
    } else if (change == ItemChildRemovedChange) {
        disconnect(data.item, nullptr, this, nullptr);
        polish();
    }
}

void FlowRow::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.width() != oldGeometry.width())
        polish();
}

void FlowRow::updatePolish() {
    const QList<QQuickItem*> children = shownChildren();
    std::vector<QSizeF> sizes;
    sizes.reserve(children.size());
    for (QQuickItem* child : children)
        sizes.emplace_back(child->implicitWidth(), child->implicitHeight());

    // Before a width is given, the row measures as one line.
    const std::optional<double> proposed =
        width() > 0 ? std::optional<double>(width()) : std::nullopt;
    double lineWidth = 0;
    for (const QSizeF& s : sizes)
        lineWidth += s.width() + (lineWidth > 0 ? m_spacing : 0);
    setImplicitWidth(lineWidth);
    setImplicitHeight(view::flowRowHeight(sizes, m_spacing, proposed));

    const auto positions = view::flowRowPositions(
        sizes, m_spacing, QRectF(0, 0, width() > 0 ? width() : lineWidth, height()));
    for (qsizetype i = 0; i < children.size(); ++i) {
        children[i]->setPosition(positions[static_cast<std::size_t>(i)]);
        children[i]->setSize(sizes[static_cast<std::size_t>(i)]);
    }
}

} // namespace corvane
