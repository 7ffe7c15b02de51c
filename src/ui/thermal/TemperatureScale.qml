pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Corvane

// The heat map's legend: a dot in each temperature band's colour with its lowest value,
// then the unit.
RowLayout {
    id: scale
    // The stops from the page's view model.
    property var stops: []

    spacing: 6
    Repeater {
        model: scale.stops
        RowLayout {
            id: stop
            required property scaleStop modelData
            spacing: 3
            Rectangle {
                implicitWidth: 6
                implicitHeight: 6
                radius: 3
                color: Colours.temperatureColour(stop.modelData.celsius)
            }
            BodyText {
                text: stop.modelData.label
                color: Colours.muted
                font.family: Rules.monoFamily
                font.pixelSize: 9
            }
        }
    }
    BodyText {
        text: qsTr("°C")
        color: Colours.muted
        font.family: Rules.monoFamily
        font.pixelSize: 9
    }
}
