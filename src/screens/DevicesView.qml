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
        systemImage: "iphone"
        trailing: page.devices.modelIdentifier
        ColumnLayout {
            spacing: 12
            Layout.fillWidth: true
            RowLayout {
                spacing: 14
                Layout.fillWidth: true
                Icon {
                    name: "iphone.gen3"
                    size: 30
                    color: Colours.charger
                }
                ColumnLayout {
                    spacing: 2
                    Layout.fillWidth: true
                    BodyText {
                        objectName: "statusText"
                        text: page.devices.statusText
                        font.pixelSize: 14
                        font.weight: Font.DemiBold
                        Layout.fillWidth: true
                    }
                    BodyText {
                        objectName: "powerLine"
                        text: page.devices.powerLine
                        color: Colours.muted
                        font.family: Rules.monoFamily
                        font.pixelSize: 11
                    }
                }
                Level {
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
                tint: Colours[page.devices.barTint]
                barHeight: 7
            }
        }
    }

    Repeater {
        model: page.devices.cards
        delegate: DeviceCard {
            required property var modelData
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

    // One product: its name, chips and level, and one bar or a gauge per part.
    component DeviceCard: Panel {
        id: deviceCard
        property var card
        property DevicesPage devices

        objectName: "deviceCard"
        ColumnLayout {
            spacing: 12
            Layout.fillWidth: true
            RowLayout {
                spacing: 14
                Layout.fillWidth: true
                Icon {
                    name: deviceCard.card.icon
                    size: 26
                    color: Colours.wireless
                    horizontalAlignment: Text.AlignHCenter
                    Layout.preferredWidth: 34
                }
                ColumnLayout {
                    spacing: 2
                    Layout.fillWidth: true
                    BodyText {
                        text: deviceCard.card.name
                        font.pixelSize: 14
                        font.weight: Font.DemiBold
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        Layout.fillWidth: true
                    }
                    Row {
                        spacing: 6
                        Repeater {
                            model: deviceCard.card.chips
                            delegate: Row {
                                id: chip
                                required property var modelData
                                spacing: 2
                                Icon {
                                    visible: chip.modelData.icon !== ""
                                    name: chip.modelData.icon
                                    size: 9
                                    color: Colours[chip.modelData.tint]
                                    anchors.verticalCenter: parent.verticalCenter
                                }
                                BodyText {
                                    text: chip.modelData.text
                                    color: Colours[chip.modelData.tint]
                                    font.pixelSize: 10
                                    font.weight: chip.modelData.strong ? Font.DemiBold : Font.Normal
                                }
                            }
                        }
                    }
                }
                Level {
                    approximate: deviceCard.card.approximate
                    text: deviceCard.card.percentText
                    size: 26
                    signSize: 13
                }
            }
            ChargeBar {
                devices: deviceCard.devices
                visible: deviceCard.card.singleBar
                percent: deviceCard.card.barPercent
                charging: deviceCard.card.barCharging
                tint: Colours[deviceCard.card.barTint]
                barHeight: 7
            }
            RowLayout {
                visible: deviceCard.card.gauges.length > 0
                spacing: 10
                Layout.fillWidth: true
                Repeater {
                    model: deviceCard.card.gauges
                    delegate: PartGauge {
                        required property var modelData
                        gauge: modelData
                        devices: deviceCard.devices
                    }
                }
            }
        }
    }

    // One part of a product (an earbud, the case): its label, level and a thin bar.
    component PartGauge: Rectangle {
        id: partGauge
        property var gauge
        property DevicesPage devices

        Layout.fillWidth: true
        implicitHeight: column.implicitHeight + 16
        radius: 10
        color: Colours.alpha(Colours.muted, 0.07)
        ColumnLayout {
            id: column
            anchors.fill: parent
            anchors.topMargin: 8
            anchors.bottomMargin: 8
            anchors.leftMargin: 8
            anchors.rightMargin: 8
            spacing: 5
            Row {
                spacing: 3
                Layout.alignment: Qt.AlignHCenter
                BodyText {
                    text: partGauge.gauge.label
                    color: Colours.muted
                    font.pixelSize: 10
                    font.weight: Font.DemiBold
                }
                Icon {
                    visible: partGauge.gauge.charging
                    name: "bolt.fill"
                    size: 8
                    color: Colours.cell
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
            BodyText {
                text: partGauge.gauge.percentText
                font.pixelSize: 15
                font.weight: Font.DemiBold
                Layout.alignment: Qt.AlignHCenter
            }
            ChargeBar {
                devices: partGauge.devices
                percent: partGauge.gauge.percent
                charging: partGauge.gauge.charging
                tint: Colours[partGauge.gauge.tint]
                barHeight: 4
            }
        }
    }

    // A level: an optional "~", the figure and a smaller "%".
    component Level: Row {
        id: level
        property bool approximate: false
        property string text
        property real size: 26
        property real signSize: 13

        spacing: 2
        BodyText {
            visible: level.approximate
            anchors.baseline: figure.baseline
            text: "~"
            color: Colours.muted
            font.pixelSize: 15
            font.weight: Font.Medium
        }
        BodyText {
            id: figure
            text: level.text
            font.pixelSize: level.size
            font.weight: Font.DemiBold
        }
        BodyText {
            anchors.baseline: figure.baseline
            text: "%"
            color: Colours.muted
            font.pixelSize: level.signSize
            font.weight: Font.Medium
        }
    }

    // A level bar: a track and a fill in the tint's gradient that glows while charging.
    component ChargeBar: Item {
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
            Behavior on width {
                enabled: fill.visible // a hidden page's animation would still draw frames
                NumberAnimation { duration: 400; easing.type: Easing.OutQuad }
            }
        }
    }
}
