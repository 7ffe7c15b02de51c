import QtQuick
import QtQuick.Layouts
import Corvane

// One stretch on battery in the history list: when and how long, the percent it used and
// what it drew, and how long a full battery would last at that pace. `row` is one of the
// stretches model's rows.
ColumnLayout {
    id: stretchRow
    required property batteryStretchRow row
    property bool canDelete: false
    signal deleteRequested()

    spacing: 6
    Layout.fillWidth: true

    RowLayout {
        spacing: 8
        Layout.fillWidth: true
        ColumnLayout {
            spacing: 2
            Layout.fillWidth: true
            BodyText {
                objectName: "stretchTitle"
                text: stretchRow.row.title
                font.pixelSize: 14
                font.weight: Font.DemiBold
                elide: Text.ElideRight
                Layout.fillWidth: true
            }
            BodyText {
                text: stretchRow.row.span + " · " + stretchRow.row.percents
                color: Colours.muted
                font.family: Rules.monoFamily
                font.pixelSize: 10
                elide: Text.ElideRight
                Layout.fillWidth: true
            }
        }
        BodyText {
            objectName: "stretchUsed"
            text: stretchRow.row.used
            color: Colours.cell
            font.pixelSize: 16
            font.weight: Font.DemiBold
            Layout.alignment: Qt.AlignRight | Qt.AlignTop
        }
        IconButton {
            objectName: "deleteStretchButton"
            visible: stretchRow.canDelete
            label: qsTr("Delete this stretch on battery")
            systemImage: "trash"
            tint: Colours.heat
            onClicked: stretchRow.deleteRequested()
        }
    }
    GridLayout {
        columns: 2
        columnSpacing: 10
        rowSpacing: 6
        Layout.fillWidth: true
        Metric {
            caption: qsTr("Drawn")
            value: stretchRow.row.drawn
            size: 15
            tint: Colours.cell
            Layout.fillWidth: true
        }
        Metric {
            caption: qsTr("Average")
            value: stretchRow.row.average
            size: 15
            Layout.fillWidth: true
        }
        Metric {
            caption: qsTr("Peak")
            value: stretchRow.row.peak
            size: 15
            Layout.fillWidth: true
        }
        Metric {
            caption: qsTr("Full battery lasts")
            value: stretchRow.row.runtime
            size: 15
            tint: Colours.caution
            Layout.fillWidth: true
        }
    }
    BodyText {
        visible: stretchRow.row.note !== ""
        text: stretchRow.row.note
        color: Colours.muted
        font.pixelSize: 11
        wrapMode: Text.WordWrap
        Layout.fillWidth: true
    }
}
