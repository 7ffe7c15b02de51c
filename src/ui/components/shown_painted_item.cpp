#include "ui/components/shown_painted_item.h"

#include <QImage>
#include <QPainter>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

namespace corvane {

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
}

void ShownPaintedItem::requestPaint(const QRectF& part) {
    if (part.isEmpty())
        return;
    if (!isVisible() || !m_hasPicture || m_wholeRequested) {
        requestPaint();
        return;
    }
    update(part.toAlignedRect());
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
    case ItemDevicePixelRatioHasChanged:
        // A new window, or a new texture size: a picture painted afresh.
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
    painter.setRenderHint(QPainter::Antialiasing, antialiasing());
    painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth());
    paintWithPool(&painter);
}

void ShownPaintedItem::paint(QPainter* painter) { paintWithPool(painter); }

void ShownPaintedItem::paintWithPool(QPainter* painter) {
    QThreadPool* pool = QThreadPool::globalInstance();
    if (!m_paintsOnPool || pool->contains(QThread::currentThread())) {
        paintItem(painter);
        return;
    }
    QSemaphore done;
    const bool started = pool->tryStart([this, painter, &done] {
        paintItem(painter);
        done.release();
    });
    if (started)
        done.acquire();
    else
        paintItem(painter);
}

} // namespace corvane
