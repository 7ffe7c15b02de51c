#pragma once

#include "ui/components/view_gate.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace corvane {

class PowerMonitor;

// Everything the devices page shows: this device's level from the snapshot, one card per
// accessory product from the monitor's device list, or why there is none. The page only
// lays it out. Colours are palette names ("cell", …).
class DevicesPage : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The devices page's model belongs to the monitor model.")

    // "This device". Without a battery the status says what the machine is, and no level
    // is shown.
    Q_PROPERTY(QString modelIdentifier READ modelIdentifier CONSTANT)
    Q_PROPERTY(bool hasBattery READ hasBattery NOTIFY changed)
    // The device's glyph for its form (phone, laptop, desktop): small for headers, large
    // beside the level.
    Q_PROPERTY(QString deviceIcon READ deviceIcon CONSTANT)
    Q_PROPERTY(QString largeDeviceIcon READ largeDeviceIcon CONSTANT)
    Q_PROPERTY(QString statusText READ statusText NOTIFY changed)
    Q_PROPERTY(QString powerLine READ powerLine NOTIFY changed)
    Q_PROPERTY(QString percentText READ percentText NOTIFY changed)
    Q_PROPERTY(bool hasPercent READ hasPercent NOTIFY changed)
    // The level is a rough figure from a coarse level ("~" before it).
    Q_PROPERTY(bool percentApproximate READ percentApproximate NOTIFY changed)
    Q_PROPERTY(double percent READ percent NOTIFY changed)
    Q_PROPERTY(bool charging READ charging NOTIFY changed)
    Q_PROPERTY(QString barTint READ barTint NOTIFY changed)
    // One card per product, in order: [{id, name, icon, chips: [{text, icon, tint, strong}],
    // approximate, percentText, singleBar, barPercent, barCharging, barTint,
    // gauges: [{id, label, charging, percentText, percent, tint}]}].
    Q_PROPERTY(QVariantList cards READ cards NOTIFY changed)
    // Without cards: the accessories panel's note and its icon.
    Q_PROPERTY(QString accessoriesNote READ accessoriesNote NOTIFY changed)
    Q_PROPERTY(QString accessoriesNoteIcon READ accessoriesNoteIcon NOTIFY changed)

public:
    explicit DevicesPage(PowerMonitor& monitor, QObject* parent = nullptr);

    QString modelIdentifier() const;
    bool hasBattery() const;
    QString deviceIcon() const;
    QString largeDeviceIcon() const;
    QString statusText() const;
    QString powerLine() const;
    QString percentText() const;
    bool hasPercent() const;
    bool percentApproximate() const;
    double percent() const;
    bool charging() const;
    QString barTint() const;
    QVariantList cards() const;
    QString accessoriesNote() const;
    QString accessoriesNoteIcon() const;

    // Width of a charge bar's fill over a track `trackWidth` wide.
    Q_INVOKABLE double barFillWidth(double percent, double trackWidth, double height) const;

    // Whether the window is on screen: while it is not, a change is delivered once it is
    // (see ViewGate). The monitor model sets it.
    void setOnScreen(bool onScreen) { m_gate.setOpen(onScreen); }

Q_SIGNALS:
    void changed();

private:
    PowerMonitor& m_monitor;
    ViewGate m_gate{this, [this] { Q_EMIT changed(); }};
};

} // namespace corvane
