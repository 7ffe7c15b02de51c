#include "ui/power/power_rules_qml.h"

#include "ui/power/power_rules.h"

namespace corvane {

namespace {
std::optional<double> optionalWatts(const QVariant& v) {
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? std::optional<double>(d) : std::nullopt;
}
} // namespace

double PowerRulesObject::ringFraction(const QVariant& watts, double fullScale) const {
    return view::ringFraction(optionalWatts(watts), fullScale);
}
bool PowerRulesObject::arcGlows(double fraction) const {
    return view::arcGlows(fraction);
}
bool PowerRulesObject::ringEases(double from, double to) const {
    return view::ringEases(from, to);
}
QVariant PowerRulesObject::toCellText(const QVariant& batteryWatts) const {
    const auto text = view::toCellText(optionalWatts(batteryWatts));
    return text ? QVariant(*text) : QVariant();
}
double PowerRulesObject::flowStoredWidth(double input, double toBattery, double width) const {
    return view::flowBarWidths(input, toBattery, width).stored;
}
double PowerRulesObject::flowOtherWidth(double input, double toBattery, double width) const {
    return view::flowBarWidths(input, toBattery, width).other;
}

} // namespace corvane
