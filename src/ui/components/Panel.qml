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

        // The header is placed by anchors, not by a row layout: a layout in a panel that
        // was hidden when its trailing text arrived kept the old placement until the window
        // was resized, and drew the trailing text over the title.
        Item {
            objectName: "panelHeader"
            visible: panel.hasHeader
            Layout.fillWidth: true
            implicitHeight: Math.max(headerIcon.visible ? headerIcon.implicitHeight : 0,
                                     titleText.visible ? titleText.implicitHeight : 0,
                                     trailingText.visible ? trailingText.implicitHeight : 0)
            Icon {
                id: headerIcon
                visible: panel.systemImage !== ""
                name: panel.systemImage
                size: 11
                color: Colours.muted
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
            }
            LabelText {
                id: titleText
                visible: panel.hasTitle
                text: panel.hasTitle ? panel.title : ""
                anchors.left: headerIcon.visible ? headerIcon.right : parent.left
                anchors.leftMargin: headerIcon.visible ? 6 : 0
                anchors.right: trailingText.visible ? trailingText.left : parent.right
                anchors.rightMargin: trailingText.visible ? 8 : 0
                anchors.verticalCenter: parent.verticalCenter
            }
            BodyText {
                id: trailingText
                visible: panel.hasTrailing
                text: panel.hasTrailing ? panel.trailing : ""
                color: Colours.muted
                font.family: Rules.monoFamily
                font.pixelSize: 11
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
            }
        }
        ColumnLayout {
            id: body
            spacing: 0
            Layout.fillWidth: true
        }
    }
}
