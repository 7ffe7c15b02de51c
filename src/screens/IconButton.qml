import QtQuick
import QtQuick.Controls.Basic
import Corvane

// A toolbar button that shows one symbol icon in `tint`; faint while disabled.
AbstractButton {
    id: button
    property string systemImage
    property color tint: Colours.charger

    implicitWidth: 44
    implicitHeight: 44
    opacity: enabled ? (pressed ? 0.5 : 1.0) : 0.35
    contentItem: Icon {
        name: button.systemImage
        size: 19
        color: button.tint
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
    background: null
}
