#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace corvane {

// One zone with a temperature on the heat map: where its glow and chip sit (x and y as
// fractions of the drawing), the temperature its colour follows, and the chip's icon and
// label ("38°").
struct HeatMapSpot {
    Q_GADGET
    QML_VALUE_TYPE(heatMapSpot)
    Q_PROPERTY(QString zone MEMBER zone)
    Q_PROPERTY(QString icon MEMBER icon)
    Q_PROPERTY(double x MEMBER x)
    Q_PROPERTY(double y MEMBER y)
    Q_PROPERTY(double celsius MEMBER celsius)
    Q_PROPERTY(QString label MEMBER label)

public:
    QString zone;
    QString icon;
    double x = 0.0;
    double y = 0.0;
    double celsius = 0.0;
    QString label;

    friend bool operator==(const HeatMapSpot&, const HeatMapSpot&) = default;
};

} // namespace corvane
