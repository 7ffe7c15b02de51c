#pragma once

#include <QColor>
#include <QList>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace corvane {

// A small line without axes: the values thinned to at most 64 points, the bottom of the box
// at 0 and its top at the largest point, stroked 1.5 wide with round caps and joins.
class Sparkline : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QList<qreal> values READ values WRITE setValues NOTIFY valuesChanged)
    Q_PROPERTY(QColor tint READ tint WRITE setTint NOTIFY tintChanged)
    // How many points are drawn (for inspection).
    Q_PROPERTY(int pointCount READ pointCount NOTIFY valuesChanged)

public:
    explicit Sparkline(QQuickItem* parent = nullptr);
    void paint(QPainter* painter) override;

    QList<qreal> values() const { return m_values; }
    void setValues(const QList<qreal>& values);
    QColor tint() const { return m_tint; }
    void setTint(const QColor& tint);
    int pointCount() const;

Q_SIGNALS:
    void valuesChanged();
    void tintChanged();

private:
    QList<qreal> m_values;
    QColor m_tint;
};

} // namespace corvane
