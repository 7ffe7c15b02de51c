/*
 * Declares the QML singleton PowerRules, through which QML reaches the ring's glow and easing
 * thresholds and the flow bar's two widths. Its methods keep no state and only forward to view
 * functions.
 */
#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace corvane {

// The power components' rules as QML calls them (PowerRules.ringEases(from, to), …).
class PowerRulesObject : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(PowerRules)
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE bool arcGlows(double fraction) const;
    Q_INVOKABLE bool ringEases(double from, double to) const;
    Q_INVOKABLE double flowStoredWidth(double input, double toBattery, double width) const;
    Q_INVOKABLE double flowOtherWidth(double input, double toBattery, double width) const;
};

} // namespace corvane
