#pragma once

#include <QImage>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>
#include <atomic>

namespace corvane {

// A painted item that repaints only while it can be seen, and can repaint a part of itself.
//
// Qt Quick paints a dirty item in the next frame whether or not it is visible, so every
// canvas on the pages not shown (the ring, the heat map, the charts) would repaint on every
// reading: on the adapter page that was most of the window's CPU. A request made while the
// item is hidden is kept, and the item repaints as it is shown, in the frame that shows it.
// A hidden item lets its picture go, so that the pages not shown hold no images.
//
// A partial repaint keeps the rest of the last picture, so it is made only when there is
// one at the item's present size; otherwise, and when the whole item was asked for in the
// same frame (Qt would otherwise narrow that request down to the part), the whole item
// is repainted.
// Painting happens on a thread of Qt's shared pool while the calling thread waits. Qt's
// raster engine splits every fill of more than a few dozen spans (any antialiased shape of
// some height) into pieces for that pool and waits for them, unless it already runs on one
// of its threads: painted here, a repaint wakes one thread once instead of two threads for
// every stroke and fill of the picture (the ring's glow alone has eight).
// The items of a window due for a repaint in the next frame are painted together, in one
// task on the pool, into pictures of their own just before the frame's scene graph is
// updated; Qt's repaint then copies the part asked for. Each item handed to the pool on its
// own cost the window's thread and a pool thread two wakeups apiece, every second, for
// each chart and the ring.
// Subclasses paint in paintItem() and name the base in full (corvane::ShownPaintedItem), or
// Qt's QML tools cannot find it.
class ShownPaintedItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_ANONYMOUS

public:
    explicit ShownPaintedItem(QQuickItem* parent = nullptr);

    // Repaints now if the item can be seen, else when it is next shown; the second form
    // only the part given (item coordinates) while it can be seen, the whole item after.
    void requestPaint();
    void requestPaint(const QRectF& part);

    // Paints the item (through paintItem()) on a thread of the shared pool; on this thread
    // when the pool has none free, or when the item paints nothing tall (see below).
    void paint(QPainter* painter) final;

    // For inspection: whether a repaint waits for the item to be shown, whether the item
    // holds a picture (none while hidden), and how often the item has been repainted.
    Q_INVOKABLE bool paintPending() const { return m_paintPending; }
    Q_INVOKABLE bool holdsPicture() const { return m_hasPicture; }
    Q_INVOKABLE int repaintCount() const { return m_repaints.load(); }

protected:
    // A small picture (a bar a few points high) has no fill Qt would split: painting it on
    // the pool would wake a thread for nothing. Such an item paints where it is asked.
    void setPaintsOnPool(bool onPool) { m_paintsOnPool = onPool; }
    // An item whose node is not Qt's painted node (see paintNode()) is not painted ahead.
    void setPaintsAhead(bool ahead) { m_paintsAhead = ahead; }

    // The item's picture. Runs while the window's thread waits, so the item's state may be
    // read; it must not touch other objects' thread-bound parts (timers, signals).
    virtual void paintItem(QPainter* painter) = 0;
    void itemChange(ItemChange change, const ItemChangeData& data) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    // A hidden item is not painted even when Qt Quick asks: a resize (a bar's width
    // following a reading) marks it dirty without a request.
    QSGNode* updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData* data) override;
    // The item's node, made or brought up to date for a repaint of the shown item: Qt's
    // painted node, unless a subclass draws its picture otherwise.
    virtual QSGNode* paintNode(QSGNode* oldNode, UpdatePaintNodeData* data);
    // Paints the whole item into `image` (sized for the window's pixel ratio) as paint()
    // paints it.
    void paintInto(QImage& image);

private:
    friend class PaintAhead;
    // Runs paintItem(painter) where paint() says, waiting for it.
    void paintWithPool(QPainter* painter);
    // Asks for the part (item coordinates; the whole item when null) in the next frame.
    void askFor(const QRect& part);
    // Paints the part asked for into the item's own picture (on the caller's thread).
    void paintAhead();
    // The picture must be painted whole: the next repaint may not be partial.
    void needWholePaint();
    // A hidden item holds no picture: every page has a backdrop the size of the window, and
    // Qt's painted node under the software renderer holds two images of its item's size
    // (the one painted and the blank one its texture was made from).
    void letPictureGo();

    bool m_paintsOnPool = true;
    bool m_paintsAhead = true;
    QRect m_asked;          // the part asked for the next frame; null: none, or see below
    bool m_askedWhole = false;
    QImage m_ahead;         // the item's picture, painted ahead of the frame; none hidden
    QRectF m_aheadPart;     // its part painted for this frame; empty when none
    bool m_paintPending = false;   // asked for while hidden
    bool m_wholeRequested = false; // a whole repaint is asked for this frame
    bool m_hasPicture = false;     // painted at the present size, in the present window
    std::atomic<int> m_repaints = 0; // counted where the scene graph is updated
};

} // namespace corvane
