#pragma once

#include "ui/components/shown_painted_item.h"
#include "ui/thermal/heat_map_spot.h"

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QList>
#include <QtQml/qqmlregistration.h>

namespace corvane {

// The heat map's drawing under its chips: the outline of the device ("phone", "laptop" or
// "desktop") filled with `bodyColour` and outlined inside with `lineColour`, its few
// inner lines (a laptop's screen, keyboard and touchpad; a tower's board and power
// supply), and one glow per spot (at its x and y, fractions of the drawing):
// a disc 0.85 × the width of a phone of the same height across, from the spot's
// temperature colour at 85 % opacity in the
// centre to nothing at its edge. Glows add up where they overlap, the layer is blurred
// (radius 14) and clipped to the outline; in the dark scheme it is added onto the body,
// in the light one laid over it, since adding onto a near-white body turns every glow
// white.
class HeatMapCanvas : public corvane::ShownPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString outline MEMBER m_outline NOTIFY changed)
    Q_PROPERTY(QList<corvane::HeatMapSpot> spots MEMBER m_spots WRITE setSpots NOTIFY spotsChanged)
    Q_PROPERTY(bool dark MEMBER m_dark NOTIFY changed)
    Q_PROPERTY(QColor bodyColour MEMBER m_body NOTIFY changed)
    Q_PROPERTY(QColor lineColour MEMBER m_line NOTIFY changed)

public:
    explicit HeatMapCanvas(QQuickItem* parent = nullptr);
    void paintItem(QPainter* painter) override;
    // A new reading that leaves every glow where it was and in its colour (a temperature
    // within its band, a new label) repaints nothing: the chips above show the figures.
    void setSpots(const QList<HeatMapSpot>& spots);

    // The outline's shape in a w × h box, and its inner lines.
    static QPainterPath bodyPath(const QString& outline, double w, double h);
    static QPainterPath detailPath(const QString& outline, double w, double h);
    // Diameter of one glow in a w × h drawing.
    static double glowDiameter(const QString& outline, double w, double h);

Q_SIGNALS:
    void changed();
    void spotsChanged();

private:
    QImage glowLayer(double w, double h, qreal scale) const;
    // What the glows are drawn from: each spot's place and colour.
    QList<qreal> glowInputs(const QList<HeatMapSpot>& spots) const;

    QString m_outline = QStringLiteral("phone");
    QList<HeatMapSpot> m_spots;
    bool m_dark = false;
    QColor m_body;
    QColor m_line;
};

// Blurs a premultiplied image in place with three box passes each way, close to a
// Gaussian of the given radius in pixels.
void blurImage(QImage& image, double radius);

} // namespace corvane
