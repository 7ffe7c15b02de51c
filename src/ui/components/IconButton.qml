import QtQuick
import QtQuick.Controls.Basic
import Corvane

// A toolbar button that shows one symbol icon in `tint`; faint while disabled. `label` says
// what it does, to screen readers and as a tooltip on hover.
AbstractButton {
    id: button
    property string systemImage
    property color tint: Colours.charger
    property string label

    Accessible.name: label
    hoverEnabled: true
    ToolTip.visible: hovered && label !== ""
    ToolTip.text: label
    ToolTip.delay: 600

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
    background: FocusMark { visible: button.visualFocus }
    // Enter activates it as Space does.
    Keys.onReturnPressed: button.clicked()
    Keys.onEnterPressed: button.clicked()
}
