#pragma once

// What the panel indicator shows for the live figures: its icon, its title (the line a bar
// shows beside the icon) and its tooltip. Pure functions of the figures, so that the words
// are tested without a panel.

#include "monitor/live_figures.h"

#include <QString>
#include <optional>

namespace corvane {

struct PanelIndicatorLook {
    // A name from the icon theme (the freedesktop names every common theme has) or the
    // program's own symbolic icon while nothing is known.
    QString iconName;
    // "+61 W from charger · 69 % · full in 31 min"; absent figures are left out.
    QString title;
    // The tooltip's heading and its line below: the state in words, where the power comes
    // from, and heat when it slows the charge.
    QString toolTipTitle;
    QString toolTipText;
    friend bool operator==(const PanelIndicatorLook&, const PanelIndicatorLook&) = default;
};

// The look for `figures`, or for no process publishing them when they are absent. Texts
// are translated (context "PanelIndicator").
PanelIndicatorLook panelIndicatorLook(const std::optional<LiveFigures>& figures);

// The title alone: the watts with their direction, the percent and the time to full or to
// empty, each only when known; empty when none is.
QString panelIndicatorTitle(const LiveFigures& figures);

// The theme icon for the state: a battery by its level (charging or not), full, held on
// external power, no battery, a warning while heat throttles.
QString panelIndicatorIcon(const LiveFigures& figures);

} // namespace corvane
