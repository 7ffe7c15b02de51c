import QtQuick
import QtQuick.Shapes
import Corvane

// One key of a chart: a short line in the series' colour (dashed like its series when
// `dashed`), then its name.
Row {
    id: legend
    property color color: Colours.charger
    property string text
    property bool dashed: false

    spacing: 5

    Shape {
        id: line
        objectName: "legendLine"
        width: 16
        height: 2.5
        anchors.verticalCenter: parent.verticalCenter
        ShapePath {
            strokeColor: legend.color
            strokeWidth: 2.5
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            // The pattern is in units of the line's width: 3.5 on, 3.5 off.
            strokeStyle: legend.dashed ? ShapePath.DashLine : ShapePath.SolidLine
            dashPattern: [3.5 / 2.5, 3.5 / 2.5]
            startX: 0
            startY: line.height / 2
            PathLine { x: line.width; y: line.height / 2 }
        }
    }
    BodyText {
        anchors.verticalCenter: parent.verticalCenter
        text: legend.text
        color: Colours.muted
        font.pixelSize: Rules.caption2Size
    }
}
