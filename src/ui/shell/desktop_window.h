#pragma once

// The window on a desktop: the size it opens at, the size it remembers between runs, and
// its title.

#include <QSize>
#include <QString>
#include <optional>

namespace corvane::desktop {

// The size the window opens at the first time on a desktop screen.
inline constexpr QSize desktopSize{1100, 760};
// Smaller than this the pages no longer fit their panels.
inline constexpr QSize minimumSize{360, 520};
// The pages' width on a phone, which the screenshots keep.
inline constexpr QSize phoneSize{390, 844};

// The size a first window opens at in a screen's free area (`available`): the desktop size,
// shrunk to leave a margin round it on a smaller screen; a screen narrower than two columns
// of panels (a phone) is filled. An unknown screen (empty) gets the desktop size.
QSize defaultWindowSize(const QSize& available);

// The size to open at: the remembered one, cut to the screen, when it is at least the
// minimum; otherwise the default.
QSize restoredWindowSize(const std::optional<QSize>& remembered, const QSize& available);

// "Page — Source — Corvane": what the window shows and where its figures come from (the
// source is left out for this device's own readings).
QString windowTitle(const QString& page, const QString& source);

// What the window remembers between runs.
struct WindowState {
    std::optional<QSize> size; // the last size of the window when it was not maximised
    bool maximized = false;
};

// Reads the state kept in `file` (an INI file of its own, beside nothing else); nothing
// when the file is missing, unreadable or not a regular file.
WindowState readWindowState(const QString& file);

// Keeps `state` in `file`. Something other than a regular file there is left as it is;
// returns whether the state reached the disk.
bool writeWindowState(const QString& file, const WindowState& state);

} // namespace corvane::desktop
