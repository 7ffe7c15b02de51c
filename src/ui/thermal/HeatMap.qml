pragma ComponentBehavior: Bound

import QtQuick
import Corvane

// The schematic heat map: the outline of this device (a phone, a laptop or a desktop
// tower) with one glow and one chip per zone that has a temperature. The view model
// places every spot; this only draws them.
Item {
    id: map
    required property ThermalPage page

    implicitWidth: page.mapWidth
    implicitHeight: page.mapHeight

    HeatMapCanvas {
        objectName: "heatMapCanvas"
        anchors.fill: parent
        outline: map.page.outline
        spots: map.page.spots
        dark: Colours.dark
        bodyColour: Colours.alpha(Colours.muted, 0.08)
        lineColour: Colours.hairline
    }

    Repeater {
        model: map.page.spotCount
        Rectangle {
            id: chip
            required property int index
            readonly property bool shown: index < map.page.spots.length
            readonly property heatMapSpot spot: map.page.spots[index] ?? map.page.noSpot
            readonly property color tint: shown ? Colours.temperatureColour(spot.celsius)
                                                : Colours.muted
            objectName: "heatChip"
            x: spot.x * map.width - width / 2
            y: spot.y * map.height - height / 2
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
                    name: chip.spot.icon
                    size: 9
                    font.bold: true
                    color: chip.tint
                }
                BodyText {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: chip.spot.label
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
        visible: map.page.island.width > 0
        x: map.page.island.x
        y: map.page.island.y
        width: map.page.island.width
        height: map.page.island.height
        radius: height / 2
        color: Colours.backgroundBottom
    }
}
