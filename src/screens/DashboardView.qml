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
    // The page scaffold loads the toolbar, so the component cannot be bound to this file;
    // it still sees this file's ids, which qmllint of Qt 6.4 cannot tell.
    toolbar: Component {
        IconButton {
            objectName: "settingsButton"
            systemImage: "gearshape"
            tint: Colours.charger
            onClicked: dashboard.showingSettings = true // qmllint disable unqualified
        }
    }
}
