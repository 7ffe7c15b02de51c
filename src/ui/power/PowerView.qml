import QtQuick
import QtQuick.Layouts
import Corvane

// The power tab: the reading of the moment (ring and status), the throttling banner, the
// battery, the power path, the last three minutes, this charge and, when the device has
// none, a note on the missing sensors. Every figure comes from the power page model. Its
// gear opens the settings sheet (shown by the root view while `showingSettings` is true).
PageScaffold {
    id: power
    required property MonitorModel monitor
    property bool showingSettings: false
    readonly property PowerPage model: monitor.powerPage

    title: qsTr("Corvane")
    // The texts that count time are kept up to date only while the page is shown.
    Binding {
        target: power.model
        property: "shown"
        value: power.visible
    }
    glow: Colours.colour(monitor.stateTint)
    // The page scaffold loads the toolbar, so the component cannot be bound to this file;
    // it still sees this file's ids, which qmllint of Qt 6.4 cannot tell.
    toolbar: Component {
        IconButton {
            objectName: "settingsButton"
            label: qsTr("Settings")
            systemImage: "gearshape"
            tint: Colours.charger
            onClicked: power.showingSettings = true // qmllint disable unqualified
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
                visible: power.model.showsRing
                Layout.alignment: Qt.AlignHCenter
                numberText: power.model.ringNumber
                caption: power.model.ringCaption
                inputFraction: power.model.ringFraction
                batteryFraction: power.model.ringBatteryFraction
                toCellText: power.model.ringToCellText
                tint: Colours.colour(power.monitor.stateTint)
                size: 232
            }
            // What this machine is, in place of a reading it cannot have.
            RowLayout {
                objectName: "noBatteryNote"
                visible: !power.model.hasBattery
                Layout.fillWidth: true
                spacing: 12
                Icon {
                    name: "powerplug.fill"
                    size: 24
                    color: Colours.charger
                }
                BodyText {
                    text: power.model.noBatteryNote
                    font.pixelSize: 15
                    font.weight: Font.DemiBold
                    wrapMode: Text.WordWrap
                    Layout.fillWidth: true
                }
            }
            FlowRow {
                objectName: "statusPills"
                Layout.fillWidth: true
                spacing: 6
                Repeater {
                    model: power.model.pills
                    Pill {
                        required property powerPill modelData
                        objectName: "pill" + index
                        required property int index
                        text: modelData.text
                        systemImage: modelData.icon
                        tint: Colours.colour(modelData.tint)
                    }
                }
            }
        }
    }

    // 2. Throttling: a panel with a second, heat-coloured outline inside its own.
    Item {
        objectName: "throttleBanner"
        visible: power.model.showsThrottleBanner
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
                        text: power.model.throttleExplanation
                        color: Colours.muted
                        font.pixelSize: Rules.captionSize
                        wrapMode: Text.WordWrap
                        Layout.fillWidth: true
                    }
                    BodyText {
                        objectName: "throttleDuration"
                        text: power.model.throttleDuration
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
        visible: power.model.hasBattery
        title: qsTr("Battery")
        systemImage: "battery.100"
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 14
            BarRow {
                objectName: "chargeLevel"
                visible: power.model.showsChargeLevel
                title: qsTr("Charge level")
                detail: power.model.chargeLevelText
                fraction: power.model.chargeLevelFraction
                tint: Colours.colour(power.model.chargeLevelTint)
                subtitle: power.model.chargeLevelSubtitle
            }
            EmptyNote {
                objectName: "chargeLimitNote"
                visible: power.model.chargeLimitNote !== undefined
                systemImage: "battery.100.bolt"
                text: power.model.chargeLimitNote ?? ""
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: 12
                Metric {
                    objectName: "cellVoltage"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    caption: qsTr("Cell voltage")
                    value: power.model.cellVoltageText
                    unit: "V"
                    size: 20
                }
                Metric {
                    objectName: "cellCurrent"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    caption: qsTr("Cell current")
                    value: power.model.cellCurrentText
                    unit: "A"
                    tint: Colours.colour(power.model.cellCurrentTint)
                    size: 20
                }
                Metric {
                    objectName: "cellTemperature"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    caption: qsTr("Cell temp")
                    value: power.model.cellTemperatureText
                    unit: "°C"
                    tint: power.model.cellTemperature === undefined
                          ? Colours.text
                          : Colours.temperatureColour(power.model.cellTemperature)
                    size: 20
                }
            }
        }
    }

    // 4. Power path.
    Panel {
        objectName: "powerPathPanel"
        visible: power.model.showsPowerPath
        title: qsTr("Power path")
        systemImage: "arrow.triangle.branch"
        trailing: power.model.powerPathTrailing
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
                    value: power.model.fromChargerText
                    unit: "W"
                    tint: Colours.charger
                    size: 22
                }
                Metric {
                    objectName: "intoCell"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    caption: Rules.text("dashboard.intoCell")
                    value: power.model.intoCellText
                    unit: "W"
                    tint: Colours.colour(power.model.intoCellTint)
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
                    caption: power.model.notStoredCaption
                    value: power.model.notStoredText
                    unit: "W"
                    tint: Colours.caution
                    size: 22
                }
                Metric {
                    objectName: "efficiency"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    Layout.alignment: Qt.AlignTop
                    caption: power.model.efficiencyCaption
                    value: power.model.efficiencyText
                    unit: "%"
                    tint: Colours.colour(power.model.efficiencyTint)
                    footnote: qsTr("cell watts ÷ charger watts")
                    size: 22
                }
            }
            PowerFlowBar {
                objectName: "flowBar"
                visible: power.model.showsFlowBar
                input: power.model.flowInput
                toBattery: power.model.flowToBattery
            }
            EmptyNote {
                objectName: "wirelessNote"
                visible: power.model.wirelessNote !== undefined
                systemImage: "wave.3.right"
                text: visible ? power.model.wirelessNote : ""
            }
        }
    }

    // 5. The last three minutes.
    Panel {
        objectName: "livePanel"
        visible: power.model.showsLivePanel
        title: qsTr("Last 3 minutes")
        systemImage: "waveform.path.ecg"
        trailing: power.model.liveTrailing
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 10
            LivePowerChart {
                objectName: "liveChart"
                Layout.fillWidth: true
                history: power.monitor.liveHistory
            }
            // The keys go on to a second line where a phone-wide panel has no room for them.
            Flow {
                Layout.fillWidth: true
                spacing: 14
                LegendDot { color: Colours.charger; text: qsTr("From charger") }
                LegendDot { color: Colours.cell; text: qsTr("Into battery"); dashed: true }
                LegendDot {
                    visible: power.monitor.liveHistory.hasDraw
                    color: Colours.caution
                    text: qsTr("From battery")
                    dashed: true
                }
            }
        }
    }

    // 6. This charge.
    Panel {
        objectName: "sessionPanel"
        visible: power.model.showsSessionPanel
        title: qsTr("This charge")
        systemImage: "sum"
        trailing: power.model.sessionTrailing
        EmptyNote {
            objectName: "noSessionNote"
            visible: !power.model.hasSession
            systemImage: "powerplug"
            text: power.model.noSessionNote
        }
        ColumnLayout {
            visible: power.model.hasSession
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
                    value: power.model.deliveredText
                    unit: "Wh"
                    tint: Colours.charger
                }
                Metric {
                    objectName: "stored"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    caption: qsTr("Stored")
                    value: power.model.storedText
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
                    caption: Rules.text("dashboard.intoCell")
                    value: power.model.storedMilliAmpHoursText
                    unit: "mAh"
                }
                Metric {
                    objectName: "roundTrip"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    caption: power.model.roundTripCaption
                    value: power.model.roundTripText
                    unit: "%"
                    tint: Colours.caution
                }
            }
        }
    }

    // 7. Sensors, when there are none.
    Panel {
        objectName: "sensorsPanel"
        visible: power.model.showsSensorsPanel
        title: qsTr("Sensors")
        systemImage: "sensor"
        EmptyNote {
            systemImage: "exclamationmark.triangle"
            text: power.model.sensorsNote
        }
    }
}
