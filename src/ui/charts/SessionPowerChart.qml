import QtQuick
import QtQuick.Layouts
import Corvane

// A recorded charge's power over its elapsed time: the charger's power as a line over a
// gradient area, the battery's as a dashed line, throttled stretches as faint bands.
// `chartData` is the history model's chart of the session; a charge that never measured
// its input has no charger line.
Chart {
    id: chart
    property sessionChart chartData
    readonly property list<real> offsets: chartData.offsets
    readonly property list<real> input: chartData.input

    Layout.fillWidth: true
    implicitHeight: 150
    yFrom: 0
    yTo: chartData.powerUpper
    xAxis: Chart.Bottom
    xMarkCount: 4
    xLabels: Chart.Elapsed
    yAxis: Chart.Trailing
    yMarkCount: 3
    yLabels: Chart.Watts
    gridColour: Colours.grid
    labelColour: Colours.muted
    labelFamily: Rules.monoFamily

    ChartSeries {
        kind: ChartSeries.Bands
        keys: chart.offsets
        values: chart.chartData.throttled
        colour: Colours.heat
        topOpacity: 0.12
        bandWidth: 2
    }
    ChartSeries {
        kind: ChartSeries.Area
        keys: chart.offsets
        values: chart.input
        colour: Colours.charger
        topOpacity: 0.40
        bottomOpacity: 0.02
    }
    ChartSeries {
        keys: chart.offsets
        values: chart.input
        colour: Colours.charger
        lineWidth: 1.8
    }
    ChartSeries {
        keys: chart.offsets
        values: chart.chartData.battery
        colour: Colours.cell
        lineWidth: 1.4
        dashPattern: [4, 3]
    }
}
