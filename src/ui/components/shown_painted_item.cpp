#include "ui/components/shown_painted_item.h"

#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QQuickWindow>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>
#include <utility>
#include <vector>

namespace corvane {

namespace {

// Runs `work` on a thread of the shared pool and waits for it; here when the pool has none
// free or this is one.
template <typename Work>
void runOnPool(Work&& work) {
    QThreadPool* pool = QThreadPool::globalInstance();
    if (pool->contains(QThread::currentThread())) {
        work();
        return;
    }
    QSemaphore done;
    if (pool->tryStart([&work, &done] {
            work();
            done.release();
        }))
        done.acquire();
    else
        work();
}

// The item as Qt's painted node sees it: its size rounded to whole points.
QRectF nodeRect(const QQuickItem& item) {
    return QRectF(0, 0, qRound(item.width()), qRound(item.height()));
}

void setHintsOfQtsPaintedNode(QPainter& painter, bool smooth) {
    if (smooth)
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                               QPainter::SmoothPixmapTransform);
}

} // namespace

// The items of one window asked to repaint in its next frame; they are painted as the
// frame begins, all in one task.
class PaintAhead : public QObject {
public:
    static PaintAhead* of(QQuickWindow* window) {
        // Found by its name: without a meta-object of its own, a cast cannot tell it apart.
        auto* ahead = window->findChild<QObject*>(name(), Qt::FindDirectChildrenOnly);
        return ahead ? static_cast<PaintAhead*>(ahead) : new PaintAhead(window);
    }

    void add(ShownPaintedItem* item) {
        if (!m_items.contains(item))
            m_items.append(item);
    }

private:
    static QString name() { return QStringLiteral("corvane-paint-ahead"); }

    explicit PaintAhead(QQuickWindow* window) : QObject(window), m_window(window) {
        setObjectName(name());
        // Emitted where the scene graph is updated, while the window's thread waits.
        connect(window, &QQuickWindow::beforeSynchronizing, this, &PaintAhead::paintAll,
                Qt::DirectConnection);
    }

    void paintAll() {
        std::vector<ShownPaintedItem*> due;
        for (const QPointer<ShownPaintedItem>& item : std::as_const(m_items)) {
            if (item && item->window() == m_window && item->isVisible())
                due.push_back(item);
        }
        m_items.clear();
        if (due.empty())
            return;
        runOnPool([&due] {
            for (ShownPaintedItem* item : due)
                item->paintAhead();
        });
    }

    QQuickWindow* m_window;
    QList<QPointer<ShownPaintedItem>> m_items;
};

ShownPaintedItem::ShownPaintedItem(QQuickItem* parent) : QQuickPaintedItem(parent) {}

void ShownPaintedItem::requestPaint() {
    // isVisible() is the effective visibility: false too when a page holding the item is
    // hidden.
    if (!isVisible()) {
        m_paintPending = true;
        return;
    }
    m_paintPending = false;
    m_wholeRequested = true;
    update();
    askFor(QRect());
}

void ShownPaintedItem::requestPaint(const QRectF& part) {
    if (part.isEmpty())
        return;
    if (!isVisible() || !m_hasPicture || m_wholeRequested) {
        requestPaint();
        return;
    }
    update(part.toAlignedRect());
    askFor(part.toAlignedRect());
}

void ShownPaintedItem::askFor(const QRect& part) {
    if (!m_paintsOnPool || !m_paintsAhead || !window())
        return;
    if (part.isNull())
        m_askedWhole = true;
    else
        m_asked |= part;
    PaintAhead::of(window())->add(this);
}

void ShownPaintedItem::paintAhead() {
    const QRectF whole = nodeRect(*this);
    const QRectF part = m_askedWhole ? whole : QRectF(m_asked) & whole;
    m_asked = QRect();
    m_askedWhole = false;
    m_aheadPart = QRectF();
    // The size of Qt's own picture of the item, so that the part is copied pixel for pixel
    // (a picture stretched by a fraction of a pixel is drawn span by span, on Qt's threads).
    const qreal ratio = window()->effectiveDevicePixelRatio();
    const QSize pixels = whole.size().toSize() * ratio;
    if (part.isEmpty() || pixels.isEmpty())
        return;
    if (m_ahead.size() != pixels || m_ahead.devicePixelRatio() != ratio) {
        if (part != whole)
            return; // no picture to paint a part of: painted when Qt asks
        m_ahead = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        m_ahead.setDevicePixelRatio(ratio);
    }
    // As Qt paints an item: the part cleared, then painted over within it.
    QPainter painter(&m_ahead);
    setHintsOfQtsPaintedNode(painter, antialiasing());
    if (part != whole)
        painter.setClipRect(part);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(part, fillColor());
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    paintItem(&painter);
    m_aheadPart = part;
}

void ShownPaintedItem::needWholePaint() {
    m_hasPicture = false;
    requestPaint();
}

void ShownPaintedItem::letPictureGo() {
    // Qt Quick deletes the node of an item without contents in the next frame, and the
    // node holds the picture; the item is painted afresh when shown.
    update();
    setFlag(ItemHasContents, false);
    QQuickPaintedItem::releaseResources(); // forgets that node
    m_ahead = QImage();
    m_aheadPart = QRectF();
    m_hasPicture = false;
    m_paintPending = true;
}

void ShownPaintedItem::itemChange(ItemChange change, const ItemChangeData& data) {
    QQuickPaintedItem::itemChange(change, data);
    switch (change) {
    case ItemVisibleHasChanged:
        if (data.boolValue) {
            setFlag(ItemHasContents, true);
            if (m_paintPending)
                requestPaint();
        } else {
            letPictureGo();
        }
        break;
    case ItemSceneChange:
        // A new window: a picture painted afresh. Leaving one (it may be going away) asks
        // for nothing.
        m_ahead = QImage();
        if (data.window)
            needWholePaint();
        else
            m_hasPicture = false;
        break;
    case ItemDevicePixelRatioHasChanged:
        // A new texture size: a picture painted afresh.
        needWholePaint();
        break;
    default:
        break;
    }
}

void ShownPaintedItem::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        needWholePaint();
}

QSGNode* ShownPaintedItem::updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData* data) {
    // Called while the window's thread is blocked, so the item's state is safe to use.
    if (!isVisible()) {
        m_paintPending = true;
        return oldNode;
    }
    ++m_repaints;
    // Every request since the picture was lost asked for the whole item.
    m_hasPicture = true;
    m_wholeRequested = false;
    return paintNode(oldNode, data);
}

QSGNode* ShownPaintedItem::paintNode(QSGNode* oldNode, UpdatePaintNodeData* data) {
    return QQuickPaintedItem::updatePaintNode(oldNode, data);
}

void ShownPaintedItem::paintInto(QImage& image) {
    image.fill(Qt::transparent);
    QPainter painter(&image);
    setHintsOfQtsPaintedNode(painter, antialiasing());
    paintWithPool(&painter);
}

void ShownPaintedItem::paint(QPainter* painter) {
    // Qt's painter is clipped to the part it repaints, or paints the whole item.
    const QRectF asked = painter->hasClipping() ? painter->clipBoundingRect() : nodeRect(*this);
    const QRectF ahead = std::exchange(m_aheadPart, QRectF());
    if (!ahead.isEmpty() && ahead.contains(asked)) {
        // The part as Qt would have cleared and painted it: a plain copy of the pixels. With smooth scaling asked for, Qt
        // would draw even an unscaled picture span by span, on its threads.
        painter->save();
        painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter->setCompositionMode(QPainter::CompositionMode_Source);
        painter->drawImage(QPointF(0, 0), m_ahead);
        painter->restore();
        return;
    }
    paintWithPool(painter);
}

void ShownPaintedItem::paintWithPool(QPainter* painter) {
    if (!m_paintsOnPool) {
        paintItem(painter);
        return;
    }
    runOnPool([this, painter] { paintItem(painter); });
}

} // namespace corvane
