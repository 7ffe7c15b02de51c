#pragma once

// The window's five pages by the names the command line and the panel indicator use, in
// the order of the window's tabs.

#include <QCoreApplication>
#include <QString>
#include <optional>

namespace corvane {

struct WindowPage {
    const char* name;  // for --page and the indicator's menu
    const char* label; // the tab's own label (translated in the tabs' context)
};

inline constexpr WindowPage kWindowPages[] = {
    {"power", QT_TRANSLATE_NOOP("RootView", "Power")},
    {"thermal", QT_TRANSLATE_NOOP("RootView", "Thermal")},
    {"adapter", QT_TRANSLATE_NOOP("RootView", "Adapter")},
    {"devices", QT_TRANSLATE_NOOP("RootView", "Devices")},
    {"history", QT_TRANSLATE_NOOP("RootView", "History")},
};

// The tab of a page's name; nothing for a name that is no page.
inline std::optional<int> windowPageIndex(const QString& name) {
    for (int i = 0; i < static_cast<int>(std::size(kWindowPages)); ++i) {
        if (name == QLatin1String(kWindowPages[i].name))
            return i;
    }
    return std::nullopt;
}

// The translated tab label.
inline QString windowPageLabel(const WindowPage& page) {
    return QCoreApplication::translate("RootView", page.label);
}

} // namespace corvane
