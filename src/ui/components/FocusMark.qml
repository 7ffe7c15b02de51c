import QtQuick
import Corvane

// The ring around the control that has the keyboard's focus: drawn only when the focus came
// from the keyboard (a control's `visualFocus`), never after a click or a tap.
Rectangle {
    anchors.fill: parent
    anchors.margins: -2
    radius: 8
    color: "transparent"
    border.width: 2
    border.color: Colours.charger
}
