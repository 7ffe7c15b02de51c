pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Corvane

// One setting that is on or off: its words and a switch.
RowLayout {
    id: row
    required property string label
    required property bool on
    signal toggled(bool checked)
    spacing: 8
    Layout.fillWidth: true
    BodyText {
        text: row.label
        font.pixelSize: 14
        font.weight: Font.Medium
        wrapMode: Text.WordWrap
        Layout.fillWidth: true
    }
    Toggle {
        objectName: row.objectName + "Toggle"
        checked: row.on
        Accessible.name: row.label
        onToggled: {
            row.toggled(checked)
            // What the setting became, also when the change could not be made.
            checked = Qt.binding(() => row.on)
        }
    }
}
