import QtQuick
import QtQuick.Layouts
import Corvane

// The hottest sensor over the last three minutes: a line over a gradient area, degrees on
// the trailing axis. Samples without a temperature have no point.
Chart {
    id: chart
    property LiveHistory history

    Layout.fillWidth: true
    implicitHeight: 110
    source: history
    xFrom: history ? history.windowStart : NaN
    xTo: history ? history.windowEnd : NaN
    yFrom: history ? history.temperatureFrom : 20
    yTo: history ? history.temperatureTo : 50
    scrolls: true
    yAxis: Chart.Trailing
    yMarkCount: 3
    yLabels: Chart.Degrees
    gridColour: Colours.grid
    labelColour: Colours.muted
    labelFamily: Rules.monoFamily

    ChartSeries {
        kind: ChartSeries.Area
        role: "hottestTemperature"
        colour: Colours.caution
        topOpacity: 0.35
        bottomOpacity: 0.02
    }
    ChartSeries {
        role: "hottestTemperature"
        colour: Colours.caution
        lineWidth: 2
    }
}
