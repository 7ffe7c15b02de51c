/*
 * Shows a still picture under Qt Quick's software renderer as a grid of render nodes, each
 * covering one square of the item. BlitTilesNode::setPicture rebuilds the grid only when the
 * item's size changes and then gives every tile the same picture. Each tile, when rendered, takes
 * the renderer's QPainter from the window and copies only the picture's pixels under the repainted
 * region that fall in its own rectangle.
 */
#include "ui/components/blit_tiles_node.h"

#include <QPainter>
#include <QQuickWindow>
#include <QSGRenderNode>
#include <QSGRendererInterface>
#include <QTransform>
#include <algorithm>

namespace corvane {
namespace {

// One tile: its part of the picture, drawn where the renderer repaints over it.
class BlitTile : public QSGRenderNode {
public:
    BlitTile(QQuickWindow* window, const QRectF& rect) : m_window(window), m_rect(rect) {}

    // QImage shares its pixels, so giving every tile the picture does not copy it; marking the
    // material dirty makes the renderer draw the tile again.
    void setPicture(const QImage& picture, bool opaque) {
        m_picture = picture;
        m_opaque = opaque;
        markDirty(QSGNode::DirtyMaterial);
    }

    StateFlags changedStates() const override { return {}; }
    RenderingFlags flags() const override {
        // A bounded tile draws only inside rect(); an opaque one lets the renderer skip what lies
        // beneath it.
        RenderingFlags f = BoundedRectRendering;
        if (m_opaque)
            f |= OpaqueRendering;
        return f;
    }
    QRectF rect() const override { return m_rect; }

    void render(const RenderState* state) override {
        auto* painter = static_cast<QPainter*>(m_window->rendererInterface()->getResource(
            m_window, QSGRendererInterface::PainterResource));
        // Nothing is drawn before a picture is set or when the renderer offers no painter.
        if (!painter || m_picture.isNull())
            return;
        // The renderer keeps the painter's state around this call; the region is in window
        // coordinates.
        const QRegion* repainted = state->clipRegion();
        const QTransform toWindow = matrix() ? matrix()->toTransform() : QTransform();
        painter->setOpacity(inheritedOpacity());
        // With no repainted region known, the whole tile is drawn.
        if (!repainted || repainted->isEmpty()) {
            painter->setTransform(toWindow);
            blit(painter, m_rect);
            return;
        }
        if (toWindow.type() > QTransform::TxTranslate) {
            // Turned or scaled: drawn through the region, as Qt draws a texture.
            painter->setClipRegion(*repainted);
            painter->setTransform(toWindow);
            blit(painter, m_rect);
            return;
        }
        painter->setTransform(toWindow);
        // With a translation only, each repainted rectangle maps back to an item rectangle and is
        // cut to the tile: shifted by 200, a window span of 300 … 400 becomes 100 … 200, and the
        // tile 128 … 256 draws 128 … 200.
        const QTransform toItem = toWindow.inverted();
        for (const QRect& part : *repainted)
            blit(painter, toItem.mapRect(QRectF(part)) & m_rect);
    }

private:
    // Copies the picture's pixels under `part` (item units) to the same place.
    void blit(QPainter* painter, const QRectF& part) const {
        if (part.isEmpty())
            return;
        // The source rectangle is in the picture's pixels: at ratio 2, the part (128, 0, 72×128)
        // reads (256, 0, 144×256).
        const qreal ratio = m_picture.devicePixelRatio();
        painter->drawImage(part, m_picture,
                           QRectF(part.topLeft() * ratio, part.size() * ratio));
    }

    QQuickWindow* m_window;
    QRectF m_rect;
    QImage m_picture;
    bool m_opaque = false;
};

} // namespace

BlitTilesNode::BlitTilesNode(QQuickWindow* window) : m_window(window) {}

void BlitTilesNode::setPicture(const QImage& picture, const QSizeF& size, bool opaque) {
    // Tiles are rebuilt only when the size changes; a new picture of the same size reuses them.
    if (size != m_size) {
        while (QSGNode* old = firstChild()) {
            removeChildNode(old);
            delete old;
        }
        m_size = size;
        // Edge tiles are cut short: a width of 300 gives columns at 0, 128 and 256, of widths 128,
        // 128 and 44.
        for (double y = 0; y < size.height(); y += tileSide) {
            for (double x = 0; x < size.width(); x += tileSide) {
                const QRectF tile(x, y, std::min(tileSide, size.width() - x),
                                  std::min(tileSide, size.height() - y));
                appendChildNode(new BlitTile(m_window, tile)); // owned by this node
            }
        }
    }
    // Every child was appended above as a BlitTile, so the cast holds.
    for (QSGNode* child = firstChild(); child; child = child->nextSibling())
        static_cast<BlitTile*>(child)->setPicture(picture, opaque);
}

} // namespace corvane
