import QtQuick
import QtQuick.Layouts
import Corvane

// A labelled progress bar: title (and optional subtitle) at the left, the figure at the
// right, and under them a 5-point bar filled to `fraction`.
ColumnLayout {
    id: bar
    property string title
    property string detail
    property real fraction: 0
    property color tint: Colours.charger
    property var subtitle // a text, or undefined for none
    readonly property bool hasSubtitle: subtitle !== undefined && subtitle !== null
    readonly property real fillWidth: fill.width

    Layout.fillWidth: true
    spacing: 5

    Item {
        Layout.fillWidth: true
        implicitHeight: Math.max(detailText.height,
                                 titleText.y + titleText.height
                                 + (bar.hasSubtitle ? subtitleText.height : 0))
        BodyText {
            id: detailText
            anchors.right: parent.right
            anchors.top: parent.top
            text: bar.detail
            font.pixelSize: 14
            font.weight: Font.DemiBold
        }
        BodyText {
            id: titleText
            anchors.left: parent.left
            anchors.right: detailText.left
            anchors.rightMargin: 8
            anchors.baseline: detailText.baseline
            text: bar.title
            font.pixelSize: 13
            font.weight: Font.Medium
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        BodyText {
            id: subtitleText
            anchors.left: parent.left
            anchors.right: titleText.right
            anchors.top: titleText.bottom
            visible: bar.hasSubtitle
            text: bar.hasSubtitle ? bar.subtitle : ""
            color: Colours.muted
            font.family: Rules.monoFamily
            font.pixelSize: 10
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }

    Item {
        id: track
        Layout.fillWidth: true
        implicitHeight: 5
        Rectangle {
            anchors.fill: parent
            radius: height / 2
            color: Colours.alpha(Colours.muted, 0.15)
        }
        TintFill {
            id: fill
            objectName: "barFill"
            height: parent.height
            width: Rules.barFillWidth(bar.fraction, track.width)
            tint: bar.tint
        }
    }
}
