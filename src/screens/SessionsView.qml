import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import QtQuick.Templates as T
import Corvane

// The history tab. The trash button deletes every saved session after a confirmation.
PageScaffold {
    id: history
    required property MonitorModel monitor
    property bool confirmingDelete: false

    onConfirmingDeleteChanged: confirmingDelete ? confirmation.open() : confirmation.close()

    title: qsTr("History")
    glow: Colours.cell
    // The page scaffold loads the toolbar, so the component cannot be bound to this file;
    // it still sees this file's ids, which qmllint of Qt 6.4 cannot tell.
    toolbar: Component {
        IconButton {
            objectName: "deleteAllButton"
            systemImage: "trash"
            tint: Colours.heat
            enabled: history.monitor.sessionCount > 0 // qmllint disable unqualified
            onClicked: history.confirmingDelete = true // qmllint disable unqualified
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
            }
            ConfirmationChoice {
                text: qsTr("Delete all")
                destructive: true
                Layout.fillWidth: true
                onClicked: {
                    history.monitor.deleteAllSessions()
                    history.confirmingDelete = false
                }
            }
            ConfirmationChoice {
                text: qsTr("Cancel")
                Layout.fillWidth: true
                onClicked: history.confirmingDelete = false
            }
        }
    }
}
