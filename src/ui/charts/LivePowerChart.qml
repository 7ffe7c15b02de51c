import QtQuick
import QtQuick.Layouts
import Corvane

// Charger and battery power over the last three minutes: the charger's power as a line
// over a gradient area, the power into the battery as a dashed line, the power drawn from
// it as a dashed line of its own colour; watts on the trailing axis. A figure that was not
// measured is a gap in its line.
Chart {
    id: chart
    property LiveHistory history

    Layout.fillWidth: true
    implicitHeight: 130
    source: history
    xFrom: history ? history.windowStart : NaN
    xTo: history ? history.windowEnd : NaN
    yFrom: 0
    yTo: history ? history.powerTop : 5
    scrolls: true
    yAxis: Chart.Trailing
    yMarkCount: 3
    yLabels: Chart.Watts
    gridColour: Colours.grid
    labelColour: Colours.muted
    labelFamily: Rules.monoFamily

    ChartSeries {
        kind: ChartSeries.Area
        role: "inputWatts"
        colour: Colours.charger
        topOpacity: 0.45
        bottomOpacity: 0.02
    }
    ChartSeries {
        role: "inputWatts"
        colour: Colours.charger
        lineWidth: 2
    }
    ChartSeries {
        role: "batteryWatts"
        colour: Colours.cell
        lineWidth: 1.5
        dashPattern: [4, 3]
    }
    ChartSeries {
        role: "drawnWatts"
        colour: Colours.caution
        lineWidth: 1.5
        dashPattern: [4, 3]
    }
}
