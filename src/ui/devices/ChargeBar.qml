pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Corvane

// A level bar: a track and a fill in the tint's gradient that glows while charging.
Item {
    id: bar
    property real percent
    property bool charging
    property color tint
    property real barHeight: 7
    // The page's model, which knows how wide the fill is.
    property DevicesPage devices

    Layout.fillWidth: true
    implicitHeight: barHeight
    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: Colours.alpha(Colours.muted, 0.15)
    }
    Rectangle {
        visible: bar.charging
        anchors.fill: fill
        anchors.margins: -2
        radius: height / 2
        color: Colours.alpha(bar.tint, 0.35)
    }
    TintFill {
        id: fill
        objectName: "chargeFill"
        height: parent.height
        width: bar.devices ? bar.devices.barFillWidth(bar.percent, bar.width, bar.barHeight) : 0
        tint: bar.tint
        // A level that moves by a pixel or less (a battery charging a tenth of a percent a
        // second) changes in place: easing it would draw 24 frames for every reading. Not
        // on a hidden page either: its animation would still draw frames.
        Behavior on width {
            id: widthEase
            enabled: fill.visible && Math.abs(widthEase.targetValue - fill.width) > 1
            NumberAnimation { duration: 400; easing.type: Easing.OutQuad }
        }
    }
}
