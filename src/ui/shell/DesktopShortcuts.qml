import QtQuick

// The keyboard of a desktop window: Ctrl+1 … Ctrl+5 show the tabs, Ctrl+, opens the
// settings, Escape closes them, Ctrl+Q quits (the sessions are saved first, as on SIGTERM).
Item {
    id: shortcuts
    property bool settingsOpen: false
    signal showTab(int index)
    signal openSettings()
    signal closeSettings()

    // One line per tab, in the tab bar's order.
    Shortcut { sequence: "Ctrl+1"; context: Qt.ApplicationShortcut; onActivated: shortcuts.showTab(0) }
    Shortcut { sequence: "Ctrl+2"; context: Qt.ApplicationShortcut; onActivated: shortcuts.showTab(1) }
    Shortcut { sequence: "Ctrl+3"; context: Qt.ApplicationShortcut; onActivated: shortcuts.showTab(2) }
    Shortcut { sequence: "Ctrl+4"; context: Qt.ApplicationShortcut; onActivated: shortcuts.showTab(3) }
    Shortcut { sequence: "Ctrl+5"; context: Qt.ApplicationShortcut; onActivated: shortcuts.showTab(4) }
    Shortcut {
        sequence: "Ctrl+,"
        context: Qt.ApplicationShortcut
        onActivated: shortcuts.openSettings()
    }
    Shortcut {
        sequence: "Esc"
        context: Qt.ApplicationShortcut
        enabled: shortcuts.settingsOpen
        onActivated: shortcuts.closeSettings()
    }
    Shortcut {
        sequence: "Ctrl+Q"
        context: Qt.ApplicationShortcut
        onActivated: Qt.quit()
    }
}
