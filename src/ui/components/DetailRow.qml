import QtQuick
import QtQuick.Layouts
import Corvane

// A label and its value over a hairline. Hidden without a value; a long value (or one
// with a line break) goes under the label.
Item {
    id: row
    property string label
    property var value // a text, or undefined for none
    readonly property int layoutKind: Rules.detailLayout(value) // 0 hidden, 1 inline, 2 stacked
    readonly property bool stacked: layoutKind === 2

    visible: layoutKind !== 0
    Layout.fillWidth: true
    implicitHeight: layoutKind !== 0 ? (stacked ? stackedValue.y + stackedValue.height
                                       : Math.max(labelText.height, inlineValue.height)) + 12
                            : 0

    BodyText {
        id: labelText
        y: 6
        text: row.label
        color: Colours.muted
        font.pixelSize: 13
    }
    TextEdit {
        id: inlineValue
        visible: row.layoutKind === 1
        anchors.right: parent.right
        anchors.baseline: labelText.baseline
        width: Math.min(implicitWidth, Math.max(0, row.width - labelText.width - 12))
        text: row.layoutKind !== 0 ? row.value : ""
        color: Colours.text
        font.family: Rules.monoFamily
        font.pixelSize: 12
        horizontalAlignment: TextEdit.AlignRight
        readOnly: true
        selectByMouse: true
    }
    TextEdit {
        id: stackedValue
        visible: row.stacked
        anchors.top: labelText.bottom
        anchors.topMargin: 3
        width: row.width
        text: row.layoutKind !== 0 ? row.value : ""
        color: Colours.text
        font.family: Rules.monoFamily
        font.pixelSize: 11
        wrapMode: TextEdit.WrapAnywhere
        readOnly: true
        selectByMouse: true
    }
    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 0.5
        color: Colours.hairline
    }
}
