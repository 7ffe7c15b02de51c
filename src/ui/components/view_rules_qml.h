#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace corvane {

// The view rules as QML calls them (Rules.wattsText(w), Rules.barFillWidth(f, w), …), and
// the faces and text sizes every screen shares.
class ViewRules : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Rules)
    QML_SINGLETON
    Q_PROPERTY(QString dash READ dash CONSTANT)
    // Where the figures come from when they are not this machine's own live readings
    // ("Demo", a recording, a copied sysfs tree): every page shows it as a small badge.
    // Empty for this machine's own readings.
    Q_PROPERTY(QString sourceBadge READ sourceBadge CONSTANT)
    // The face for figures: rounded where the design asks for it, and with digits of equal
    // width (DejaVu Sans draws every digit with the same advance).
    Q_PROPERTY(QString roundedFamily READ roundedFamily CONSTANT)
    Q_PROPERTY(QString monoFamily READ monoFamily CONSTANT)
    // Text styles, in points.
    Q_PROPERTY(int largeTitleSize READ largeTitleSize CONSTANT)
    Q_PROPERTY(int inlineTitleSize READ inlineTitleSize CONSTANT)
    Q_PROPERTY(int footnoteSize READ footnoteSize CONSTANT)
    Q_PROPERTY(int captionSize READ captionSize CONSTANT)
    Q_PROPERTY(int caption2Size READ caption2Size CONSTANT)

public:
    using QObject::QObject;

    static QString dash();
    static QString sourceBadge();
    // Set once by the application before the interface is loaded.
    static void setSourceBadge(const QString& badge);
    static QString roundedFamily() { return QStringLiteral("DejaVu Sans"); }
    static QString monoFamily() { return QStringLiteral("DejaVu Sans Mono"); }
    static int largeTitleSize() { return 34; }
    static int inlineTitleSize() { return 17; }
    static int footnoteSize() { return 13; }
    static int captionSize() { return 12; }
    static int caption2Size() { return 11; }

    Q_INVOKABLE QString wattsText(double watts) const;
    Q_INVOKABLE QString fixed(double value, int decimals) const;
    Q_INVOKABLE double barFillWidth(double fraction, double trackWidth) const;
    Q_INVOKABLE bool isMissing(const QString& value) const;
    Q_INVOKABLE double metricValueSize(const QString& value, double size) const;
    Q_INVOKABLE double metricUnitSize(const QString& value, double size) const;
    Q_INVOKABLE QList<qreal> gridLines(double spacing, double extent) const;

    Q_INVOKABLE QString thermalName(qint64 state) const;
    Q_INVOKABLE QString thermalIcon(qint64 state) const;
    Q_INVOKABLE QString thermalExplanation(qint64 state) const;

    // 0 hidden, 1 on the label's line, 2 stacked under the label. `value` may be
    // undefined or null (no value).
    Q_INVOKABLE int detailLayout(const QVariant& value) const;

    Q_INVOKABLE double stepBatteryWattHours(double current, int direction) const;
    Q_INVOKABLE double batteryWattHoursMinimum() const;
    Q_INVOKABLE double batteryWattHoursMaximum() const;

    // A text of the platform-wording table, by id.
    Q_INVOKABLE QString text(const QString& id) const;
};

} // namespace corvane
