/*
 * Forwards each QML call to the matching function in view, so QML and C++ share one set of
 * thresholds. Each flow width call recomputes both widths and returns one of them.
 */
#include "ui/power/power_rules_qml.h"

#include "ui/power/power_rules.h"

namespace corvane {

bool PowerRulesObject::arcGlows(double fraction) const {
    return view::arcGlows(fraction);
}
bool PowerRulesObject::ringEases(double from, double to) const {
    return view::ringEases(from, to);
}
double PowerRulesObject::flowStoredWidth(double input, double toBattery, double width) const {
    return view::flowBarWidths(input, toBattery, width).stored;
}
double PowerRulesObject::flowOtherWidth(double input, double toBattery, double width) const {
    return view::flowBarWidths(input, toBattery, width).other;
}

} // namespace corvane
