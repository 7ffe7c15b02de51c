pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Corvane

// One part of a product (an earbud, the case): its label, level and a thin bar.
Rectangle {
    id: partGauge
    property accessoryPart gauge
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
            tint: Colours.colour(partGauge.gauge.tint)
            barHeight: 4
        }
    }
}
