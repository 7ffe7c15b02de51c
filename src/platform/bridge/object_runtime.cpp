/*
 * Converts and describes the contents of a RuntimeValue. integerValue and boolValue coerce the
 * three number kinds (integer, boolean, floating) and give nothing for any other kind. description
 * renders every kind as text, recursing through arrays and handing objects to their own
 * description.
 */
#include "platform/bridge/object_runtime.h"

#include <QLocale>
#include <QStringList>
#include <cmath>
#include <limits>

namespace corvane {

std::optional<std::int64_t> RuntimeValue::integerValue() const {
    switch (kind()) {
    case Kind::integer:
        return std::get<std::int64_t>(m_value);
    case Kind::boolean:
        return std::get<bool>(m_value) ? 1 : 0;
    case Kind::floating: {
        const double d = std::get<double>(m_value);
        if (!std::isfinite(d)) {
            return std::nullopt;
        }
        // 2^63 is exactly representable; anything at or beyond it saturates.
        constexpr double limit = 9223372036854775808.0;
        // Casting a double outside the int64 range is undefined behaviour, so it saturates first:
        // 1e19 gives INT64_MAX.
        if (d >= limit) {
            return std::numeric_limits<std::int64_t>::max();
        }
        // -2^63 itself is exactly INT64_MIN and goes through the cast; only values strictly below
        // it saturate.
        if (d < -limit) {
            return std::numeric_limits<std::int64_t>::min();
        }
        // The cast truncates toward zero: 2.9 gives 2 and -2.9 gives -2.
        return static_cast<std::int64_t>(d);
    }
    default:
        return std::nullopt;
    }
}

std::optional<bool> RuntimeValue::boolValue() const {
    switch (kind()) {
    case Kind::integer:
        return std::get<std::int64_t>(m_value) != 0;
    case Kind::boolean:
        return std::get<bool>(m_value);
    case Kind::floating:
        // NaN compares unequal to 0.0, so a NaN float reads as true.
        return std::get<double>(m_value) != 0.0;
    default:
        return std::nullopt;
    }
}

QString RuntimeValue::description() const {
    switch (kind()) {
    case Kind::nil:
        return QStringLiteral("nil");
    case Kind::integer:
        return QString::number(std::get<std::int64_t>(m_value));
    case Kind::boolean:
        return std::get<bool>(m_value) ? QStringLiteral("1") : QStringLiteral("0");
    case Kind::floating:
        // Shortest text that reads back as the same double.
        return QString::number(std::get<double>(m_value), 'g', QLocale::FloatingPointShortest);
    case Kind::text:
        return std::get<QString>(m_value);
    case Kind::array: {
        QStringList parts;
        // A nested array recurses, so {{1, 2}, 3} prints as "((1, 2), 3)".
        for (const RuntimeValue& element : *array()) {
            parts.append(element.description());
        }
        return QLatin1Char('(') + parts.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    case Kind::object:
        return std::get<RuntimeObjectPtr>(m_value)->description();
    }
    return {};
}

} // namespace corvane
