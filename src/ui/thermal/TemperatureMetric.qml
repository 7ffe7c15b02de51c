import QtQuick
import QtQuick.Layouts
import Corvane

// One of the Thermal page's temperature figures: a Metric in °C coloured by its value, in
// the default text colour when the value is missing.
Metric {
    property temperatureFigure figure

    Layout.fillWidth: true
    Layout.preferredWidth: 1 // equal shares of the row
    Layout.alignment: Qt.AlignTop
    value: figure.value
    unit: qsTr("°C")
    size: 22
    tint: figure.celsius !== undefined ? Colours.temperatureColour(figure.celsius) : Colours.text
    footnote: figure.footnote
}
