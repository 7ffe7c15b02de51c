#pragma once

#include "ui/components/view_gate.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace corvane {

class PowerMonitor;

// Everything the adapter page shows, computed from the monitor's latest snapshot and its
// thermal state; the page only lays it out. Colours are palette names ("charger", …).
class AdapterPage : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The adapter page's model belongs to the monitor model.")

    Q_PROPERTY(bool connected READ connected NOTIFY changed)
    Q_PROPERTY(QString glow READ glow NOTIFY changed)
    // "Draw vs rating".
    Q_PROPERTY(QVariant source READ source NOTIFY changed)
    Q_PROPERTY(QString drawText READ drawText NOTIFY changed)
    Q_PROPERTY(bool drawMissing READ drawMissing NOTIFY changed)
    Q_PROPERTY(QString ratedText READ ratedText NOTIFY changed)
    Q_PROPERTY(bool hasUtilisation READ hasUtilisation NOTIFY changed)
    Q_PROPERTY(QString utilisationText READ utilisationText NOTIFY changed)
    Q_PROPERTY(double utilisationFraction READ utilisationFraction NOTIFY changed)
    Q_PROPERTY(QString utilisationTint READ utilisationTint NOTIFY changed)
    // The wireless note, or empty; when it is shown, no advice is.
    Q_PROPERTY(QString wirelessNote READ wirelessNote NOTIFY changed)
    Q_PROPERTY(QString advice READ advice NOTIFY changed)
    // "Handshake": the rows that have a value, [{label, value}].
    Q_PROPERTY(QVariantList handshake READ handshake NOTIFY changed)
    // "Advertised profiles": [{index, text, watts, mark, active}], and their count as the
    // panel's trailing text (undefined without profiles).
    Q_PROPERTY(QVariantList profiles READ profiles NOTIFY changed)
    Q_PROPERTY(QVariant profileCount READ profileCount NOTIFY changed)
    // "Live rails": [{id, name, voltage, current, power, voltageMissing, currentMissing, tint}].
    Q_PROPERTY(QVariantList rails READ rails NOTIFY changed)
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
    QString glow() const;
    QVariant source() const;
    QString drawText() const;
    bool drawMissing() const;
    QString ratedText() const;
    bool hasUtilisation() const;
    QString utilisationText() const;
    double utilisationFraction() const;
    QString utilisationTint() const;
    QString wirelessNote() const;
    QString advice() const;
    QVariantList handshake() const;
    QVariantList profiles() const;
    QVariant profileCount() const;
    QVariantList rails() const;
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
    ViewGate m_gate{this, [this] { Q_EMIT changed(); }};
};

} // namespace corvane
