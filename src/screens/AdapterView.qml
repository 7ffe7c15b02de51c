import QtQuick
import Corvane

// The adapter tab.
PageScaffold {
    required property MonitorModel monitor

    title: qsTr("Adapter")
    glow: monitor.isWirelessInput ? Colours.wireless : Colours.charger
}
