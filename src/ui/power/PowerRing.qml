import QtQuick
import Corvane

// A gauge of power: a tick scale, an outer arc for the main reading, an inner arc for the
// power reaching the cell, and the reading as a large number in the middle. The page model
// works out every figure; the ring draws them.
Item {
    id: ring
    property string numberText // "" for "no reading"
    property real inputFraction // of the scale, 0…1
    property real batteryFraction
    property var toCellText // a text, or undefined
    property var caption // a text, or undefined
    property color tint: Colours.charger
    property real size: 232
    property real sweep: 0.7777777777777778 // 280°
    property real startAngle: 130

    readonly property bool hasReading: numberText !== ""
    readonly property bool hasCaption: caption !== undefined && caption !== null

    implicitWidth: size
    implicitHeight: size

    PowerRingCanvas {
        id: canvas
        objectName: "ringCanvas"
        anchors.fill: parent
        sweep: ring.sweep
        startAngle: ring.startAngle
        tint: ring.tint
        cellColour: Colours.cell
        mutedColour: Colours.muted
        inputFraction: ring.inputFraction
        batteryFraction: ring.batteryFraction
        // A visible move eases; the small changes of a steady charge do not animate.
        Behavior on inputFraction {
            id: inputEase
            // Not on a hidden page: a running animation keeps the window drawing frames.
            enabled: canvas.visible
                     && PowerRules.ringEases(canvas.inputFraction, inputEase.targetValue)
            NumberAnimation { duration: 450; easing.type: Easing.OutCubic }
        }
        Behavior on batteryFraction {
            id: batteryEase
            enabled: canvas.visible
                     && PowerRules.ringEases(canvas.batteryFraction, batteryEase.targetValue)
            NumberAnimation { duration: 450; easing.type: Easing.OutCubic }
        }
    }

    Column {
        anchors.centerIn: parent
        width: ring.size - 68
        spacing: 2

        BodyText {
            objectName: "ringNoReading"
            visible: !ring.hasReading
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("no reading")
            color: Colours.alpha(Colours.muted, 0.6)
            font.pixelSize: 22
            font.weight: Font.Medium
        }
        Item {
            visible: ring.hasReading
            anchors.horizontalCenter: parent.horizontalCenter
            implicitWidth: number.implicitWidth + 3 + unit.implicitWidth
            implicitHeight: number.implicitHeight
            BodyText {
                id: number
                objectName: "ringNumber"
                text: ring.numberText
                color: ring.tint
                font.pixelSize: 52
                font.weight: Font.DemiBold
                // A new figure rolls up into place when the reading moves as far as the
                // ring eases (3 % of its scale); the small changes of a steady charge
                // change in place, as the ring does, since a roll draws a frame for each
                // of its steps every second. Only where it can be seen: a hidden page's
                // animation would still wake the window up for every frame of it.
                transform: Translate { id: roll }
                property real rolledFrom: 0
                onTextChanged: {
                    if (number.visible
                            && PowerRules.ringEases(number.rolledFrom, ring.inputFraction))
                        rollUp.restart()
                    number.rolledFrom = ring.inputFraction
                }
                SequentialAnimation {
                    id: rollUp
                    PropertyAction { target: roll; property: "y"; value: 8 }
                    NumberAnimation { target: roll; property: "y"; to: 0; duration: 250
                                      easing.type: Easing.OutCubic }
                }
            }
            BodyText {
                id: unit
                x: number.width + 3
                anchors.baseline: number.baseline
                text: "W"
                color: Colours.muted
                font.pixelSize: 20
                font.weight: Font.Medium
            }
        }
        BodyText {
            objectName: "ringCaption"
            visible: ring.hasCaption
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(implicitWidth, parent.width)
            text: ring.hasCaption ? ring.caption : ""
            color: Colours.muted
            font.pixelSize: 12
            font.weight: Font.Medium
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
        }
        Item { width: 1; height: 2; visible: toCell.visible } // 4 points above the line
        BodyText {
            id: toCell
            objectName: "ringToCell"
            visible: ring.toCellText !== undefined && ring.toCellText !== null
            anchors.horizontalCenter: parent.horizontalCenter
            text: visible ? ring.toCellText : ""
            color: Colours.cell
            font.family: Rules.monoFamily
            font.pixelSize: 11
        }
    }
}
