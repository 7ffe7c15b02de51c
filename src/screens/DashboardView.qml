import QtQuick
import QtQuick.Layouts
import Corvane

// The power tab: the reading of the moment (ring and status), the throttling banner, the
// battery, the power path, the last three minutes, this charge and, when the device has
// none, a note on the missing sensors. Every figure comes from the dashboard model. Its
// gear opens the settings sheet (shown by the root view while `showingSettings` is true).
PageScaffold {
    id: dashboard
    required property MonitorModel monitor
    property bool showingSettings: false
    readonly property DashboardModel model: monitor.dashboard

    // A Palette colour by name; "" is the default text colour.
    function colour(name) { return name === "" ? Colours.text : Colours[name] }

    title: qsTr("Corvane")
    glow: Colours[monitor.stateTint]
    // The page scaffold loads the toolbar, so the component cannot be bound to this file;
    // it still sees this file's ids, which qmllint of Qt 6.4 cannot tell.
    toolbar: Component {
        IconButton {
            objectName: "settingsButton"
            label: qsTr("Settings")
            systemImage: "gearshape"
            tint: Colours.charger
            onClicked: dashboard.showingSettings = true // qmllint disable unqualified
        }
    }

    // 1. The reading of the moment.
    Panel {
        objectName: "headlinePanel"
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 12
            PowerRing {
                objectName: "powerRing"
                Layout.alignment: Qt.AlignHCenter
                inputWatts: dashboard.model.ringWatts
                caption: dashboard.model.ringCaption
                batteryWatts: dashboard.model.ringBatteryWatts
                fullScale: dashboard.model.ringFullScale
                tint: Colours[dashboard.monitor.stateTint]
                size: 232
            }
            FlowRow {
                objectName: "statusPills"
                Layout.fillWidth: true
                spacing: 6
                Repeater {
                    model: dashboard.model.pills
                    Pill {
                        required property var modelData
                        objectName: "pill" + index
                        required property int index
                        text: modelData.text
                        systemImage: modelData.icon
                        tint: modelData.tint === "thermal"
                              ? Colours.thermalTint(dashboard.monitor.thermalState)
                              : Colours[modelData.tint]
                    }
                }
            }
        }
    }

    // 2. Throttling: a panel with a second, heat-coloured outline inside its own.
    Item {
        objectName: "throttleBanner"
        visible: dashboard.model.showsThrottleBanner
        Layout.fillWidth: true
        implicitHeight: banner.implicitHeight
        Panel {
            id: banner
            anchors.fill: parent
            RowLayout {
                Layout.fillWidth: true
                spacing: 10
                Icon {
                    name: "thermometer.high"
                    size: 18
                    color: Colours.heat
                    Layout.alignment: Qt.AlignTop
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignTop
                    spacing: 2
                    BodyText {
                        text: qsTr("Thermal throttling active")
                        font.pixelSize: 14
                        font.weight: Font.DemiBold
                    }
                    BodyText {
                        text: dashboard.model.throttleExplanation
                        color: Colours.muted
                        font.pixelSize: Rules.captionSize
                        wrapMode: Text.WordWrap
                        Layout.fillWidth: true
                    }
                    BodyText {
                        objectName: "throttleDuration"
                        text: dashboard.model.throttleDuration
                        font.family: Rules.monoFamily
                        font.pixelSize: 10
                    }
                }
            }
        }
        Rectangle {
            anchors.fill: parent
            anchors.margins: 0.5 // the stroke lies inside the panel's shape
            radius: banner.radius - 0.5
            color: "transparent"
            border.width: 1
            border.color: Colours.alpha(Colours.heat, 0.45)
        }
    }

    // 3. Battery.
    Panel {
        objectName: "batteryPanel"
        title: qsTr("Battery")
        systemImage: "battery.100"
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 14
            BarRow {
                objectName: "chargeLevel"
                visible: dashboard.model.showsChargeLevel
                title: qsTr("Charge level")
                detail: dashboard.model.chargeLevelText
                fraction: dashboard.model.chargeLevelFraction
                tint: dashboard.colour(dashboard.model.chargeLevelTint)
                subtitle: dashboard.model.chargeLevelSubtitle
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: 12
                Metric {
                    objectName: "cellVoltage"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    caption: qsTr("Cell voltage")
                    value: dashboard.model.cellVoltageText
                    unit: "V"
                    size: 20
                }
                Metric {
                    objectName: "cellCurrent"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    caption: qsTr("Cell current")
                    value: dashboard.model.cellCurrentText
                    unit: "A"
                    tint: dashboard.colour(dashboard.model.cellCurrentTint)
                    size: 20
                }
                Metric {
                    objectName: "cellTemperature"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    caption: qsTr("Cell temp")
                    value: dashboard.model.cellTemperatureText
                    unit: "°C"
                    tint: dashboard.model.cellTemperature === undefined
                          ? Colours.text
                          : Colours.temperatureColour(dashboard.model.cellTemperature)
                    size: 20
                }
            }
        }
    }

    // 4. Power path.
    Panel {
        objectName: "powerPathPanel"
        title: qsTr("Power path")
        systemImage: "arrow.triangle.branch"
        trailing: dashboard.model.powerPathTrailing
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 14
            RowLayout {
                Layout.fillWidth: true
                spacing: 12
                Metric {
                    objectName: "fromCharger"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    caption: qsTr("From charger")
                    value: dashboard.model.fromChargerText
                    unit: "W"
                    tint: Colours.charger
                    size: 22
                }
                Metric {
                    objectName: "intoCell"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    caption: qsTr("Into cell")
                    value: dashboard.model.intoCellText
                    unit: "W"
                    tint: Colours.cell
                    size: 22
                }
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: 12
                Metric {
                    objectName: "notStored"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    Layout.alignment: Qt.AlignTop
                    caption: dashboard.model.notStoredCaption
                    value: dashboard.model.notStoredText
                    unit: "W"
                    tint: Colours.caution
                    size: 22
                }
                Metric {
                    objectName: "efficiency"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    Layout.alignment: Qt.AlignTop
                    caption: dashboard.model.efficiencyCaption
                    value: dashboard.model.efficiencyText
                    unit: "%"
                    tint: dashboard.colour(dashboard.model.efficiencyTint)
                    footnote: qsTr("cell watts ÷ charger watts")
                    size: 22
                }
            }
            PowerFlowBar {
                objectName: "flowBar"
                visible: dashboard.model.showsFlowBar
                input: dashboard.model.flowInput
                toBattery: dashboard.model.flowToBattery
            }
            EmptyNote {
                objectName: "wirelessNote"
                visible: dashboard.model.wirelessNote !== undefined
                systemImage: "wave.3.right"
                text: visible ? dashboard.model.wirelessNote : ""
            }
        }
    }

    // 5. The last three minutes.
    Panel {
        objectName: "livePanel"
        title: qsTr("Last 3 minutes")
        systemImage: "waveform.path.ecg"
        trailing: dashboard.model.liveTrailing
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 10
            LivePowerChart {
                objectName: "liveChart"
                Layout.fillWidth: true
                history: dashboard.monitor.liveHistory
            }
            Row {
                spacing: 14
                LegendDot { color: Colours.charger; text: qsTr("From charger") }
                LegendDot { color: Colours.cell; text: qsTr("Into battery"); dashed: true }
            }
        }
    }

    // 6. This charge.
    Panel {
        objectName: "sessionPanel"
        title: qsTr("This charge")
        systemImage: "sum"
        trailing: dashboard.model.sessionTrailing
        EmptyNote {
            objectName: "noSessionNote"
            visible: !dashboard.model.hasSession
            systemImage: "powerplug"
            text: dashboard.model.noSessionNote
        }
        ColumnLayout {
            visible: dashboard.model.hasSession
            Layout.fillWidth: true
            spacing: 14
            RowLayout {
                Layout.fillWidth: true
                spacing: 12
                Metric {
                    objectName: "delivered"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    caption: qsTr("Delivered")
                    value: dashboard.model.deliveredText
                    unit: "Wh"
                    tint: Colours.charger
                }
                Metric {
                    objectName: "stored"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    caption: qsTr("Stored")
                    value: dashboard.model.storedText
                    unit: "Wh"
                    tint: Colours.cell
                }
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: 12
                Metric {
                    objectName: "storedCharge"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    caption: qsTr("Into cell")
                    value: dashboard.model.storedMilliAmpHoursText
                    unit: "mAh"
                }
                Metric {
                    objectName: "roundTrip"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    caption: dashboard.model.roundTripCaption
                    value: dashboard.model.roundTripText
                    unit: "%"
                    tint: Colours.caution
                }
            }
        }
    }

    // 7. Sensors, when there are none.
    Panel {
        objectName: "sensorsPanel"
        visible: dashboard.model.showsSensorsPanel
        title: qsTr("Sensors")
        systemImage: "sensor"
        EmptyNote {
            systemImage: "exclamationmark.triangle"
            text: dashboard.model.sensorsNote
        }
    }
}
