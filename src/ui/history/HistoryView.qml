pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Dialogs
import Corvane

// The history tab's navigation stack: the list, and a session's detail page pushed over it.
// Below them, the bar that offers to undo a deletion and the export's file dialog.
Item {
    id: tab
    required property MonitorModel monitor
    property real bottomInset: 0
    readonly property HistoryPage model: monitor.historyPage
    readonly property alias depth: stack.depth
    readonly property alias busy: stack.busy
    // The export's outcome, shown in the bar for a few seconds.
    property string notice: ""
    property bool noticeFailed: false

    function openSession(id) {
        stack.push(detailPage, { sessionId: id })
    }
    // Opens the newest finished session's page; false when there is none.
    function openNewestSession() {
        if (tab.model.rows.length === 0) return false
        openSession(tab.model.rows[0].id)
        return true
    }
    function back() {
        if (stack.depth > 1) stack.pop()
    }
    // `id` is a session's, "" for every session, or "on-battery" for the stretches.
    function exportSessions(id) {
        exportDialog.sessionId = id
        exportDialog.selectedFile = tab.model.suggestedExportFile(id)
        exportDialog.open()
    }

    // Leaving the tab ends the time to undo: the session leaves the file now.
    onVisibleChanged: if (!visible && tab.model) {
        tab.model.commitPendingDeletion()
        tab.monitor.batteryStretchesPage.commitPendingDeletion()
    }

    StackView {
        id: stack
        anchors.fill: parent
        initialItem: SessionsView {
            objectName: "sessionsView"
            monitor: tab.monitor
            bottomInset: tab.bottomInset
            onOpenSession: (id) => tab.openSession(id)
            onExportRequested: (id) => tab.exportSessions(id)
        }
    }

    Component {
        id: detailPage
        SessionDetailView {
            objectName: "sessionDetailView"
            monitor: tab.monitor
            bottomInset: tab.bottomInset
            onBack: tab.back()
            onExportRequested: (id) => tab.exportSessions(id)
        }
    }

    FileDialog {
        id: exportDialog
        property string sessionId: ""
        title: qsTr("Export sessions")
        fileMode: FileDialog.SaveFile
        // Qt's own dialog labels its button "Open" in every mode; this one writes a file.
        acceptLabel: qsTr("Save")
        nameFilters: [qsTr("CSV, one row per sample (*.csv)"), qsTr("JSON, as the session file (*.json)")]
        onAccepted: {
            const format = selectedNameFilter.index === 1 ? "json" : "csv"
            const result = sessionId === "on-battery"
                ? tab.monitor.batteryStretchesPage.exportTo(selectedFile, sessionId, format)
                : tab.model.exportTo(selectedFile, sessionId, format)
            tab.noticeFailed = !result.ok
            tab.notice = result.message
            noticeTimer.restart()
        }
    }
    Timer {
        id: noticeTimer
        interval: 6000
        onTriggered: tab.notice = ""
    }

    // Undo for a deleted session, or the export's outcome.
    Rectangle {
        id: bar
        objectName: "undoBar"
        readonly property string pending: tab.model.pendingDeletion !== ""
                                          ? tab.model.pendingDeletion
                                          : tab.monitor.batteryStretchesPage.pendingDeletion
        readonly property bool undoing: pending !== ""
        visible: undoing || tab.notice !== ""
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: tab.bottomInset + 12
        width: parent.width - 32
        height: Math.max(48, barText.implicitHeight + 20)
        radius: 14
        color: Colours.surface
        border.width: 1
        border.color: bar.undoing || !tab.noticeFailed ? Colours.hairline : Colours.heat

        BodyText {
            id: barText
            objectName: "undoBarText"
            anchors.left: parent.left
            anchors.leftMargin: 16
            anchors.right: undoButton.visible ? undoButton.left : parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            text: bar.undoing ? qsTr("Deleted “%1”").arg(bar.pending) : tab.notice
            color: !bar.undoing && tab.noticeFailed ? Colours.heat : Colours.text
            font.pixelSize: 13
            wrapMode: Text.WordWrap
            maximumLineCount: 3
            elide: Text.ElideRight
        }
        TextButton {
            id: undoButton
            objectName: "undoButton"
            visible: bar.undoing
            anchors.right: parent.right
            anchors.rightMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("Undo")
            onClicked: {
                tab.model.undoDelete()
                tab.monitor.batteryStretchesPage.undoDelete()
            }
        }
    }
}
