import QtQuick
import QtQuick.Layouts
import Corvane

// The incoming power split in two: what is stored in the cell and what goes elsewhere.
ColumnLayout {
    id: flow
    property real input: 0
    property real toBattery: 0

    Layout.fillWidth: true
    spacing: 5

    Item {
        id: bar
        Layout.fillWidth: true
        implicitHeight: 8
        TintFill {
            objectName: "storedCapsule"
            width: PowerRules.flowStoredWidth(flow.input, flow.toBattery, bar.width)
            height: parent.height
            tint: Colours.cell
        }
        TintFill {
            objectName: "otherCapsule"
            x: parent.width - width
            width: PowerRules.flowOtherWidth(flow.input, flow.toBattery, bar.width)
            visible: width > 0
            height: parent.height
            tint: Colours.caution
            opacity: 0.7
        }
    }
    RowLayout {
        Layout.fillWidth: true
        BodyText {
            text: qsTr("stored in cell")
            color: Colours.cell
            font.pixelSize: Rules.caption2Size
        }
        Item { Layout.fillWidth: true }
        BodyText {
            text: qsTr("system load + losses")
            color: Colours.caution
            font.pixelSize: Rules.caption2Size
        }
    }
}
