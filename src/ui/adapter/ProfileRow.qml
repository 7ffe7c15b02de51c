pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Corvane

// One advertised profile; the one in use is highlighted.
Rectangle {
    id: profile
    property string text
    property string watts
    property string mark
    property bool active

    Layout.fillWidth: true
    implicitHeight: row.implicitHeight + 16
    radius: 10
    color: active ? Colours.alpha(Colours.charger, 0.12) : Colours.alpha(Colours.muted, 0.06)
    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 10
        anchors.rightMargin: 10
        spacing: 10
        Icon {
            name: profile.active ? "largecircle.fill.circle" : "circle"
            size: 13
            color: profile.active ? Colours.charger : Colours.alpha(Colours.muted, 0.5)
        }
        BodyText {
            text: profile.text
            font.family: Rules.monoFamily
            font.pixelSize: 13
            font.weight: profile.active ? Font.DemiBold : Font.Normal
        }
        // "PPS" or "AVS": a profile the device may ask any voltage of in its range.
        Rectangle {
            readonly property color tint: profile.active ? Colours.charger : Colours.muted
            visible: profile.mark !== ""
            implicitWidth: markText.implicitWidth + 12
            implicitHeight: markText.implicitHeight + 4
            radius: height / 2
            color: Colours.alpha(tint, 0.14)
            BodyText {
                id: markText
                anchors.centerIn: parent
                text: profile.mark
                color: parent.tint
                font.pixelSize: 10
                font.weight: Font.DemiBold
            }
        }
        Item { Layout.fillWidth: true }
        BodyText {
            text: profile.watts
            color: profile.active ? Colours.charger : Colours.muted
            font.pixelSize: 14
            font.weight: Font.DemiBold
        }
    }
}
