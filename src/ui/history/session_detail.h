#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace corvane {

// One line of a session's details: "Adapter" and what it was.
struct SessionDetailRow {
    Q_GADGET
    QML_VALUE_TYPE(sessionDetailRow)
    Q_PROPERTY(QString label MEMBER label)
    Q_PROPERTY(QString value MEMBER value)

public:
    QString label;
    QString value;
    friend bool operator==(const SessionDetailRow&, const SessionDetailRow&) = default;
};

// What a session's charts draw: per sample its offset from the start (s), the power from
// the charger (empty when the input was not measured) and into the battery (W), the
// percent, the cell's temperature (NaN where not read) and whether charging was throttled
// (1 or 0); the upper ends of the power and time axes, and the temperature axis's ends
// (undefined when no temperature was read).
struct SessionChart {
    Q_GADGET
    QML_VALUE_TYPE(sessionChart)
    Q_PROPERTY(QList<qreal> offsets MEMBER offsets)
    Q_PROPERTY(QList<qreal> input MEMBER input)
    Q_PROPERTY(QList<qreal> battery MEMBER battery)
    Q_PROPERTY(QList<qreal> percent MEMBER percent)
    Q_PROPERTY(QList<qreal> cellTemperature MEMBER cellTemperature)
    Q_PROPERTY(QList<qreal> throttled MEMBER throttled)
    Q_PROPERTY(double powerUpper MEMBER powerUpper)
    Q_PROPERTY(double timeUpper MEMBER timeUpper)
    Q_PROPERTY(QVariant temperatureLower MEMBER temperatureLower)
    Q_PROPERTY(QVariant temperatureUpper MEMBER temperatureUpper)

public:
    QList<qreal> offsets;
    QList<qreal> input;
    QList<qreal> battery;
    QList<qreal> percent;
    QList<qreal> cellTemperature;
    QList<qreal> throttled;
    double powerUpper = 5.0;
    double timeUpper = 1.0;
    QVariant temperatureLower;
    QVariant temperatureUpper;
    friend bool operator==(const SessionChart&, const SessionChart&) = default;
};

// Everything a session's detail page shows, as the texts it draws; `exists` is false once
// the session is gone (deleted, or waiting to be), and then nothing else is filled.
struct SessionDetail {
    Q_GADGET
    QML_VALUE_TYPE(sessionDetail)
    Q_PROPERTY(bool exists MEMBER exists)
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString span MEMBER span)
    Q_PROPERTY(QString delivered MEMBER delivered)
    Q_PROPERTY(QString stored MEMBER stored)
    Q_PROPERTY(QString lost MEMBER lost)
    Q_PROPERTY(QString intoCell MEMBER intoCell)
    Q_PROPERTY(QString roundTrip MEMBER roundTrip)
    Q_PROPERTY(QString gained MEMBER gained)
    // The note on the gaps in the measurement, or undefined.
    Q_PROPERTY(QVariant note MEMBER note)
    Q_PROPERTY(QString peak MEMBER peak)
    Q_PROPERTY(bool measuredInput MEMBER measuredInput)
    Q_PROPERTY(bool showsThrottled MEMBER showsThrottled)
    Q_PROPERTY(QList<corvane::SessionDetailRow> details MEMBER details)
    // Whether the session has samples to chart.
    Q_PROPERTY(bool hasSamples MEMBER hasSamples)
    Q_PROPERTY(corvane::SessionChart chart MEMBER chart)

public:
    bool exists = false;
    QString id;
    QString title;
    QString span;
    QString delivered;
    QString stored;
    QString lost;
    QString intoCell;
    QString roundTrip;
    QString gained;
    QVariant note;
    QString peak;
    bool measuredInput = false;
    bool showsThrottled = false;
    QList<SessionDetailRow> details;
    bool hasSamples = false;
    SessionChart chart;
};

} // namespace corvane
