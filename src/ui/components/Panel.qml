import QtQuick
import QtQuick.Layouts
import Corvane

// A rounded card with an optional header (icon, title, trailing text) over its content.
// The header row shows only when there is a title or a trailing text.
Rectangle {
    id: panel
    property var title // a text, or undefined for none
    property string systemImage: ""
    property var trailing // a text, or undefined for none
    default property alias content: body.data
    readonly property bool hasTitle: title !== undefined && title !== null && title !== ""
    readonly property bool hasTrailing: trailing !== undefined && trailing !== null
                                        && trailing !== ""
    readonly property bool hasHeader: hasTitle || hasTrailing

    Layout.fillWidth: true
    implicitHeight: column.implicitHeight + 32
    radius: 18
    color: Colours.surface
    border.width: 1
    border.color: Colours.hairline

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: 16
        spacing: 12

        RowLayout {
            objectName: "panelHeader"
            visible: panel.hasHeader
            spacing: 6
            Layout.fillWidth: true
            Icon {
                visible: panel.systemImage !== ""
                name: panel.systemImage
                size: 11
                color: Colours.muted
            }
            LabelText {
                visible: panel.hasTitle
                text: panel.hasTitle ? panel.title : ""
                Layout.fillWidth: true
            }
            Item {
                visible: !panel.hasTitle
                Layout.fillWidth: true
            }
            BodyText {
                visible: panel.hasTrailing
                text: panel.hasTrailing ? panel.trailing : ""
                color: Colours.muted
                font.family: Rules.monoFamily
                font.pixelSize: 11
                Layout.leftMargin: 2 // with the row's 6: at least 8 from the title
            }
        }
        ColumnLayout {
            id: body
            spacing: 0
            Layout.fillWidth: true
        }
    }
}
