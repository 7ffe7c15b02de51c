import QtQuick
import Corvane

// The devices tab.
PageScaffold {
    required property MonitorModel monitor

    title: qsTr("Devices")
    glow: Colours.wireless
}
