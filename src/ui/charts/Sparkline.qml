import QtQuick
import QtQuick.Layouts
import Corvane

// A small line without axes or labels: the points the history model thinned (at most 64,
// no peak lost), the bottom of the box at 0 and its top at `ceiling`. Values below 0 fall
// below the box.
Chart {
    id: sparkline
    property list<real> points
    property real ceiling: 1
    property color tint: Colours.charger

    implicitHeight: 26
    xAxis: Chart.Hidden
    yAxis: Chart.Hidden
    xFrom: 0
    xTo: Math.max(points.length - 1, 1)
    yFrom: 0
    yTo: ceiling

    ChartSeries {
        values: sparkline.points
        colour: sparkline.tint
        lineWidth: 1.5
        roundCaps: true
    }
}
