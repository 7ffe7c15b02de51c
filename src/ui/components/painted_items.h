#pragma once

#include "ui/components/shown_painted_item.h"

#include <QColor>
#include <QtQml/qqmlregistration.h>

namespace corvane {

// The backdrop's gradient, grid and glow in one flattened layer: a vertical gradient from
// backgroundTop to backgroundBottom, grid lines every `spacing` points in `gridColour`
// (0.5 wide), and a radial glow centred at 50 % of the width and 18 % of the height from
// `glow` at glowIntensity × 0.22 opacity to nothing at 420 points, added onto the layers
// below.
class BackdropCanvas : public corvane::ShownPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor glow MEMBER m_glow WRITE setGlow NOTIFY changed)
    Q_PROPERTY(double glowIntensity MEMBER m_glowIntensity WRITE setGlowIntensity NOTIFY changed)
    Q_PROPERTY(double spacing MEMBER m_spacing WRITE setSpacing NOTIFY changed)
    Q_PROPERTY(QColor backgroundTop MEMBER m_top WRITE setBackgroundTop NOTIFY changed)
    Q_PROPERTY(QColor backgroundBottom MEMBER m_bottom WRITE setBackgroundBottom NOTIFY changed)
    Q_PROPERTY(QColor gridColour MEMBER m_grid WRITE setGridColour NOTIFY changed)
    // Where the grid lines fall for the current size (read-only, for inspection).
    Q_PROPERTY(QList<qreal> verticalLines READ verticalLines NOTIFY geometryLinesChanged)
    Q_PROPERTY(QList<qreal> horizontalLines READ horizontalLines NOTIFY geometryLinesChanged)

public:
    explicit BackdropCanvas(QQuickItem* parent = nullptr);
    void paintItem(QPainter* painter) override;

    void setGlow(const QColor& c);
    void setGlowIntensity(double v);
    void setSpacing(double v);
    void setBackgroundTop(const QColor& c);
    void setBackgroundBottom(const QColor& c);
    void setGridColour(const QColor& c);
    QList<qreal> verticalLines() const;
    QList<qreal> horizontalLines() const;

    static constexpr double glowRadius = 420.0;

Q_SIGNALS:
    void changed();
    void geometryLinesChanged();

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    // Under Qt Quick's software renderer the backdrop, under every text that changes, is
    // copied to the window rectangle by rectangle (see BlitTilesNode).
    QSGNode* paintNode(QSGNode* oldNode, UpdatePaintNodeData* data) override;

private:
    QColor m_glow;
    double m_glowIntensity = 1.0;
    double m_spacing = 28.0;
    QColor m_top;
    QColor m_bottom;
    QColor m_grid;
};

// A rounded shape (a capsule unless `radius` is given) filled with the tint gradient: the
// tint at 55 % opacity at the top-leading corner to the full tint at the bottom-trailing
// corner.
class TintFill : public corvane::ShownPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor tint MEMBER m_tint WRITE setTint NOTIFY changed)
    // Corner radius; below 0 (the default) a capsule: half the shorter side.
    Q_PROPERTY(double radius MEMBER m_radius WRITE setRadius NOTIFY changed)

public:
    explicit TintFill(QQuickItem* parent = nullptr);
    void paintItem(QPainter* painter) override;
    void setTint(const QColor& c);
    void setRadius(double r);

Q_SIGNALS:
    void changed();

private:
    QColor m_tint;
    double m_radius = -1.0;
};

} // namespace corvane
