pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Corvane

// One rail: its voltage × current and the power they make.
RowLayout {
    id: railRow
    property adapterRail rail

    Layout.fillWidth: true
    spacing: 6
    BodyText {
        text: railRow.rail.name
        font.pixelSize: 13
        font.weight: Font.Medium
        Layout.fillWidth: true
        elide: Text.ElideRight
    }
    BodyText {
        text: railRow.rail.voltage
        color: railRow.rail.voltageMissing ? Colours.muted : Colours.text
        font.family: Rules.monoFamily
        font.pixelSize: 12
    }
    BodyText {
        text: "\u00d7"
        color: Colours.muted
        font.pixelSize: Rules.caption2Size
    }
    BodyText {
        text: railRow.rail.current
        color: railRow.rail.currentMissing ? Colours.muted : Colours.text
        font.family: Rules.monoFamily
        font.pixelSize: 12
    }
    BodyText {
        text: railRow.rail.power
        color: Colours.colour(railRow.rail.tint)
        font.family: Rules.monoFamily
        font.pixelSize: 12
        font.weight: Font.DemiBold
        horizontalAlignment: Text.AlignRight
        Layout.preferredWidth: 54
    }
}
