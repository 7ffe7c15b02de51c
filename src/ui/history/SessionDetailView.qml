import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Corvane

// One finished charge: its energy balance, its power curve, its level and temperature, and
// a table of facts. The trash button deletes it at once (the history page then offers an
// undo) and goes back; "Export…" writes this one session to a file.
Item {
    id: page
    required property MonitorModel monitor
    required property string sessionId
    property real bottomInset: 0
    readonly property HistoryPage model: monitor.historyPage
    // Read again whenever a session changes.
    readonly property sessionDetail info: { model.revision; return model.detail(sessionId) }

    signal back()
    signal exportRequested(string id)

    // A session that is gone (deleted here, or everything deleted) leaves the page.
    onInfoChanged: if (!info.exists) page.back()

    Backdrop {
        anchors.fill: parent
        glow: Colours.cell
        glowIntensity: 1.0
        spacing: 28
    }

    // The top bar: back, the title inline, export and delete. Declared before the content,
    // so that Tab reaches its buttons first, and drawn over it.
    Rectangle {
        id: topBar
        z: 1
        width: parent.width
        height: 44
        color: Colours.alpha(Colours.surface, 0.92)
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 0.5
            color: Colours.hairline
        }
        TextButton {
            id: backButton
            objectName: "backButton"
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            text: "‹ " + qsTr("History")
            onClicked: page.back()
        }
        // A charger's name longer than the room between the buttons (a phone-wide bar) takes
        // two smaller lines rather than losing its end.
        BodyText {
            objectName: "detailTitle"
            anchors.centerIn: parent
            width: Math.min(implicitWidth, parent.width - 2 * Math.max(backButton.width, actions.width) - 8)
            height: parent.height - 4
            text: page.info.exists ? page.info.title : ""
            font.pixelSize: Rules.inlineTitleSize
            font.weight: Font.DemiBold
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            wrapMode: Text.WordWrap
            maximumLineCount: 2
            fontSizeMode: Text.Fit
            minimumPixelSize: 11
            elide: Text.ElideRight
        }
        Row {
            id: actions
            anchors.right: parent.right
            anchors.rightMargin: 6
            anchors.verticalCenter: parent.verticalCenter
            // Icons here leave the title room to be read in a phone-wide bar.
            IconButton {
                objectName: "exportSessionButton"
                systemImage: "square.and.arrow.down"
                label: qsTr("Export…")
                onClicked: page.exportRequested(page.sessionId)
            }
            IconButton {
                objectName: "deleteSessionButton"
                systemImage: "trash"
                label: qsTr("Delete this session")
                tint: Colours.heat
                enabled: page.model.canDelete
                onClicked: page.model.deleteSession(page.sessionId)
            }
        }
    }

    Flickable {
        id: scroll
        anchors.fill: parent
        anchors.topMargin: topBar.height
        contentWidth: width
        contentHeight: column.implicitHeight + 24 + page.bottomInset
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollIndicator.vertical: ScrollIndicator {}

        ColumnLayout {
            id: column
            x: 16
            width: page.width - 32
            spacing: 14

            Panel {
                objectName: "energyPanel"
                title: qsTr("Energy")
                systemImage: "bolt.circle"
                trailing: page.info.exists ? page.info.span : undefined
                ColumnLayout {
                    spacing: 12
                    Layout.fillWidth: true
                    // One grid for both rows, so that their columns line up on a wide window.
                    GridLayout {
                        columns: 3
                        rowSpacing: 12
                        columnSpacing: 10
                        Layout.fillWidth: true
                        Metric {
                            objectName: "detailDelivered"
                            caption: qsTr("Delivered")
                            value: page.info.exists ? page.info.delivered : ""
                            unit: "Wh"
                            tint: Colours.charger
                            size: 21
                            Layout.fillWidth: true
                            Layout.alignment: Qt.AlignTop
                        }
                        Metric {
                            caption: qsTr("Stored")
                            value: page.info.exists ? page.info.stored : ""
                            unit: "Wh"
                            tint: Colours.cell
                            size: 21
                            Layout.fillWidth: true
                            Layout.alignment: Qt.AlignTop
                        }
                        Metric {
                            caption: Rules.text("history.lost")
                            value: page.info.exists ? page.info.lost : ""
                            unit: "Wh"
                            tint: Colours.caution
                            size: 21
                            Layout.fillWidth: true
                            Layout.alignment: Qt.AlignTop
                        }
                        Metric {
                            caption: Rules.text("dashboard.intoCell")
                            value: page.info.exists ? page.info.intoCell : ""
                            unit: "mAh"
                            size: 21
                            Layout.fillWidth: true
                            Layout.alignment: Qt.AlignTop
                        }
                        Metric {
                            caption: Rules.text("history.roundTrip")
                            value: page.info.exists ? page.info.roundTrip : ""
                            unit: "%"
                            tint: Colours.caution
                            size: 21
                            Layout.fillWidth: true
                            Layout.alignment: Qt.AlignTop
                        }
                        Metric {
                            caption: qsTr("Gained")
                            value: page.info.exists ? page.info.gained : ""
                            unit: "%"
                            tint: Colours.cell
                            size: 21
                            Layout.fillWidth: true
                            Layout.alignment: Qt.AlignTop
                        }
                    }
                    BodyText {
                        objectName: "measuredForNote"
                        visible: page.info.exists && page.info.note !== undefined
                        text: visible ? page.info.note : ""
                        color: Colours.muted
                        font.pixelSize: Rules.caption2Size
                        wrapMode: Text.WordWrap
                        Layout.fillWidth: true
                    }
                }
            }

            Panel {
                objectName: "chargeCurvePanel"
                title: qsTr("Charge curve")
                systemImage: "chart.xyaxis.line"
                trailing: page.info.exists ? page.info.peak : undefined
                ColumnLayout {
                    visible: page.info.exists && page.info.hasSamples
                    spacing: 8
                    Layout.fillWidth: true
                    SessionPowerChart {
                        objectName: "sessionPowerChart"
                        chartData: page.info.chart
                        implicitHeight: 150
                    }
                    Flow {
                        spacing: 14
                        Layout.fillWidth: true
                        LegendDot {
                            visible: page.info.exists && page.info.measuredInput
                            color: Colours.charger
                            text: qsTr("From charger")
                        }
                        LegendDot {
                            color: Colours.cell
                            text: qsTr("Into battery")
                            dashed: true
                        }
                        LegendDot {
                            objectName: "throttledLegend"
                            visible: page.info.exists && page.info.showsThrottled
                            color: Colours.alpha(Colours.heat, 0.4)
                            text: qsTr("Throttled")
                        }
                    }
                }
                EmptyNote {
                    visible: page.info.exists && !page.info.hasSamples
                    systemImage: "info.circle"
                    text: qsTr("This session ended before the first sample was written.")
                }
            }

            Panel {
                objectName: "climatePanel"
                title: qsTr("Level and temperature")
                systemImage: "thermometer.variable"
                ColumnLayout {
                    visible: page.info.exists && page.info.hasSamples
                    spacing: 8
                    Layout.fillWidth: true
                    SessionClimateChart {
                        objectName: "sessionClimateChart"
                        chartData: page.info.chart
                        chartHeight: 150
                    }
                    Flow {
                        spacing: 14
                        Layout.fillWidth: true
                        LegendDot { color: Colours.wireless; text: qsTr("Charge %") }
                        LegendDot { color: Colours.caution; text: qsTr("Battery °C") }
                    }
                }
                EmptyNote {
                    visible: page.info.exists && !page.info.hasSamples
                    systemImage: "info.circle"
                    text: qsTr("No samples recorded.")
                }
            }

            Panel {
                objectName: "detailsPanel"
                title: qsTr("Details")
                systemImage: "list.bullet"
                Repeater {
                    model: page.info.exists ? page.info.details : []
                    delegate: DetailRow {
                        required property sessionDetailRow modelData
                        label: modelData.label
                        value: modelData.value
                    }
                }
            }
        }
    }
}
