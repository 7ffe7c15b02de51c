#pragma once

#include "ui/components/palette.h"
#include "ui/components/change_filter.h"
#include "ui/components/view_gate.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace corvane {

class PowerMonitor;

// A chip beside an accessory's name: its transport, vendor, "charging" or "low".
struct AccessoryChip {
    Q_GADGET
    QML_VALUE_TYPE(accessoryChip)
    Q_PROPERTY(QString text MEMBER text)
    Q_PROPERTY(QString icon MEMBER icon)
    Q_PROPERTY(corvane::Palette::Tint tint MEMBER tint)
    Q_PROPERTY(bool strong MEMBER strong)

public:
    QString text;
    QString icon; // "" for none
    Palette::Tint tint = Palette::Tint::Muted;
    bool strong = false;

    friend bool operator==(const AccessoryChip&, const AccessoryChip&) = default;
};

// One part of an accessory (an earbud, the case) with a level of its own.
struct AccessoryPart {
    Q_GADGET
    QML_VALUE_TYPE(accessoryPart)
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString label MEMBER label)
    Q_PROPERTY(bool charging MEMBER charging)
    Q_PROPERTY(QString percentText MEMBER percentText)
    Q_PROPERTY(double percent MEMBER percent)
    Q_PROPERTY(corvane::Palette::Tint tint MEMBER tint)

public:
    QString id;
    QString label;
    bool charging = false;
    QString percentText;
    double percent = 0.0;
    Palette::Tint tint = Palette::Tint::Cell;

    friend bool operator==(const AccessoryPart&, const AccessoryPart&) = default;
};

// One accessory product: one bar for its level, or a gauge per part.
struct AccessoryCard {
    Q_GADGET
    QML_VALUE_TYPE(accessoryCard)
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString icon MEMBER icon)
    Q_PROPERTY(QList<corvane::AccessoryChip> chips MEMBER chips)
    Q_PROPERTY(bool approximate MEMBER approximate)
    Q_PROPERTY(QString percentText MEMBER percentText)
    Q_PROPERTY(bool singleBar MEMBER singleBar)
    Q_PROPERTY(double barPercent MEMBER barPercent)
    Q_PROPERTY(bool barCharging MEMBER barCharging)
    Q_PROPERTY(corvane::Palette::Tint barTint MEMBER barTint)
    Q_PROPERTY(QList<corvane::AccessoryPart> gauges MEMBER gauges)

public:
    QString id;
    QString name;
    QString icon;
    QList<AccessoryChip> chips;
    bool approximate = false; // the level is a rough figure ("~" before it)
    QString percentText;
    bool singleBar = false;
    double barPercent = 0.0;
    bool barCharging = false;
    Palette::Tint barTint = Palette::Tint::Cell;
    QList<AccessoryPart> gauges; // empty with a single bar

    friend bool operator==(const AccessoryCard&, const AccessoryCard&) = default;
};

// Everything the devices page shows: this device's level from the snapshot, one card per
// accessory product from the monitor's device list, or why there is none. The page only
// lays it out. Colours are palette tints.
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
    Q_PROPERTY(corvane::Palette::Tint barTint READ barTint NOTIFY changed)
    // One card per product, in order.
    Q_PROPERTY(QList<corvane::AccessoryCard> cards READ cards NOTIFY changed)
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
    Palette::Tint barTint() const;
    QList<AccessoryCard> cards() const;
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
    // Said only when something the page shows changed (a reading can change nothing).
    ChangeFilter m_changes{this, QMetaMethod::fromSignal(&DevicesPage::changed)};
    ViewGate m_gate{this, [this] {
        if (m_changes.changed()) Q_EMIT changed();
    }};
};

} // namespace corvane
