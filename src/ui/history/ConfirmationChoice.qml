import QtQuick
import QtQuick.Controls.Basic
import Corvane

// One full-width answer of a confirmation dialog, under a hairline; a destructive answer
// is in the heat colour, the other one in bold.
AbstractButton {
    id: choice
    property bool destructive: false

    Accessible.name: choice.text
    implicitHeight: 48
    background: Rectangle {
        color: choice.pressed ? Colours.alpha(Colours.muted, 0.12) : "transparent"
        Rectangle {
            width: parent.width
            height: 0.5
            color: Colours.hairline
        }
        FocusMark { visible: choice.visualFocus; anchors.margins: 2 }
    }
    // Enter activates it as Space does.
    Keys.onReturnPressed: choice.clicked()
    Keys.onEnterPressed: choice.clicked()
    contentItem: BodyText {
        text: choice.text
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        font.pixelSize: 17
        font.weight: choice.destructive ? Font.Normal : Font.DemiBold
        color: choice.destructive ? Colours.heat : Colours.charger
    }
}
