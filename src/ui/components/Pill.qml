import QtQuick
import QtQuick.Controls.Basic
import Corvane

// A small status capsule: an optional icon and a label in `tint`, on a faint fill of it.
// A short label such as "87%" says what it counts in `description`: the tooltip on hover and
// the name a screen reader reads.
Rectangle {
    id: pill
    property string text
    property string description: ""
    property string systemImage: ""
    property color tint: Colours.charger

    Accessible.role: Accessible.StaticText
    Accessible.name: pill.description !== "" ? pill.description : pill.text
    ToolTip.visible: pill.description !== "" && hover.hovered
    ToolTip.text: pill.description
    ToolTip.delay: 500

    HoverHandler { id: hover }

    implicitWidth: row.implicitWidth + 18
    implicitHeight: row.implicitHeight + 10
    radius: height / 2
    color: Colours.alpha(tint, 0.14)
    border.width: 0.5
    border.color: Colours.alpha(tint, 0.28)

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 4
        Icon {
            objectName: "pillIcon"
            visible: pill.systemImage !== ""
            name: pill.systemImage
            size: 10
            color: pill.tint
            anchors.verticalCenter: parent.verticalCenter
        }
        BodyText {
            objectName: "pillText"
            text: pill.text
            color: pill.tint
            font.pixelSize: 11
            font.weight: Font.DemiBold
            anchors.verticalCenter: parent.verticalCenter
        }
    }
}
