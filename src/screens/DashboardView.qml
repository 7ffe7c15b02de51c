import QtQuick
import Corvane

// The power tab. Its gear opens the settings sheet (shown by the root view while
// `showingSettings` is true).
PageScaffold {
    id: dashboard
    required property MonitorModel monitor
    property bool showingSettings: false

    title: qsTr("Corvane")
    glow: Colours[monitor.stateTint]
    toolbar: Component {
        IconButton {
            objectName: "settingsButton"
            systemImage: "gearshape"
            tint: Colours.charger
            onClicked: dashboard.showingSettings = true
        }
    }
}
