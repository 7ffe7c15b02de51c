import QtQuick
import QtQuick.Layouts
import Corvane

// A recorded charge's level over its elapsed time, and below it, on the same time axis,
// the cell's temperature (or a note when none was recorded). `chartData` is the history
// model's chart of the session (its temperature ends undefined when none was read).
ColumnLayout {
    id: climate
    property sessionChart chartData
    readonly property list<real> offsets: chartData.offsets
    readonly property real timeUpper: chartData.timeUpper
    readonly property bool hasTemperature: chartData.temperatureUpper !== undefined
    // Both charts reserve room for the widest trailing label, so their plots line up.
    readonly property string labelReserve: "100%"

    // The height of the two parts together: the level takes 55 % of it, the temperature 45 %.
    property real chartHeight: 150

    Layout.fillWidth: true
    spacing: 4

    Chart {
        objectName: "levelChart"
        Layout.fillWidth: true
        Layout.preferredHeight: 0.55 * climate.chartHeight
        xFrom: 0
        xTo: climate.timeUpper
        yFrom: 0
        yTo: 100
        xAxis: Chart.Bottom
        // The temperature chart's time marks (whole minutes), so the grid runs on through both.
        xMarks: temperatureChart.shownXMarks
        xLabels: Chart.NoLabels
        yAxis: Chart.Trailing
        yMarks: [0, 50, 100]
        yLabels: Chart.Percent
        trailingLabelReserve: climate.labelReserve
        gridColour: Colours.grid
        labelColour: Colours.muted
        labelFamily: Rules.monoFamily

        ChartSeries {
            keys: climate.offsets
            values: climate.chartData.percent
            colour: Colours.wireless
            lineWidth: 1.8
        }
    }

    Chart {
        id: temperatureChart
        objectName: "temperatureChart"
        visible: climate.hasTemperature
        Layout.fillWidth: true
        Layout.preferredHeight: 0.45 * climate.chartHeight
        xFrom: 0
        xTo: climate.timeUpper
        yFrom: climate.chartData.temperatureLower ?? 20
        yTo: climate.chartData.temperatureUpper ?? 50
        xAxis: Chart.Bottom
        xMarkCount: 4
        xLabels: Chart.Elapsed
        yAxis: Chart.Trailing
        yMarkCount: 3
        yLabels: Chart.Degrees
        trailingLabelReserve: climate.labelReserve
        gridColour: Colours.grid
        labelColour: Colours.muted
        labelFamily: Rules.monoFamily

        ChartSeries {
            keys: climate.offsets
            values: climate.chartData.cellTemperature
            colour: Colours.caution
            lineWidth: 1.4
        }
    }

    EmptyNote {
        objectName: "noCellTemperature"
        visible: !climate.hasTemperature
        systemImage: "info.circle"
        text: qsTr("No cell temperature was recorded for this session.")
        Layout.preferredHeight: 0.45 * climate.chartHeight
    }
}
