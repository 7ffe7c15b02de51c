pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Corvane

// The settings sheet's "Charge limit": the limit the battery's driver holds and whether it
// comes back after a restart; where it can be set, the new end (and start), the presets (UPower's
// own among them where it has one), "Charge to full once" and the way the chosen limit would be
// set. Where the driver offers no limit, one line says so.
Panel {
    id: panel
    required property ChargeLimitControl control
    objectName: "chargeLimitPanel"
    title: qsTr("Charge limit")
    systemImage: "battery.100.bolt"

    ColumnLayout {
        spacing: 12
        Layout.fillWidth: true

        BodyText {
            objectName: "chargeLimitSummary"
            text: panel.control.summary
            font.pixelSize: 14
            font.weight: Font.Medium
            wrapMode: Text.WordWrap
            Layout.fillWidth: true
        }
        Caption {
            objectName: "chargeLimitKept"
            visible: text !== ""
            text: panel.control.keptNote
        }

        ColumnLayout {
            objectName: "chargeLimitChoice"
            visible: panel.control.offered
            spacing: 10
            Layout.fillWidth: true

            RowLayout {
                visible: panel.control.choosesValues
                spacing: 8
                Layout.fillWidth: true
                BodyText {
                    text: qsTr("Stop charging at")
                    font.pixelSize: 14
                    wrapMode: Text.WordWrap
                    Layout.fillWidth: true
                }
                BodyText {
                    objectName: "chargeLimitEnd"
                    text: qsTr("%1%").arg(panel.control.chosenEnd)
                    color: Colours.charger
                    font.pixelSize: 18
                    font.weight: Font.DemiBold
                }
                Stepper {
                    objectName: "chargeLimitEndStepper"
                    label: qsTr("Stop charging at")
                    enabled: panel.control.canSet && !panel.control.busy
                    value: panel.control.chosenEnd
                    minimum: panel.control.offersStart ? 2 : 1
                    maximum: 100
                    onStep: direction => panel.control.stepEnd(direction)
                }
            }
            RowLayout {
                visible: panel.control.choosesValues && panel.control.offersStart
                spacing: 8
                Layout.fillWidth: true
                BodyText {
                    text: qsTr("Resume below")
                    font.pixelSize: 14
                    wrapMode: Text.WordWrap
                    Layout.fillWidth: true
                }
                BodyText {
                    objectName: "chargeLimitStart"
                    text: qsTr("%1%").arg(panel.control.chosenStart)
                    color: Colours.charger
                    font.pixelSize: 18
                    font.weight: Font.DemiBold
                }
                Stepper {
                    objectName: "chargeLimitStartStepper"
                    label: qsTr("Resume below")
                    enabled: panel.control.canSet && !panel.control.busy
                    value: panel.control.chosenStart
                    minimum: 1
                    maximum: panel.control.chosenEnd - 1
                    onStep: direction => panel.control.stepStart(direction)
                }
            }
            Flow {
                spacing: 4
                Layout.fillWidth: true
                TextButton {
                    objectName: "chargeLimitPreset80"
                    visible: panel.control.choosesValues
                    text: qsTr("80%")
                    enabled: panel.control.canSet && !panel.control.busy
                    onClicked: panel.control.choosePreset(80)
                }
                TextButton {
                    objectName: "chargeLimitPreset100"
                    visible: panel.control.choosesValues
                    text: qsTr("100%")
                    enabled: panel.control.canSet && !panel.control.busy
                    onClicked: panel.control.choosePreset(100)
                }
                TextButton {
                    objectName: "chargeLimitPresetUPower"
                    visible: text !== ""
                    text: panel.control.upowerPreset
                    enabled: panel.control.canSet && !panel.control.busy
                    onClicked: panel.control.chooseUPowerPreset()
                }
                TextButton {
                    objectName: "chargeLimitUPowerSwitch"
                    visible: panel.control.upowerOnly
                    text: panel.control.upowerLimitOn ? qsTr("Switch UPower's limit off")
                                                      : qsTr("Switch UPower's limit on")
                    enabled: panel.control.canSet && !panel.control.busy
                    onClicked: panel.control.switchUPowerLimit(!panel.control.upowerLimitOn)
                }
                TextButton {
                    objectName: "chargeLimitApply"
                    visible: panel.control.choosesValues
                    text: qsTr("Set")
                    enabled: panel.control.canApply
                    onClicked: panel.control.apply()
                }
                TextButton {
                    objectName: "chargeLimitFullOnce"
                    text: qsTr("Charge to full once")
                    enabled: panel.control.canChargeFullOnce
                    onClicked: panel.control.chargeFullOnce()
                }
            }
            Caption {
                objectName: "chargeLimitResult"
                visible: text !== ""
                text: panel.control.resultNote
            }
            Caption {
                objectName: "chargeLimitUnavailable"
                visible: text !== ""
                text: panel.control.unavailableNote
            }
            Caption {
                objectName: "chargeLimitRoute"
                visible: text !== ""
                text: panel.control.routeNote
            }
        }
    }
}
