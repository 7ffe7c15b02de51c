import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import QtQuick.Templates as T
import Corvane

// The history tab: the charge in progress, a summary over the stored sessions and one row
// per finished session. The trash button deletes every session after a confirmation;
// "Export…" writes them to a file.
PageScaffold {
    id: history
    required property MonitorModel monitor
    readonly property HistoryPage model: monitor.historyPage
    property bool confirmingDelete: false

    signal openSession(string id)
    signal exportRequested(string id)

    onConfirmingDeleteChanged: confirmingDelete ? confirmation.open() : confirmation.close()

    title: qsTr("History")
    glow: Colours.cell
    // The page scaffold loads the toolbar, so the component cannot be bound to this file;
    // it still sees this file's ids, which qmllint of Qt 6.4 cannot tell.
    toolbar: Component {
        Row {
            TextButton {
                objectName: "exportButton"
                text: qsTr("Export…")
                enabled: history.model.canExport // qmllint disable unqualified
                onClicked: history.exportRequested("") // qmllint disable unqualified
            }
            IconButton {
                objectName: "deleteAllButton"
                label: qsTr("Delete all saved sessions")
                systemImage: "trash"
                tint: Colours.heat
                enabled: history.model.canDeleteAll // qmllint disable unqualified
                onClicked: history.confirmingDelete = true // qmllint disable unqualified
            }
        }
    }

    Panel {
        objectName: "inProgressPanel"
        visible: history.model.hasInProgress
        title: qsTr("In progress")
        systemImage: "bolt.fill"
        trailing: history.model.hasInProgress ? history.model.inProgress.span : undefined
        border.color: Colours.alpha(Colours.charger, 0.4) // marks the live session
        ColumnLayout {
            spacing: 12
            Layout.fillWidth: true
            RowLayout {
                spacing: 10
                Layout.fillWidth: true
                Metric {
                    caption: qsTr("Delivered")
                    value: history.model.inProgress.delivered
                    unit: "Wh"
                    tint: Colours.charger
                    size: 21
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignTop
                }
                Metric {
                    caption: qsTr("Stored")
                    value: history.model.inProgress.stored
                    unit: "Wh"
                    tint: Colours.cell
                    size: 21
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignTop
                }
                Metric {
                    caption: qsTr("Gained")
                    value: history.model.inProgress.gained
                    unit: "%"
                    size: 21
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignTop
                }
            }
            SessionPowerChart {
                objectName: "inProgressChart"
                visible: history.model.hasInProgressChart
                chartData: history.model.inProgressChart
                implicitHeight: 110
            }
        }
    }

    Panel {
        objectName: "summaryPanel"
        visible: history.model.rows.length > 0
        title: qsTr("All sessions")
        systemImage: "sum"
        trailing: history.model.summary.count
        RowLayout {
            spacing: 10
            Layout.fillWidth: true
            Metric {
                caption: qsTr("Delivered")
                value: history.model.summary.delivered
                unit: "Wh"
                tint: Colours.charger
                size: 21
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignTop
            }
            Metric {
                caption: qsTr("Stored")
                value: history.model.summary.stored
                unit: "Wh"
                tint: Colours.cell
                size: 21
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignTop
            }
            Metric {
                objectName: "summaryRoundTrip"
                caption: Rules.text("history.roundTrip")
                value: history.model.summary.roundTrip
                unit: "%"
                tint: Colours.caution
                size: 21
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignTop
            }
        }
    }

    Repeater {
        model: history.model.rows
        delegate: SessionRow {
            required property chargeSessionRow modelData
            required property int index
            objectName: "sessionRow" + index
            row: modelData
            // This file cannot bind its components (the toolbar is loaded elsewhere), so
            // the linter of Qt 6.4 cannot tell that the delegate sees the page's id.
            onClicked: history.openSession(modelData.id) // qmllint disable unqualified
        }
    }

    Panel {
        objectName: "emptyPanel"
        visible: history.model.showsEmptyNote
        title: qsTr("No finished charges yet")
        systemImage: "clock.arrow.circlepath"
        EmptyNote {
            systemImage: "bolt.badge.clock"
            text: history.model.emptyNote
        }
    }

    // The stretches on battery, beside the charges: each with its figures, delete and export.
    Panel {
        id: onBattery
        objectName: "onBatteryPanel"
        readonly property BatteryStretchesPage stretches: history.monitor.batteryStretchesPage
        visible: stretches.rows.length > 0 || stretches.hasCurrent
        title: qsTr("On battery")
        systemImage: "battery.50"
        trailing: stretches.rows.length > 0 ? String(stretches.rows.length) : undefined
        ColumnLayout {
            spacing: 14
            Layout.fillWidth: true
            StretchRow {
                objectName: "currentStretchRow"
                visible: onBattery.stretches.hasCurrent
                row: onBattery.stretches.current
            }
            Repeater {
                model: onBattery.stretches.rows
                delegate: StretchRow {
                    required property batteryStretchRow modelData
                    required property int index
                    objectName: "stretchRow" + index
                    row: modelData
                    // The page's ids are seen from the delegate, which qmllint of Qt 6.4 cannot tell.
                    canDelete: onBattery.stretches.canDelete // qmllint disable unqualified
                    onDeleteRequested: onBattery.stretches.deleteStretch(modelData.id) // qmllint disable unqualified
                }
            }
            TextButton {
                objectName: "exportStretchesButton"
                visible: onBattery.stretches.rows.length > 0
                text: qsTr("Export stretches…")
                onClicked: history.exportRequested("on-battery")
            }
        }
    }

    HealthPanel {
        objectName: "healthPanel"
        health: history.monitor.batteryHealthPage
    }

    Panel {
        objectName: "loadingPanel"
        visible: !history.model.loaded
        EmptyNote {
            systemImage: "clock.arrow.circlepath"
            text: qsTr("Reading the saved sessions…")
        }
    }

    // What the History page must know about the history file: read-only, a failed save,
    // an unreadable file kept aside. Self-contained, so it can move with the page's layout.
    ColumnLayout {
        objectName: "historyNotices"
        visible: history.monitor.historyNotices.length > 0
        spacing: 6
        Layout.fillWidth: true
        Repeater {
            model: history.monitor.historyNotices
            delegate: EmptyNote {
                required property string modelData
                systemImage: "exclamationmark.triangle"
                text: modelData
            }
        }
    }

    Dialog {
        id: confirmation
        objectName: "deleteConfirmation"
        parent: T.Overlay.overlay
        anchors.centerIn: parent
        width: Math.min(300, history.width - 48)
        modal: true
        closePolicy: Popup.CloseOnEscape
        onClosed: history.confirmingDelete = false
        padding: 0
        topPadding: 0
        background: Rectangle {
            radius: 14
            color: Colours.surface
            border.width: 1
            border.color: Colours.hairline
        }
        contentItem: ColumnLayout {
            spacing: 0
            BodyText {
                text: qsTr("Delete all saved sessions?")
                font.pixelSize: 13
                font.weight: Font.DemiBold
                color: Colours.muted
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                Layout.fillWidth: true
                Layout.margins: 16
                Layout.bottomMargin: history.model.deleteAllMessage !== undefined ? 4 : 16
            }
            BodyText {
                objectName: "deleteAllMessage"
                visible: history.model.deleteAllMessage !== undefined
                text: visible ? history.model.deleteAllMessage : ""
                font.pixelSize: 12
                color: Colours.muted
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                Layout.fillWidth: true
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                Layout.bottomMargin: 16
            }
            ConfirmationChoice {
                objectName: "confirmDeleteAll"
                text: qsTr("Delete all")
                destructive: true
                Layout.fillWidth: true
                onClicked: {
                    history.model.deleteAll()
                    history.confirmingDelete = false
                }
            }
            ConfirmationChoice {
                objectName: "cancelDeleteAll"
                text: qsTr("Cancel")
                Layout.fillWidth: true
                onClicked: history.confirmingDelete = false
            }
        }
    }
}
