#pragma once

#include "platform/device_form.h"

#include "ui/components/view_gate.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace corvane {

class PowerMonitor;

// Everything the Thermal page shows, worked out from the monitor once per change of the
// snapshot (every tick, so the time in the state counts up) or of the thermal state, and
// kept until the next. The page lays these out; it computes nothing itself. Absent figures are
// "—" with no colour (`undefined` celsius). Lists come with their counts, so the page's
// repeaters keep their items from tick to tick and only rebind.
class ThermalPage : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The Thermal page's figures are the monitor model's.")

    // The system thermal state panel.
    // The raw state; one beyond what an int holds reads as -1, which is as unknown.
    Q_PROPERTY(int state READ state NOTIFY changed)
    Q_PROPERTY(QString sinceText READ sinceText NOTIFY changed)
    Q_PROPERTY(qreal severity READ severity NOTIFY changed)
    Q_PROPERTY(int highlighted READ highlighted NOTIFY changed)
    Q_PROPERTY(QStringList severityNames READ severityNames CONSTANT)
    // What the state means here (for the charge current, or on a machine without a battery
    // for the clocks only).
    Q_PROPERTY(QString explanation READ explanation NOTIFY changed)
    Q_PROPERTY(bool showsThrottlingNote READ showsThrottlingNote NOTIFY changed)

    // Whether any temperature sensor was read; without one the page shows only a note.
    Q_PROPERTY(bool hasSensors READ hasSensors NOTIFY changed)
    Q_PROPERTY(QString sensorCountText READ sensorCountText NOTIFY changed)

    // The heat map: the outline drawn ("phone", "laptop" or "desktop"), the panel's icon,
    // the drawing's width for the height the page gives it, and one spot per zone with a
    // hottest value: {zone, icon, x, y (fractions of the drawing), celsius, label}.
    Q_PROPERTY(QString outline READ outline CONSTANT)
    Q_PROPERTY(QString mapIcon READ mapIcon CONSTANT)
    Q_PROPERTY(qreal mapHeight READ mapHeight CONSTANT)
    Q_PROPERTY(qreal mapWidth READ mapWidth CONSTANT)
    // The phone's camera island as {x, y, width, height} in the drawing; empty otherwise.
    Q_PROPERTY(QVariantMap island READ island CONSTANT)
    Q_PROPERTY(QVariantList spots READ spots NOTIFY changed)
    Q_PROPERTY(int spotCount READ spotCount NOTIFY changed)
    Q_PROPERTY(QString caveat READ caveat CONSTANT)
    // The temperature legend: [{label, celsius}], and its unit.
    Q_PROPERTY(QVariantList scale READ scale CONSTANT)

    // The three figures under the map, shown while there is a hottest sensor: each
    // {value, celsius (undefined for "—"), footnote (undefined for none)}. A machine without
    // a battery shows the battery's and the charge IC's only when a sensor reads them.
    Q_PROPERTY(bool hasHottest READ hasHottest NOTIFY changed)
    Q_PROPERTY(bool showsBatteryFigure READ showsBatteryFigure NOTIFY changed)
    Q_PROPERTY(bool showsChargeIcFigure READ showsChargeIcFigure NOTIFY changed)
    Q_PROPERTY(QVariantMap hottest READ hottest NOTIFY changed)
    Q_PROPERTY(QVariantMap battery READ battery NOTIFY changed)
    Q_PROPERTY(QVariantMap chargeIc READ chargeIc NOTIFY changed)

    // One panel per zone: {title, icon, trailing (undefined for none), readings: [{title,
    // subtitle (undefined for none), detail, fraction, celsius}]}.
    Q_PROPERTY(QVariantList zones READ zones NOTIFY changed)
    Q_PROPERTY(int zoneCount READ zoneCount NOTIFY changed)

public:
    ThermalPage(const PowerMonitor& monitor, DeviceForm form, QObject* parent = nullptr);

    int state() const;
    QString sinceText() const { return m_sinceText; }
    qreal severity() const;
    int highlighted() const;
    QStringList severityNames() const;
    QString explanation() const { return m_explanation; }
    bool showsThrottlingNote() const { return m_showsNote; }

    bool hasSensors() const { return m_sensorCount > 0; }
    QString sensorCountText() const;

    QString outline() const { return deviceFormName(m_form); }
    QString mapIcon() const;
    static constexpr qreal mapHeight() { return 250.0; }
    qreal mapWidth() const;
    QVariantMap island() const;
    QVariantList spots() const { return m_spots; }
    int spotCount() const { return static_cast<int>(m_spots.size()); }
    QString caveat() const;
    QVariantList scale() const;

    bool hasHottest() const { return m_hasHottest; }
    QVariantMap hottest() const { return m_hottest; }
    QVariantMap battery() const { return m_battery; }
    QVariantMap chargeIc() const { return m_chargeIc; }
    bool showsBatteryFigure() const { return m_showsBatteryFigure; }
    bool showsChargeIcFigure() const { return m_showsChargeIcFigure; }

    QVariantList zones() const { return m_zones; }
    int zoneCount() const { return static_cast<int>(m_zones.size()); }

    // Reads the monitor again; the monitor's signals call it.
    void refresh();
    // Whether the window is on screen: while it is not, the page is read again once it is
    // (see ViewGate). The monitor model sets it.
    void setOnScreen(bool onScreen) { m_gate.setOpen(onScreen); }

    // The footnote of the battery figure when it comes from the battery's own record.
    QString batteryRecordName() const;

Q_SIGNALS:
    void changed();

private:
    const PowerMonitor& m_monitor;
    DeviceForm m_form;
    qint64 m_state = 0;
    QString m_sinceText;
    QString m_explanation;
    bool m_showsNote = false;
    qsizetype m_sensorCount = 0;
    QVariantList m_spots;
    bool m_hasHottest = false;
    QVariantMap m_hottest;
    QVariantMap m_battery;
    QVariantMap m_chargeIc;
    bool m_showsBatteryFigure = true;
    bool m_showsChargeIcFigure = true;
    QVariantList m_zones;
    ViewGate m_gate{this, [this] { refresh(); }};
};

} // namespace corvane
