#pragma once

#include <QImage>
#include <QSGNode>
#include <QSizeF>

class QQuickWindow;

namespace corvane {

// A still picture for Qt Quick's software renderer, copied to the window rectangle by
// rectangle where the window is repainted.
//
// The software renderer draws a texture through a clip of every rectangle repainted in the
// frame. Through such a clip Qt's raster engine leaves its plain copy of an image for a
// fill span by span, and splits any fill of a hundred spans or so over Qt's painting
// threads and waits for them: a page's backdrop, under every text that changes, woke two
// of those threads seven or eight times a second. Here each repainted rectangle is a plain
// copy of the picture's pixels, drawn where no thread is asked for.
//
// The picture is cut into square tiles, each drawn only when something over it changes:
// the window flushes a drawn tile whole, and a tile keeps that to its part of the window.
class BlitTilesNode : public QSGNode {
public:
    explicit BlitTilesNode(QQuickWindow* window);

    // Shows `picture` (its devicePixelRatio set) over an item of `size`; an opaque picture
    // spares the renderer what lies under it.
    void setPicture(const QImage& picture, const QSizeF& size, bool opaque);

    // The tiles' side, in item units.
    static constexpr double tileSide = 128.0;

private:
    QQuickWindow* m_window;
    QSizeF m_size;
};

} // namespace corvane
