pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Corvane

// The devices tab: this device's level, then one card per accessory product, or a note
// that says why there is none. Every figure and text comes from the page's model.
PageScaffold {
    id: page
    required property MonitorModel monitor
    readonly property DevicesPage devices: monitor.devicesPage

    title: qsTr("Devices")
    glow: Colours.wireless

    Panel {
        objectName: "thisDevicePanel"
        title: qsTr("This device")
        systemImage: page.devices.deviceIcon
        trailing: page.devices.modelIdentifier
        ColumnLayout {
            spacing: 12
            Layout.fillWidth: true
            RowLayout {
                spacing: 14
                Layout.fillWidth: true
                Icon {
                    name: page.devices.largeDeviceIcon
                    size: 30
                    color: Colours.charger
                }
                ColumnLayout {
                    spacing: 2
                    Layout.fillWidth: true
                    BodyText {
                        objectName: "statusText"
                        text: page.devices.statusText
                        wrapMode: Text.WordWrap
                        font.pixelSize: 14
                        font.weight: Font.DemiBold
                        Layout.fillWidth: true
                    }
                    BodyText {
                        objectName: "powerLine"
                        visible: text !== ""
                        text: page.devices.powerLine
                        color: Colours.muted
                        font.family: Rules.monoFamily
                        font.pixelSize: 11
                    }
                }
                Level {
                    visible: page.devices.hasBattery
                    approximate: page.devices.percentApproximate
                    text: page.devices.percentText
                    size: 30
                    signSize: 15
                }
            }
            ChargeBar {
                devices: page.devices
                visible: page.devices.hasPercent
                percent: page.devices.percent
                charging: page.devices.charging
                tint: Colours.colour(page.devices.barTint)
                barHeight: 7
            }
        }
    }

    Repeater {
        model: page.devices.cards
        delegate: DeviceCard {
            required property accessoryCard modelData
            card: modelData
            devices: page.devices
        }
    }

    Panel {
        objectName: "accessoriesPanel"
        visible: page.devices.cards.length === 0
        title: qsTr("Accessories")
        systemImage: "airpods"
        EmptyNote {
            objectName: "accessoriesNote"
            systemImage: page.devices.accessoriesNoteIcon
            text: page.devices.accessoriesNote
        }
    }
}
