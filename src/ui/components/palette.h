#pragma once

#include "ui/components/view_rules.h"

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace corvane {

// The colour set as QML sees it. Every colour resolves to its dark value while the system
// (or a forced appearance) is dark and to its light value otherwise, and follows a change
// of the system colour scheme while the program runs. QML knows it as "Colours": QtQuick
// already has a type named Palette.
class Palette : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Colours)
    QML_SINGLETON
    // "system" (follow the desktop), "light" or "dark".
    Q_PROPERTY(QString appearance READ appearance WRITE setAppearance NOTIFY changed)
    Q_PROPERTY(bool dark READ isDark NOTIFY changed)
    Q_PROPERTY(QColor charger READ charger NOTIFY changed)
    Q_PROPERTY(QColor cell READ cell NOTIFY changed)
    Q_PROPERTY(QColor caution READ caution NOTIFY changed)
    Q_PROPERTY(QColor heat READ heat NOTIFY changed)
    Q_PROPERTY(QColor wireless READ wireless NOTIFY changed)
    Q_PROPERTY(QColor muted READ muted NOTIFY changed)
    Q_PROPERTY(QColor surface READ surface NOTIFY changed)
    Q_PROPERTY(QColor hairline READ hairline NOTIFY changed)
    Q_PROPERTY(QColor grid READ grid NOTIFY changed)
    Q_PROPERTY(QColor backgroundTop READ backgroundTop NOTIFY changed)
    Q_PROPERTY(QColor backgroundBottom READ backgroundBottom NOTIFY changed)
    // The primary text colour of the current appearance.
    Q_PROPERTY(QColor text READ text NOTIFY changed)

public:
    // The colours a page model gives a figure, a row or a mark; QML resolves one with
    // colour(tint), so that it follows the appearance. `Text` is the primary text colour.
    enum class Tint {
        Text,
        Charger,
        Cell,
        Caution,
        Heat,
        Wireless,
        Muted,
    };
    Q_ENUM(Tint)
    static Tint tintOf(view::PaletteColour colour);

    explicit Palette(QObject* parent = nullptr);

    // The one instance of an engine (created on first use).
    static Palette* create(QQmlEngine* qmlEngine, QJSEngine* jsEngine);
    static Palette* of(QQmlEngine* engine);

    // The appearance every new palette starts with ("system" unless told otherwise).
    static void setDefaultAppearance(const QString& appearance);

    QString appearance() const { return m_appearance; }
    void setAppearance(const QString& appearance);
    bool isDark() const { return m_dark; }
    view::Appearance resolved() const {
        return m_dark ? view::Appearance::dark : view::Appearance::light;
    }

    QColor colour(view::PaletteColour c) const { return view::paletteColour(c, resolved()); }
    QColor charger() const { return colour(view::PaletteColour::charger); }
    QColor cell() const { return colour(view::PaletteColour::cell); }
    QColor caution() const { return colour(view::PaletteColour::caution); }
    QColor heat() const { return colour(view::PaletteColour::heat); }
    QColor wireless() const { return colour(view::PaletteColour::wireless); }
    QColor muted() const { return colour(view::PaletteColour::muted); }
    QColor surface() const { return colour(view::PaletteColour::surface); }
    QColor hairline() const { return colour(view::PaletteColour::hairline); }
    QColor grid() const { return colour(view::PaletteColour::grid); }
    QColor backgroundTop() const { return colour(view::PaletteColour::backgroundTop); }
    QColor backgroundBottom() const { return colour(view::PaletteColour::backgroundBottom); }
    QColor text() const;
    Q_INVOKABLE QColor colour(corvane::Palette::Tint tint) const;

    Q_INVOKABLE QColor temperatureColour(double celsius) const {
        return view::temperatureColour(celsius, resolved());
    }
    Q_INVOKABLE QColor thermalTint(qint64 state) const {
        return colour(view::thermalTint(state));
    }
    // `c` at `opacity` times its own opacity.
    Q_INVOKABLE QColor alpha(const QColor& c, double opacity) const {
        return view::withOpacity(c, opacity);
    }

    // Whether the desktop currently asks for dark colours.
    static bool systemIsDark();

Q_SIGNALS:
    void changed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool resolveDark() const;
    void update();

    QString m_appearance;
    bool m_dark = false;
};

} // namespace corvane
