pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Corvane

// One product: its name, chips and level, and one bar or a gauge per part.
Panel {
    id: deviceCard
    property accessoryCard card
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
                            required property accessoryChip modelData
                            spacing: 2
                            Icon {
                                visible: chip.modelData.icon !== ""
                                name: chip.modelData.icon
                                size: 9
                                color: Colours.colour(chip.modelData.tint)
                                anchors.verticalCenter: parent.verticalCenter
                            }
                            BodyText {
                                text: chip.modelData.text
                                color: Colours.colour(chip.modelData.tint)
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
            tint: Colours.colour(deviceCard.card.barTint)
            barHeight: 7
        }
        RowLayout {
            visible: deviceCard.card.gauges.length > 0
            spacing: 10
            Layout.fillWidth: true
            Repeater {
                model: deviceCard.card.gauges
                delegate: PartGauge {
                    required property accessoryPart modelData
                    gauge: modelData
                    devices: deviceCard.devices
                }
            }
        }
    }
}
