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
    toolbar: Component {
        IconButton {
            objectName: "deleteAllButton"
            systemImage: "trash"
            tint: Colours.heat
            enabled: history.monitor.sessionCount > 0
            onClicked: history.confirmingDelete = true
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
            Repeater {
                model: [
                    { label: qsTr("Delete all"), destructive: true },
                    { label: qsTr("Cancel"), destructive: false }
                ]
                delegate: AbstractButton {
                    required property var modelData
                    Layout.fillWidth: true
                    implicitHeight: 48
                    onClicked: {
                        if (modelData.destructive)
                            history.monitor.deleteAllSessions()
                        history.confirmingDelete = false
                    }
                    background: Rectangle {
                        color: parent.pressed ? Colours.alpha(Colours.muted, 0.12) : "transparent"
                        Rectangle {
                            width: parent.width
                            height: 0.5
                            color: Colours.hairline
                        }
                    }
                    contentItem: BodyText {
                        text: modelData.label
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        font.pixelSize: 17
                        font.weight: modelData.destructive ? Font.Normal : Font.DemiBold
                        color: modelData.destructive ? Colours.heat : Colours.charger
                    }
                }
            }
        }
    }
}
