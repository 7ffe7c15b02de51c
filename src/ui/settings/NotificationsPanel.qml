pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Corvane

// The settings sheet's "Notifications": one switch for each kind of notice the process
// that records sends, and a line on how often they come.
Panel {
    id: panel
    required property NotificationSwitches switches
    required property PanelIndicatorSwitch indicator
    objectName: "notificationsPanel"
    title: qsTr("Notifications")
    systemImage: "bell"

    ColumnLayout {
        spacing: 12
        Layout.fillWidth: true

        SwitchRow {
            objectName: "notifyChargedRow"
            label: qsTr("Charged to full or to the limit")
            on: panel.switches.charged
            onToggled: checked => panel.switches.charged = checked
        }
        SwitchRow {
            objectName: "notifyHeatRow"
            label: qsTr("Charging slowed by heat")
            on: panel.switches.slowedByHeat
            onToggled: checked => panel.switches.slowedByHeat = checked
        }
        SwitchRow {
            objectName: "notifyChargerRow"
            label: qsTr("Charger gives far less than it can")
            on: panel.switches.chargerLimited
            onToggled: checked => panel.switches.chargerLimited = checked
        }
        SwitchRow {
            objectName: "notifyAccessoryRow"
            label: qsTr("Accessory battery low")
            on: panel.switches.accessoryLow
            onToggled: checked => panel.switches.accessoryLow = checked
        }
        Caption {
            objectName: "notificationsNote"
            text: panel.switches.note
        }
        SwitchRow {
            objectName: "panelIndicatorRow"
            label: qsTr("Show live watts in the panel")
            on: panel.indicator.on
            onToggled: checked => panel.indicator.setOn(checked)
        }
        Caption {
            objectName: "panelIndicatorNote"
            visible: text !== ""
            text: panel.indicator.note
        }
    }
}
