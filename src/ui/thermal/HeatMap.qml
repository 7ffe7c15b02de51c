pragma ComponentBehavior: Bound

import QtQuick
import Corvane

// The schematic heat map: the outline of this device (a phone, a laptop or a desktop
// tower) with one glow and one chip per zone that has a temperature. The view model
// places every spot; this only draws them.
Item {
    id: map
    property string outline: "phone"
    // [{zone, icon, x, y, celsius, label}], x and y as fractions of the drawing.
    property var spots: []
    property int spotCount: 0
    property real mapHeight: 250
    property real mapWidth: 0.49 * mapHeight
    // {x, y, width, height} of a phone's camera island; empty for none.
    property var island: ({})

    implicitWidth: mapWidth
    implicitHeight: mapHeight

    HeatMapCanvas {
        objectName: "heatMapCanvas"
        anchors.fill: parent
        outline: map.outline
        spots: map.spots
        dark: Colours.dark
        bodyColour: Colours.alpha(Colours.muted, 0.08)
        lineColour: Colours.hairline
    }

    Repeater {
        model: map.spotCount
        Rectangle {
            id: chip
            required property int index
            readonly property var spot: index < map.spots.length ? map.spots[index] : null
            readonly property color tint: spot ? Colours.temperatureColour(spot.celsius)
                                               : Colours.muted
            objectName: "heatChip"
            x: (spot ? spot.x : 0) * map.width - width / 2
            y: (spot ? spot.y : 0) * map.height - height / 2
            width: chipColumn.implicitWidth + 10
            height: chipColumn.implicitHeight + 6
            radius: height / 2
            color: Colours.alpha(Colours.surface, 0.82)
            border.width: 0.5
            border.color: Colours.alpha(tint, 0.5)

            Column {
                id: chipColumn
                anchors.centerIn: parent
                spacing: 2
                Icon {
                    anchors.horizontalCenter: parent.horizontalCenter
                    name: chip.spot ? chip.spot.icon : ""
                    size: 9
                    font.bold: true
                    color: chip.tint
                }
                BodyText {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: chip.spot ? chip.spot.label : ""
                    color: chip.tint
                    font.family: Rules.monoFamily
                    font.pixelSize: 9
                    font.weight: Font.DemiBold
                }
            }
        }
    }

    // A phone's camera island.
    Rectangle {
        objectName: "heatMapIsland"
        visible: map.island.width !== undefined
        x: map.island.x || 0
        y: map.island.y || 0
        width: map.island.width || 0
        height: map.island.height || 0
        radius: height / 2
        color: Colours.backgroundBottom
    }
}
