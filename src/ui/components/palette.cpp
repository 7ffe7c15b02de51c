/*
 * Palette keeps the appearance setting in `m_appearance` and caches whether colours currently
 * resolve dark in `m_dark`. Every colour getter derives its value from `m_dark` through the view
 * colour rules. `m_dark` is recomputed by resolveDark from the setting and, for "system", from the
 * desktop. This happens at construction, in setAppearance, on an application palette change seen
 * by the event filter, and on a style-hints scheme change (Qt 6.5 and later). create records the
 * instance on its engine so that `of` can find it again.
 */
#include "ui/components/palette.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPalette>
#include <QQmlEngine>
#include <QStyleHints>

namespace corvane {

namespace {
// A function-local static, so it exists before first use. setDefaultAppearance does not normalise
// the value: a palette built afterwards reports it as given, and resolveDark treats anything but
// "light" or "dark" like "system".
QString& defaultAppearance() {
    static QString value = QStringLiteral("system");
    return value;
}
// Name of the dynamic property on the QQmlEngine where create stores its instance for `of`.
constexpr const char* enginePaletteKey = "_corvanePalette";
} // namespace

Palette::Palette(QObject* parent) : QObject(parent), m_appearance(defaultAppearance()) {
    // With no application object, no palette-change events reach eventFilter, and only the scheme
    // signal and setAppearance can refresh `m_dark`.
    if (qApp) qApp->installEventFilter(this);
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    if (auto* hints = QGuiApplication::styleHints())
        connect(hints, &QStyleHints::colorSchemeChanged, this, &Palette::update);
#endif
    // Runs after `m_appearance` is set in the initialiser list; the constructor emits no
    // changed().
    m_dark = resolveDark();
}

Palette* Palette::create(QQmlEngine* qmlEngine, QJSEngine*) {
    auto* palette = new Palette;
    if (qmlEngine) qmlEngine->setProperty(enginePaletteKey, QVariant::fromValue(palette));
    return palette;
}

Palette* Palette::of(QQmlEngine* engine) {
    if (!engine) return nullptr;
    auto* palette = engine->property(enginePaletteKey).value<Palette*>();
    if (palette) return palette;
    // Not used by any QML yet: make the engine create it now.
    const int id = qmlTypeId("Corvane", 1, 0, "Colours");
    return id >= 0 ? engine->singletonInstance<Palette*>(id) : nullptr;
}

void Palette::setDefaultAppearance(const QString& appearance) {
    defaultAppearance() = appearance;
}

void Palette::setAppearance(const QString& appearance) {
    // The comparison is case-sensitive: "Dark" or "" become "system".
    const QString value = appearance == QLatin1String("light") || appearance == QLatin1String("dark")
                              ? appearance
                              : QStringLiteral("system");
    // Runs after normalisation, so setting "foo" while on "system" changes nothing and emits
    // nothing.
    if (value == m_appearance) return;
    m_appearance = value;
    m_dark = resolveDark();
    Q_EMIT changed(); // the appearance itself changed even when the colours did not
}

QColor Palette::text() const {
    return m_dark ? QColor(255, 255, 255) : QColor(0, 0, 0);
}

Palette::Tint Palette::tintOf(view::PaletteColour colour) {
    using view::PaletteColour;
    switch (colour) {
    case PaletteColour::charger: return Tint::Charger;
    case PaletteColour::cell: return Tint::Cell;
    case PaletteColour::caution: return Tint::Caution;
    case PaletteColour::heat: return Tint::Heat;
    case PaletteColour::wireless: return Tint::Wireless;
    case PaletteColour::muted: return Tint::Muted;
    default: return Tint::Text; // the surfaces and lines are no tint of a figure
    }
}

QColor Palette::colour(Tint tint) const {
    switch (tint) {
    case Tint::Charger: return charger();
    case Tint::Cell: return cell();
    case Tint::Caution: return caution();
    case Tint::Heat: return heat();
    case Tint::Wireless: return wireless();
    case Tint::Muted: return muted();
    // Text, and any value outside the enumerators, falls through to text().
    case Tint::Text: break;
    }
    return text();
}

bool Palette::systemIsDark() {
    // A core-only application (no GUI) always counts as light.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return false;
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    const auto scheme = QGuiApplication::styleHints()->colorScheme();
    // Unknown falls through to the palette heuristic below.
    if (scheme != Qt::ColorScheme::Unknown) return scheme == Qt::ColorScheme::Dark;
#endif
    // Before Qt 6.5 the scheme shows only in the palette the platform theme hands out.
    return QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
}

bool Palette::eventFilter(QObject* watched, QEvent* event) {
    // Only palette changes of the application itself count; the base result is returned so the
    // event is not consumed.
    if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange) update();
    return QObject::eventFilter(watched, event);
}

bool Palette::resolveDark() const {
    // A forced "light" never queries the system; a forced "dark" short-circuits before it.
    return m_appearance == QLatin1String("dark") ||
           (m_appearance != QLatin1String("light") && systemIsDark());
}

void Palette::update() {
    const bool dark = resolveDark();
    // Emits only on a flip, so a palette change that leaves the scheme as it was emits nothing.
    if (dark == m_dark) return;
    m_dark = dark;
    Q_EMIT changed();
}

} // namespace corvane
