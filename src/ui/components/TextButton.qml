import QtQuick
import QtQuick.Controls.Basic
import Corvane

// A toolbar button that shows a short text in `tint`; faint while disabled.
AbstractButton {
    id: button
    property color tint: Colours.charger

    Accessible.name: button.text
    implicitWidth: contentItem.implicitWidth + 16
    implicitHeight: 44
    opacity: enabled ? (pressed ? 0.5 : 1.0) : 0.35
    contentItem: BodyText {
        text: button.text
        color: button.tint
        font.pixelSize: 16
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
    background: FocusMark { visible: button.visualFocus }
    // Enter activates it as Space does.
    Keys.onReturnPressed: button.clicked()
    Keys.onEnterPressed: button.clicked()
}
