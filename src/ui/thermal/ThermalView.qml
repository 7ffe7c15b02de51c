pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Corvane

// The thermal tab: the system thermal state and what it means for charging, a schematic
// map of where the heat is, the hottest sensor over the last three minutes and every
// temperature sensor by zone. Its glow takes the colour of the hottest sensor.
PageScaffold {
    id: view
    required property MonitorModel monitor
    readonly property ThermalPage page: monitor.thermalPage
    readonly property color stateTint: Colours.thermalTint(page.state)

    title: qsTr("Thermal")
    // The time in the state is kept up to date only while the page is shown.
    Binding {
        target: view.page
        property: "shown"
        value: view.visible
    }
    glow: monitor.hottestTemperature !== undefined
          ? Colours.temperatureColour(monitor.hottestTemperature) : Colours.charger

    // The system thermal state.
    Panel {
        objectName: "thermalStatePanel"
        title: qsTr("System thermal state")
        systemImage: "cpu"
        trailing: view.page.sinceText

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 12

            RowLayout {
                Layout.fillWidth: true
                spacing: 12
                Item {
                    implicitWidth: 40
                    implicitHeight: stateIcon.implicitHeight
                    Icon {
                        id: stateIcon
                        objectName: "thermalStateIcon"
                        anchors.centerIn: parent
                        name: Rules.thermalIcon(view.page.state)
                        size: 26
                        font.weight: Font.DemiBold
                        color: view.stateTint
                    }
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    BodyText {
                        objectName: "thermalStateName"
                        text: Rules.thermalName(view.page.state)
                        color: view.stateTint
                        font.pixelSize: 24
                        font.weight: Font.DemiBold
                    }
                    BodyText {
                        objectName: "thermalStateExplanation"
                        Layout.fillWidth: true
                        text: view.page.explanation
                        color: Colours.muted
                        font.pixelSize: Rules.captionSize
                        wrapMode: Text.WordWrap
                    }
                }
            }

            // The severity bar: how far up the four states the system is.
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 5
                Item {
                    id: severityTrack
                    Layout.fillWidth: true
                    implicitHeight: 6
                    Rectangle {
                        anchors.fill: parent
                        radius: height / 2
                        color: Colours.alpha(Colours.muted, 0.15)
                    }
                    Rectangle {
                        objectName: "severityFill"
                        height: parent.height
                        width: severityTrack.width * view.page.severity
                        radius: height / 2
                        visible: width > 0
                        gradient: Gradient {
                            orientation: Gradient.Horizontal
                            GradientStop { position: 0; color: Colours.cell }
                            GradientStop { position: 0.5; color: Colours.caution }
                            GradientStop { position: 1; color: Colours.heat }
                        }
                        Behavior on width {
                            enabled: severityTrack.visible
                            NumberAnimation { duration: 400; easing.type: Easing.InOutQuad }
                        }
                    }
                }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 0
                    Repeater {
                        model: view.page.severityNames
                        BodyText {
                            required property string modelData
                            required property int index
                            objectName: "severityName"
                            readonly property bool current: index === view.page.highlighted
                            Layout.fillWidth: true
                            Layout.preferredWidth: 1 // equal shares
                            horizontalAlignment: Text.AlignHCenter
                            text: modelData
                            color: current ? view.stateTint : Colours.muted
                            font.pixelSize: 9
                            font.weight: Font.Medium
                            Behavior on color {
                                enabled: severityTrack.visible
                                ColorAnimation { duration: 400; easing.type: Easing.InOutQuad }
                            }
                        }
                    }
                }
            }

            BodyText {
                objectName: "throttlingNote"
                visible: view.page.showsThrottlingNote
                Layout.fillWidth: true
                text: qsTr("Charge power below the adapter's rating right now is expected: the limit is the system's, not the charger's.")
                color: Colours.heat
                font.pixelSize: Rules.caption2Size
                wrapMode: Text.WordWrap
            }
        }
    }

    // Without any temperature sensor, a note instead of everything below.
    Panel {
        objectName: "noSensorsPanel"
        visible: !view.page.hasSensors
        title: qsTr("Sensors")
        systemImage: "sensor"
        EmptyNote {
            text: Rules.text("thermal.noSensors")
            systemImage: "exclamationmark.triangle"
        }
    }

    // The heat map.
    Panel {
        objectName: "heatMapPanel"
        visible: view.page.hasSensors
        title: qsTr("Heat map · schematic")
        systemImage: view.page.mapIcon
        trailing: view.page.sensorCountText

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 12

            HeatMap {
                objectName: "heatMap"
                Layout.alignment: Qt.AlignHCenter
                page: view.page
            }
            TemperatureScale {
                Layout.alignment: Qt.AlignHCenter
                stops: view.page.scale
            }
            RowLayout {
                objectName: "temperatureFigures"
                visible: view.page.hasHottest
                Layout.fillWidth: true
                spacing: 10
                TemperatureMetric {
                    caption: qsTr("Hottest")
                    figure: view.page.hottest
                }
                TemperatureMetric {
                    visible: view.page.showsBatteryFigure
                    caption: qsTr("Battery")
                    figure: view.page.battery
                }
                TemperatureMetric {
                    visible: view.page.showsChargeIcFigure
                    caption: Rules.text("thermal.zone.charger")
                    figure: view.page.chargeIc
                }
            }
            BodyText {
                objectName: "heatMapCaveat"
                Layout.fillWidth: true
                text: view.page.caveat
                color: Colours.muted
                font.pixelSize: Rules.caption2Size
                wrapMode: Text.WordWrap
            }
        }
    }

    // The hottest sensor over the live history.
    Panel {
        objectName: "hottestSensorPanel"
        visible: view.page.hasSensors
        title: qsTr("Hottest sensor, last 3 minutes")
        systemImage: "chart.line.uptrend.xyaxis"
        LiveTemperatureChart {
            objectName: "hottestSensorChart"
            Layout.fillWidth: true
            Layout.preferredHeight: 110
            history: view.monitor.liveHistory
        }
    }

    // One panel per zone, in the snapshot's order.
    Repeater {
        model: view.page.hasSensors ? view.page.zoneCount : 0
        Panel {
            id: zonePanel
            required property int index
            readonly property zonePanelRow zone: view.page.zones[index] ?? view.page.noZone
            objectName: "zonePanel"
            title: zonePanel.zone.title
            systemImage: zonePanel.zone.icon
            trailing: zonePanel.zone.trailing

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 10
                Repeater {
                    model: zonePanel.zone.readings.length
                    BarRow {
                        required property int index
                        readonly property zoneReading reading: zonePanel.zone.readings[index]
                                                               ?? view.page.noReading
                        title: reading.title
                        subtitle: reading.subtitle
                        detail: reading.detail
                        fraction: reading.fraction
                        tint: Colours.temperatureColour(reading.celsius)
                    }
                }
            }
        }
    }
}
