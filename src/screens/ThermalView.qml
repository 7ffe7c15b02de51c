import QtQuick
import Corvane

// The thermal tab; its glow takes the colour of the hottest sensor.
PageScaffold {
    required property MonitorModel monitor

    title: qsTr("Thermal")
    glow: monitor.hottestTemperature !== undefined
          ? Colours.temperatureColour(monitor.hottestTemperature) : Colours.charger
}
