import QtQuick
import QtQuick.Layouts
import Corvane

// A one-line explanation in place of something that is not there.
RowLayout {
    id: note
    property string text
    property string systemImage

    Layout.fillWidth: true
    spacing: 8
    Icon {
        name: note.systemImage
        size: 12
        color: Colours.muted
        Layout.alignment: Qt.AlignTop
    }
    BodyText {
        text: note.text
        color: Colours.muted
        font.pixelSize: Rules.footnoteSize
        wrapMode: Text.WordWrap
        Layout.fillWidth: true
        Layout.alignment: Qt.AlignTop
    }
}
