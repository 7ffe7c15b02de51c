pragma ComponentBehavior: Bound

import QtQuick
import Corvane

// A level: an optional "~", the figure and a smaller "%".
Row {
    id: level
    property bool approximate: false
    property string text
    property real size: 26
    property real signSize: 13

    spacing: 2
    BodyText {
        visible: level.approximate
        anchors.baseline: figure.baseline
        text: "~"
        color: Colours.muted
        font.pixelSize: 15
        font.weight: Font.Medium
    }
    BodyText {
        id: figure
        text: level.text
        font.pixelSize: level.size
        font.weight: Font.DemiBold
    }
    BodyText {
        anchors.baseline: figure.baseline
        text: "%"
        color: Colours.muted
        font.pixelSize: level.signSize
        font.weight: Font.Medium
    }
}
