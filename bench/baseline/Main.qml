import QtQuick

// One text that changes every second, on a plain background.
Rectangle {
    id: root
    property int seconds: 0
    implicitWidth: 390
    implicitHeight: 844
    color: "white"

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
