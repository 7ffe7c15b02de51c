pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Corvane

// The settings sheet: the two preferences, written to the settings file as they change,
// and a few facts about the device.
Item {
    id: settings
    required property MonitorModel monitor
    signal dismiss()
    // A machine without a battery has no charge to record and no battery energy to set.
    readonly property bool hasBattery: monitor.powerPage.hasBattery

    // The recorder may be started or stopped elsewhere (systemctl): followed while shown.
    onVisibleChanged: {
        // The sheet is made hidden, before its properties are given (see LazyPage).
        if (!settings.monitor) return
        settings.monitor.backgroundRecorder.setFollowing(visible)
        if (visible) settings.monitor.chargeLimit.refresh()
        if (visible) settings.monitor.panelIndicator.refresh()
    }

    Backdrop {
        anchors.fill: parent
        glow: Colours.charger
        glowIntensity: 0.6
        spacing: 28
    }

    Item {
        id: bar
        width: parent.width
        height: 52
        AbstractButton {
            id: done
            objectName: "doneButton"
            anchors.left: parent.left
            anchors.leftMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            implicitWidth: implicitContentWidth + 16
            implicitHeight: 44
            onClicked: settings.dismiss()
            Accessible.name: qsTr("Done")
            background: FocusMark { visible: done.visualFocus }
            Keys.onReturnPressed: done.clicked()
            Keys.onEnterPressed: done.clicked()
            contentItem: BodyText {
                text: qsTr("Done")
                color: Colours.charger
                opacity: done.pressed ? 0.5 : 1
                font.pixelSize: 17
                font.weight: Font.DemiBold
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
        }
        BodyText {
            anchors.centerIn: parent
            text: qsTr("Settings")
            font.pixelSize: Rules.inlineTitleSize
            font.weight: Font.DemiBold
        }
    }

    Flickable {
        id: scroll
        anchors.fill: parent
        anchors.topMargin: bar.height
        clip: true
        contentWidth: width
        contentHeight: column.implicitHeight + 24
        boundsBehavior: Flickable.StopAtBounds
        ScrollIndicator.vertical: ScrollIndicator {}

        ColumnLayout {
            id: column
            x: 16
            width: scroll.width - 32
            spacing: 14

            SourceBadge {}

            Panel {
                title: qsTr("Recording")
                systemImage: "record.circle"
                ColumnLayout {
                    spacing: 12
                    Layout.fillWidth: true
                    Caption {
                        objectName: "noChargeNote"
                        visible: !settings.hasBattery
                        text: qsTr("This computer has no battery, so there is no charge to record.")
                    }
                    RowLayout {
                        visible: settings.hasBattery
                        spacing: 8
                        Layout.fillWidth: true
                        BodyText {
                            text: qsTr("Keep the screen on while charging")
                            font.pixelSize: 14
                            font.weight: Font.Medium
                            wrapMode: Text.WordWrap
                            Layout.fillWidth: true
                        }
                        Toggle {
                            objectName: "keepScreenOnToggle"
                            Accessible.name: qsTr("Keep the screen on while charging")
                            checked: settings.monitor.keepScreenAwakeWhileCharging
                            onToggled: settings.monitor.keepScreenAwakeWhileCharging = checked
                        }
                    }
                    // Shown without a battery only while it runs, so that it can be stopped.
                    RowLayout {
                        visible: settings.hasBattery
                                 || settings.monitor.backgroundRecorder.toggleChecked
                        spacing: 8
                        Layout.fillWidth: true
                        BodyText {
                            text: qsTr("Record charges in the background")
                            font.pixelSize: 14
                            font.weight: Font.Medium
                            wrapMode: Text.WordWrap
                            Layout.fillWidth: true
                        }
                        Toggle {
                            objectName: "backgroundRecorderToggle"
                            Accessible.name: qsTr("Record charges in the background")
                            enabled: settings.monitor.backgroundRecorder.toggleEnabled
                            checked: settings.monitor.backgroundRecorder.toggleChecked
                            onToggled: {
                                settings.monitor.backgroundRecorder.setRecording(checked)
                                // The unit's state decides, also when the change fails.
                                checked = Qt.binding(() => settings.monitor.backgroundRecorder.toggleChecked)
                            }
                        }
                    }
                    Caption {
                        objectName: "backgroundRecorderNote"
                        visible: settings.hasBattery
                                 || settings.monitor.backgroundRecorder.toggleChecked
                        text: settings.monitor.backgroundRecorder.note
                    }
                    Caption {
                        visible: settings.hasBattery
                        text: settings.monitor.backgroundRecorder.recordingNote
                    }
                    Caption {
                        visible: settings.hasBattery
                        text: Rules.text("settings.session.note")
                    }
                }
            }

            Panel {
                objectName: "batteryEnergyPanel"
                visible: settings.hasBattery
                title: qsTr("Battery energy")
                systemImage: "battery.100.bolt"
                ColumnLayout {
                    spacing: 12
                    Layout.fillWidth: true
                    RowLayout {
                        Layout.fillWidth: true
                        BodyText {
                            objectName: "batteryWattHoursText"
                            text: settings.monitor.batteryWattHoursText
                            color: Colours.charger
                            font.pixelSize: 26
                            font.weight: Font.DemiBold
                            Layout.fillWidth: true
                        }
                        Stepper {
                            objectName: "batteryStepper"
                            label: qsTr("Battery energy")
                            visible: !settings.monitor.batteryEnergyReported
                            value: settings.monitor.configuredBatteryWattHours
                            onStep: direction => settings.monitor.stepBatteryWattHours(direction)
                        }
                    }
                    Caption { text: Rules.text("settings.battery.note") }
                    EmptyNote {
                        objectName: "designCapacityNote"
                        visible: settings.monitor.designCapacityNote !== undefined
                        systemImage: "checkmark.circle"
                        text: settings.monitor.designCapacityNote ?? ""
                    }
                }
            }

            ChargeLimitPanel {
                control: settings.monitor.chargeLimit
            }

            NotificationsPanel {
                switches: settings.monitor.notifications
                indicator: settings.monitor.panelIndicator
            }

            Panel {
                title: qsTr("Device")
                systemImage: settings.monitor.devicesPage.deviceIcon
                ColumnLayout {
                    spacing: 0
                    Layout.fillWidth: true
                    DetailRow {
                        label: qsTr("Model identifier")
                        value: settings.monitor.modelIdentifier
                    }
                    DetailRow {
                        label: qsTr("System")
                        value: settings.monitor.systemText
                    }
                    DetailRow {
                        label: Rules.text("settings.sensors")
                        value: settings.monitor.sensorsAvailable ? qsTr("available")
                                                                 : qsTr("unavailable")
                    }
                    DetailRow {
                        objectName: "cycleCountRow"
                        label: qsTr("Cycle count")
                        value: settings.monitor.cycleCount === undefined
                               ? undefined : String(settings.monitor.cycleCount)
                    }
                    DetailRow {
                        objectName: "designCapacityRow"
                        label: qsTr("Design capacity")
                        value: settings.monitor.designCapacityText
                    }
                    DetailRow {
                        objectName: "fullCapacityRow"
                        label: qsTr("Full capacity")
                        value: settings.monitor.fullCapacityText
                    }
                    DetailRow {
                        objectName: "batteryHealthRow"
                        label: qsTr("Battery health")
                        value: settings.monitor.batteryHealthText
                    }
                }
            }

            Panel {
                title: qsTr("About")
                systemImage: "info.circle"
                ColumnLayout {
                    spacing: 10
                    Layout.fillWidth: true
                    Caption { text: Rules.text("settings.about.sources") }
                    Caption { text: Rules.text("settings.about.caveat") }
                }
            }
        }
    }
}
