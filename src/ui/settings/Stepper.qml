pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Corvane

// A minus/plus pair; each end stops at its limit (the battery energy's by default).
Rectangle {
    id: stepper
    property real value
    property real minimum: Rules.batteryWattHoursMinimum()
    property real maximum: Rules.batteryWattHoursMaximum()
    // What the value is, for the buttons' names ("Battery energy: less").
    property string label
    signal step(int direction)

    implicitWidth: 94
    implicitHeight: 32
    radius: 8
    color: Colours.alpha(Colours.muted, 0.12)
    Row {
        anchors.fill: parent
        Repeater {
            model: [-1, 1]
            delegate: AbstractButton {
                id: stepButton
                required property int modelData
                objectName: modelData < 0 ? "stepDown" : "stepUp"
                width: stepper.width / 2
                height: stepper.height
                enabled: stepper.enabled && (modelData < 0 ? stepper.value > stepper.minimum
                                                           : stepper.value < stepper.maximum)
                onClicked: stepper.step(modelData)
                Accessible.name: (stepper.label !== "" ? stepper.label + ": " : "")
                                 + (modelData < 0 ? qsTr("less") : qsTr("more"))
                background: FocusMark { visible: stepButton.visualFocus }
                Keys.onReturnPressed: stepButton.clicked()
                Keys.onEnterPressed: stepButton.clicked()
                contentItem: BodyText {
                    text: stepButton.modelData < 0 ? "\u2212" : "+"
                    color: Colours.text
                    opacity: !stepButton.enabled ? 0.3 : stepButton.pressed ? 0.5 : 1
                    font.pixelSize: 20
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
            }
        }
    }
    Rectangle {
        anchors.centerIn: parent
        width: 1
        height: 18
        color: Colours.alpha(Colours.muted, 0.3)
    }
}
