import QtQuick

// The least a monitor's window does: one text that changes every second, over the window's
// own clear colour. Nothing else is drawn.
Item {
    id: root
    property int seconds: 0

    Timer {
        interval: 1000
        running: true
        repeat: true
        onTriggered: root.seconds += 1
    }
    Text {
        anchors.centerIn: parent
        text: qsTr("%1 s").arg(root.seconds)
        font.pixelSize: 34
    }
}
