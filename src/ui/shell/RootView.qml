pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Corvane

// The window's content: five tabs over the shared monitor, and the settings sheet of the
// power tab above everything while it is open.
Item {
    id: root
    required property MonitorModel monitor
    property int currentIndex: 0
    readonly property bool settingsOpen: power.showingSettings
    readonly property var tabs: [
        { label: qsTr("Power"), icon: "bolt.fill" },
        { label: qsTr("Thermal"), icon: "thermometer.medium" },
        { label: qsTr("Adapter"), icon: "powerplug.fill" },
        { label: qsTr("Devices"), icon: "square.stack.3d.up.fill" },
        { label: qsTr("History"), icon: "chart.xyaxis.line" }
    ]

    property bool settingsBuilt: false
    onSettingsOpenChanged: if (settingsOpen) settingsBuilt = true

    function openSettings() { power.showingSettings = true }
    function closeSettings() { power.showingSettings = false }

    implicitWidth: 390
    implicitHeight: 844

    DesktopShortcuts {
        settingsOpen: root.settingsOpen
        onShowTab: index => { root.closeSettings(); root.currentIndex = index }
        onOpenSettings: root.openSettings()
        onCloseSettings: root.closeSettings()
    }

    // A tab's page is built the first time the tab is shown, and its file is read only then,
    // so that the window's first frame waits only for the page it opens on; once built, a
    // page stays.
    property int builtTabs: 1 << currentIndex
    onCurrentIndexChanged: builtTabs |= 1 << currentIndex

    StackLayout {
        id: pages
        objectName: "pages" // the screenshot run finds each tab's page here
        anchors.fill: parent
        currentIndex: root.currentIndex

        PowerView {
            id: power
            monitor: root.monitor
            bottomInset: tabBar.height
        }
        LazyPage {
            wanted: (root.builtTabs & (1 << 1)) !== 0
            source: "ThermalView.qml"
            properties: ({ monitor: root.monitor, bottomInset: Qt.binding(() => tabBar.height) })
        }
        LazyPage {
            wanted: (root.builtTabs & (1 << 2)) !== 0
            source: "AdapterView.qml"
            properties: ({ monitor: root.monitor, bottomInset: Qt.binding(() => tabBar.height) })
        }
        LazyPage {
            wanted: (root.builtTabs & (1 << 3)) !== 0
            source: "DevicesView.qml"
            properties: ({ monitor: root.monitor, bottomInset: Qt.binding(() => tabBar.height) })
        }
        LazyPage {
            wanted: (root.builtTabs & (1 << 4)) !== 0
            source: "HistoryView.qml"
            properties: ({ objectName: "historyTab", monitor: root.monitor,
                           bottomInset: Qt.binding(() => tabBar.height) })
        }
    }

    Rectangle {
        id: tabBar
        anchors.bottom: parent.bottom
        width: parent.width
        height: 56
        color: Colours.alpha(Colours.surface, 0.94)
        Rectangle {
            width: parent.width
            height: 0.5
            color: Colours.hairline
        }
        // On a phone the tabs share the width; on a wide window they keep a button's width
        // and sit together in the middle, where the eye finds them, not strewn across it.
        Row {
            id: tabRow
            readonly property real tabWidth: Math.min(tabBar.width / root.tabs.length, 112)
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.top: parent.top
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 4
            Repeater {
                model: root.tabs
                delegate: AbstractButton {
                    id: tab
                    required property var modelData
                    required property int index
                    readonly property color tint: root.currentIndex === index ? Colours.charger
                                                                             : Colours.muted
                    objectName: "tab" + index
                    width: tabRow.tabWidth
                    height: parent.height
                    onClicked: root.currentIndex = index
                    Accessible.name: tab.modelData.label
                    background: FocusMark { visible: tab.visualFocus }
                    Keys.onReturnPressed: tab.clicked()
                    Keys.onEnterPressed: tab.clicked()
                    contentItem: Column {
                        topPadding: 7
                        spacing: 2
                        Icon {
                            anchors.horizontalCenter: parent.horizontalCenter
                            name: tab.modelData.icon
                            size: 20
                            color: tab.tint
                        }
                        BodyText {
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: tab.modelData.label
                            color: tab.tint
                            font.pixelSize: 10
                            font.weight: Font.Medium
                        }
                    }
                }
            }
        }
    }

    // The settings sheet slides up over the tabs and back down on "Done".
    Item {
        id: sheetLayer
        anchors.fill: parent
        visible: root.settingsOpen || slide.running

        Rectangle {
            anchors.fill: parent
            color: "black"
            opacity: root.settingsOpen ? 0.35 : 0
            Behavior on opacity { NumberAnimation { duration: 250 } }
            MouseArea { anchors.fill: parent } // the tabs below do not take taps
        }
        Rectangle {
            id: sheet
            width: parent.width
            height: parent.height - 10
            y: root.settingsOpen ? 10 : parent.height
            radius: 12
            clip: true
            color: Colours.backgroundTop
            Behavior on y { NumberAnimation { id: slide; duration: 250; easing.type: Easing.OutCubic } }

            // Built when first opened.
            LazyPage {
                anchors.fill: parent
                wanted: root.settingsBuilt
                source: "SettingsView.qml"
                properties: ({ objectName: "settingsView", monitor: root.monitor })
                onMade: settings => settings.dismiss.connect(root.closeSettings)
            }
        }
    }
}
