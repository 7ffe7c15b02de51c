pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Corvane

// A switch tinted with the accent colour.
Switch {
    id: toggle
    padding: 0
    implicitWidth: 51
    implicitHeight: 31
    opacity: enabled ? 1 : 0.4
    indicator: Rectangle {
        implicitWidth: 51
        implicitHeight: 31
        radius: height / 2
        color: toggle.checked ? Colours.charger : Colours.alpha(Colours.muted, 0.3)
        Behavior on color { ColorAnimation { duration: 150 } }
        Rectangle {
            width: 27
            height: 27
            radius: height / 2
            y: 2
            x: toggle.checked ? parent.width - width - 2 : 2
            color: "white"
            Behavior on x { NumberAnimation { duration: 150 } }
        }
    }
    contentItem: null
    // Enter switches it as Space does.
    Keys.onReturnPressed: { toggle.toggle(); toggle.toggled() }
    Keys.onEnterPressed: { toggle.toggle(); toggle.toggled() }
    FocusMark { visible: toggle.visualFocus; radius: height / 2 + 2 }
}
