#pragma once

#include "platform/device_form.h"

#include "ui/components/change_filter.h"
#include "ui/components/elapsed_texts.h"
#include "ui/components/view_gate.h"
#include "ui/thermal/heat_map_spot.h"

#include <QList>
#include <QObject>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace corvane {

class PowerMonitor;

// A temperature figure under the heat map: its text ("—" when absent), the temperature its
// colour follows (undefined with "—") and its footnote (undefined for none).
struct TemperatureFigureRow {
    Q_GADGET
    QML_VALUE_TYPE(temperatureFigure)
    Q_PROPERTY(QString value MEMBER value)
    Q_PROPERTY(QVariant celsius MEMBER celsius)
    Q_PROPERTY(QVariant footnote MEMBER footnote)

public:
    QString value;
    QVariant celsius;
    QVariant footnote;

    friend bool operator==(const TemperatureFigureRow&, const TemperatureFigureRow&) = default;
};

// One stop of the temperature legend.
struct ScaleStop {
    Q_GADGET
    QML_VALUE_TYPE(scaleStop)
    Q_PROPERTY(QString label MEMBER label)
    Q_PROPERTY(int celsius MEMBER celsius)

public:
    QString label;
    int celsius = 0;

    friend bool operator==(const ScaleStop&, const ScaleStop&) = default;
};

// One sensor in its zone's panel: its name (a friendly one with the sensor's own name
// under it, undefined without), its figure and its bar.
struct ZoneReading {
    Q_GADGET
    QML_VALUE_TYPE(zoneReading)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QVariant subtitle MEMBER subtitle)
    Q_PROPERTY(QString detail MEMBER detail)
    Q_PROPERTY(double fraction MEMBER fraction)
    Q_PROPERTY(double celsius MEMBER celsius)

public:
    QString title;
    QVariant subtitle;
    QString detail;
    double fraction = 0.0;
    double celsius = 0.0;

    friend bool operator==(const ZoneReading&, const ZoneReading&) = default;
};

// One zone's panel: its title, icon, hottest value (undefined for none) and readings.
struct ZonePanelRow {
    Q_GADGET
    QML_VALUE_TYPE(zonePanelRow)
    Q_PROPERTY(QString zone MEMBER zone)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString icon MEMBER icon)
    Q_PROPERTY(QVariant trailing MEMBER trailing)
    Q_PROPERTY(QList<corvane::ZoneReading> readings MEMBER readings)

public:
    QString zone;
    QString title;
    QString icon;
    QVariant trailing;
    QList<ZoneReading> readings;

    friend bool operator==(const ZonePanelRow&, const ZonePanelRow&) = default;
};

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
    // How long the state has held ("3m 05s"): it counts each second while shown.
    Q_PROPERTY(QString sinceText READ sinceText NOTIFY elapsedChanged)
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
    // hottest value.
    Q_PROPERTY(QString outline READ outline CONSTANT)
    Q_PROPERTY(QString mapIcon READ mapIcon CONSTANT)
    Q_PROPERTY(qreal mapHeight READ mapHeight CONSTANT)
    Q_PROPERTY(qreal mapWidth READ mapWidth CONSTANT)
    // The phone's camera island in the drawing; an empty rectangle otherwise.
    Q_PROPERTY(QRectF island READ island CONSTANT)
    Q_PROPERTY(QList<corvane::HeatMapSpot> spots READ spots NOTIFY changed)
    Q_PROPERTY(int spotCount READ spotCount NOTIFY changed)
    Q_PROPERTY(QString caveat READ caveat CONSTANT)
    // The temperature legend.
    Q_PROPERTY(QList<corvane::ScaleStop> scale READ scale CONSTANT)

    // The three figures under the map, shown while there is a hottest sensor. A machine
    // without a battery shows the battery's and the charge IC's only when a sensor reads
    // them.
    Q_PROPERTY(bool hasHottest READ hasHottest NOTIFY changed)
    Q_PROPERTY(bool showsBatteryFigure READ showsBatteryFigure NOTIFY changed)
    Q_PROPERTY(bool showsChargeIcFigure READ showsChargeIcFigure NOTIFY changed)
    Q_PROPERTY(corvane::TemperatureFigureRow hottest READ hottest NOTIFY changed)
    Q_PROPERTY(corvane::TemperatureFigureRow battery READ battery NOTIFY changed)
    Q_PROPERTY(corvane::TemperatureFigureRow chargeIc READ chargeIc NOTIFY changed)

    // One panel per zone.
    Q_PROPERTY(QList<corvane::ZonePanelRow> zones READ zones NOTIFY changed)
    Q_PROPERTY(int zoneCount READ zoneCount NOTIFY changed)
    // What a repeater's item shows while its row is gone: the lists come with their
    // counts, and an item of the count can ask for its row before the list has it.
    Q_PROPERTY(corvane::HeatMapSpot noSpot READ noSpot CONSTANT)
    Q_PROPERTY(corvane::ZonePanelRow noZone READ noZone CONSTANT)
    Q_PROPERTY(corvane::ZoneReading noReading READ noReading CONSTANT)

    // Whether the page is the one shown; its view sets it. A page not shown is not told of
    // the time passing, and catches up when it is shown again (see ElapsedTexts).
    Q_PROPERTY(bool shown READ isShown WRITE setShown NOTIFY shownChanged)

public:
    ThermalPage(const PowerMonitor& monitor, DeviceForm form, QObject* parent = nullptr);

    int state() const;
    QString sinceText() const;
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
    QRectF island() const;
    QList<HeatMapSpot> spots() const { return m_spots; }

    int spotCount() const { return static_cast<int>(m_spots.size()); }
    QString caveat() const;
    QList<ScaleStop> scale() const;

    bool hasHottest() const { return m_hasHottest; }
    TemperatureFigureRow hottest() const { return m_hottest; }
    TemperatureFigureRow battery() const { return m_battery; }
    TemperatureFigureRow chargeIc() const { return m_chargeIc; }
    bool showsBatteryFigure() const { return m_showsBatteryFigure; }
    bool showsChargeIcFigure() const { return m_showsChargeIcFigure; }

    QList<ZonePanelRow> zones() const { return m_zones; }
    static HeatMapSpot noSpot() { return {}; }
    static ZonePanelRow noZone() { return {}; }
    static ZoneReading noReading() { return {}; }
    int zoneCount() const { return static_cast<int>(m_zones.size()); }

    // Reads the monitor again; the monitor's signals call it.
    void refresh();
    // Whether the window is on screen: while it is not, the page is read again once it is
    // (see ViewGate). The monitor model sets it.
    void setOnScreen(bool onScreen) { m_gate.setOpen(onScreen); }
    bool isShown() const { return m_elapsed.isShown(); }
    void setShown(bool shown);

    // The footnote of the battery figure when it comes from the battery's own record.
    QString batteryRecordName() const;

Q_SIGNALS:
    void changed();
    void elapsedChanged();
    void shownChanged();

private:
    const PowerMonitor& m_monitor;
    DeviceForm m_form;
    qint64 m_state = 0;
    QString m_explanation;
    bool m_showsNote = false;
    qsizetype m_sensorCount = 0;
    QList<HeatMapSpot> m_spots;
    bool m_hasHottest = false;
    TemperatureFigureRow m_hottest;
    TemperatureFigureRow m_battery;
    TemperatureFigureRow m_chargeIc;
    bool m_showsBatteryFigure = true;
    bool m_showsChargeIcFigure = true;
    QList<ZonePanelRow> m_zones;
    // Said only when something the page shows changed (a reading can change nothing).
    ChangeFilter m_changes{this, QMetaMethod::fromSignal(&ThermalPage::changed)};
    ElapsedTexts m_elapsed{this, QMetaMethod::fromSignal(&ThermalPage::elapsedChanged)};
    ViewGate m_gate{this, [this] { refresh(); }};
};

} // namespace corvane
