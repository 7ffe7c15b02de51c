#pragma once

#include "ui/adapter/adapter_rules.h"
#include "ui/components/palette.h"
#include "ui/components/change_filter.h"
#include "ui/components/view_gate.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace corvane {

class PowerMonitor;

// One live rail as drawn: its voltage × current and the power they make.
struct AdapterRail {
    Q_GADGET
    QML_VALUE_TYPE(adapterRail)
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString voltage MEMBER voltage)
    Q_PROPERTY(QString current MEMBER current)
    Q_PROPERTY(QString power MEMBER power)
    Q_PROPERTY(bool voltageMissing MEMBER voltageMissing)
    Q_PROPERTY(bool currentMissing MEMBER currentMissing)
    Q_PROPERTY(corvane::Palette::Tint tint MEMBER tint)

public:
    QString id; // "usb", "wireless" or "battery"
    QString name;
    QString voltage;
    QString current;
    QString power;
    bool voltageMissing = false;
    bool currentMissing = false;
    Palette::Tint tint = Palette::Tint::Text;

    friend bool operator==(const AdapterRail&, const AdapterRail&) = default;
};

// Everything the adapter page shows, computed from the monitor's latest snapshot and its
// thermal state; the page only lays it out. Colours are palette tints.
class AdapterPage : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The adapter page's model belongs to the monitor model.")

    Q_PROPERTY(bool connected READ connected NOTIFY changed)
    Q_PROPERTY(corvane::Palette::Tint glow READ glow NOTIFY changed)
    // "Draw vs rating".
    Q_PROPERTY(QVariant source READ source NOTIFY changed)
    Q_PROPERTY(QString drawText READ drawText NOTIFY changed)
    Q_PROPERTY(bool drawMissing READ drawMissing NOTIFY changed)
    Q_PROPERTY(QString ratedText READ ratedText NOTIFY changed)
    Q_PROPERTY(bool hasUtilisation READ hasUtilisation NOTIFY changed)
    Q_PROPERTY(QString utilisationText READ utilisationText NOTIFY changed)
    Q_PROPERTY(double utilisationFraction READ utilisationFraction NOTIFY changed)
    Q_PROPERTY(corvane::Palette::Tint utilisationTint READ utilisationTint NOTIFY changed)
    // The wireless note, or empty; when it is shown, no advice is.
    Q_PROPERTY(QString wirelessNote READ wirelessNote NOTIFY changed)
    Q_PROPERTY(QString advice READ advice NOTIFY changed)
    // "Handshake": the rows that have a value.
    Q_PROPERTY(QList<corvane::view::LabelledValue> handshake READ handshake NOTIFY changed)
    // "Advertised profiles", and their count as the panel's trailing text (undefined
    // without profiles).
    Q_PROPERTY(QList<corvane::view::ProfileRowText> profiles READ profiles NOTIFY changed)
    Q_PROPERTY(QVariant profileCount READ profileCount NOTIFY changed)
    // "Live rails": USB input, wireless input and the battery rail, always in that order.
    Q_PROPERTY(QList<corvane::AdapterRail> rails READ rails NOTIFY changed)
    // Without any external power: the panel's title and note, in the platform's wording. A
    // machine without a battery is on mains power, not waiting for a charger.
    Q_PROPERTY(QString notConnectedTitle READ notConnectedTitle NOTIFY changed)
    Q_PROPERTY(QString notConnectedNote READ notConnectedNote NOTIFY changed)
    // Whether the live rails are shown: always with a battery, else only while one reads.
    Q_PROPERTY(bool showsRails READ showsRails NOTIFY changed)
    // The fixed note, in the platform's wording.
    Q_PROPERTY(QString noProfilesNote READ noProfilesNote CONSTANT)

public:
    explicit AdapterPage(PowerMonitor& monitor, QObject* parent = nullptr);

    bool connected() const;
    Palette::Tint glow() const;
    QVariant source() const;
    QString drawText() const;
    bool drawMissing() const;
    QString ratedText() const;
    bool hasUtilisation() const;
    QString utilisationText() const;
    double utilisationFraction() const;
    Palette::Tint utilisationTint() const;
    QString wirelessNote() const;
    QString advice() const;
    QList<view::LabelledValue> handshake() const;
    QList<view::ProfileRowText> profiles() const;
    QVariant profileCount() const;
    QList<AdapterRail> rails() const;
    QString notConnectedTitle() const;
    QString notConnectedNote() const;
    bool showsRails() const;
    QString noProfilesNote() const;

    // The page's wireless condition: the adapter says it is wireless, or the wireless rail
    // measures the input.
    bool wirelessTransport() const;

    // Whether the window is on screen: while it is not, a change is delivered once it is
    // (see ViewGate). The monitor model sets it.
    void setOnScreen(bool onScreen) { m_gate.setOpen(onScreen); }

Q_SIGNALS:
    void changed();

private:
    PowerMonitor& m_monitor;
    // Said only when something the page shows changed (a reading can change nothing).
    ChangeFilter m_changes{this, QMetaMethod::fromSignal(&AdapterPage::changed)};
    ViewGate m_gate{this, [this] {
        if (m_changes.changed()) Q_EMIT changed();
    }};
};

} // namespace corvane
