#pragma once

#include "ui/components/shown_painted_item.h"

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace corvane {

// The power ring's drawing: the tick scale, the outer arc of the incoming power and the
// inner arc of the power reaching the cell, each over its faint track and glowing in its
// colour once it fills more than 1 %. The fractions come in already clamped (and animated)
// from the view.
class PowerRingCanvas : public corvane::ShownPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double inputFraction MEMBER m_inputFraction WRITE setInputFraction NOTIFY
                   fractionsChanged)
    Q_PROPERTY(double batteryFraction MEMBER m_batteryFraction WRITE setBatteryFraction NOTIFY
                   fractionsChanged)
    Q_PROPERTY(double sweep MEMBER m_sweep WRITE setSweep NOTIFY changed)
    Q_PROPERTY(double startAngle MEMBER m_startAngle WRITE setStartAngle NOTIFY changed)
    Q_PROPERTY(QColor tint MEMBER m_tint WRITE setTint NOTIFY changed)
    Q_PROPERTY(QColor cellColour MEMBER m_cell WRITE setCellColour NOTIFY changed)
    Q_PROPERTY(QColor mutedColour MEMBER m_muted WRITE setMutedColour NOTIFY changed)

public:
    explicit PowerRingCanvas(QQuickItem* parent = nullptr);
    void paintItem(QPainter* painter) override;

    void setInputFraction(double f);
    void setBatteryFraction(double f);
    void setSweep(double s);
    void setStartAngle(double degrees);
    void setTint(const QColor& c);
    void setCellColour(const QColor& c);
    void setMutedColour(const QColor& c);

    // The arcs: the outer one 14 wide inset by 7, the inner one 8 wide inset by 30.
    static constexpr double outerWidth = 14.0;
    static constexpr double outerInset = 7.0;
    static constexpr double innerWidth = 8.0;
    static constexpr double innerInset = 30.0;
    // The glow around a lit arc: this many fading strokes, each 6 wider than the last.
    static constexpr int glowLayers = 3;

    // What a move of the outer (input) or inner (battery) arc from one fraction to another
    // repaints, in item coordinates; empty when the arc has no room.
    QRectF inputMoveRect(double from, double to) const;
    QRectF batteryMoveRect(double from, double to) const;

Q_SIGNALS:
    void changed();
    void fractionsChanged();

private:
    // A new reading repaints only the part of the ring its arc's end swept, not the ring.
    QRectF arcMoveRect(double lineWidth, double inset, double from, double to) const;
    void paintTicks(QPainter* painter) const;
    // The square an arc inset by `inset` is stroked on; empty when it has no room.
    QRectF arcSquare(double inset) const;
    int arcStart() const;
    int arcSpan(double fraction) const;
    void paintTrack(QPainter* painter, double lineWidth, double inset) const;
    void paintArc(QPainter* painter, const QColor& colour, double lineWidth, double inset,
                  double fraction) const;
    // The arc from `from` to `to` degrees along the ring, on the circle inscribed in `square`.
    QPainterPath arcPath(const QRectF& square, double from, double to) const;
    static constexpr double arcSegmentDegrees = 10.0;
    // The ticks and the two tracks, which change only with the size, the angles and the
    // muted colour: painted once into an image, so that a new reading repaints the arcs
    // alone.
    const QImage& dial(qreal devicePixelRatio);

    double m_inputFraction = 0.0;
    double m_batteryFraction = 0.0;
    double m_sweep = 280.0 / 360.0;
    double m_startAngle = 130.0;
    QColor m_tint;
    QColor m_cell;
    QColor m_muted;
    QImage m_dial;
    QColor m_dialMuted;
    double m_dialSweep = 0.0;
    double m_dialStartAngle = 0.0;
};

// Places its visible children that have a size left to right in their given order at their own
// sizes, wrapping onto a further line when the next child would pass the right edge; `spacing`
// apart on a line and between lines. Its implicit height is what its width needs.
class FlowRow : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double spacing MEMBER m_spacing WRITE setSpacing NOTIFY spacingChanged)

public:
    explicit FlowRow(QQuickItem* parent = nullptr);
    void setSpacing(double spacing);

Q_SIGNALS:
    void spacingChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData& data) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void updatePolish() override;

private:
    QList<QQuickItem*> shownChildren() const;

    double m_spacing = 6.0;
};

} // namespace corvane
