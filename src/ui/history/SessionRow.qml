import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Corvane

// One finished charge in the history list; a tap opens its detail page. `row` is one of
// the history model's rows.
AbstractButton {
    id: button
    required property chargeSessionRow row

    Layout.fillWidth: true
    implicitHeight: contentItem.implicitHeight
    Accessible.name: button.row.title + ", " + button.row.subtitle
    background: FocusMark { visible: button.visualFocus; radius: 20 }
    // Enter activates it as Space does.
    Keys.onReturnPressed: button.clicked()
    Keys.onEnterPressed: button.clicked()
    contentItem: Panel {
        opacity: button.pressed ? 0.7 : 1

        ColumnLayout {
            spacing: 10
            Layout.fillWidth: true

            RowLayout {
                spacing: 8
                Layout.fillWidth: true
                ColumnLayout {
                    spacing: 2
                    Layout.fillWidth: true
                    BodyText {
                        objectName: "rowTitle"
                        text: button.row.title
                        font.pixelSize: 14
                        font.weight: Font.DemiBold
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        Layout.fillWidth: true
                    }
                    BodyText {
                        text: button.row.subtitle
                        color: Colours.muted
                        font.family: Rules.monoFamily
                        font.pixelSize: 10
                        elide: Text.ElideRight
                        Layout.fillWidth: true
                    }
                }
                ColumnLayout {
                    spacing: 2
                    Layout.alignment: Qt.AlignRight | Qt.AlignTop
                    BodyText {
                        objectName: "rowEnergy"
                        text: button.row.energy
                        color: Colours.colour(button.row.energyTint)
                        font.pixelSize: 16
                        font.weight: Font.DemiBold
                        Layout.alignment: Qt.AlignRight
                    }
                    BodyText {
                        text: button.row.percents
                        color: Colours.muted
                        font.family: Rules.monoFamily
                        font.pixelSize: 10
                        Layout.alignment: Qt.AlignRight
                    }
                }
            }

            RowLayout {
                spacing: 10
                Layout.fillWidth: true
                Sparkline {
                    objectName: "rowSparkline"
                    points: button.row.sparkline
                    ceiling: button.row.sparklineTop
                    tint: Colours.colour(button.row.sparklineTint)
                    Layout.fillWidth: true
                    Layout.preferredHeight: 26
                }
                Pill {
                    visible: button.row.roundTripPill !== ""
                    text: button.row.roundTripPill
                    description: button.row.roundTripHint
                    systemImage: "arrow.triangle.swap"
                    tint: Colours.caution
                }
                Pill {
                    visible: button.row.hotPill !== ""
                    text: button.row.hotPill
                    description: button.row.hotHint
                    systemImage: "thermometer.high"
                    tint: Colours.heat
                }
                Pill {
                    objectName: "wirelessPill"
                    visible: button.row.wirelessPill !== ""
                    text: button.row.wirelessPill
                    systemImage: "wave.3.right"
                    tint: Colours.wireless
                }
            }
        }
    }
}
