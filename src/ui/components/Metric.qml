import QtQuick
import QtQuick.Layouts
import Corvane

// A large figure with its caption, unit and an optional footnote. A missing figure ("—")
// is drawn smaller and faint.
ColumnLayout {
    id: metric
    property string caption
    property string value
    property var unit // a text, or undefined for none
    property color tint: Colours.text
    property var footnote // a text, or undefined for none
    property real size: 20
    readonly property bool hasUnit: unit !== undefined && unit !== null
    readonly property bool hasFootnote: footnote !== undefined && footnote !== null
    readonly property bool missing: Rules.isMissing(value)
    readonly property real valueSize: Rules.metricValueSize(value, size)
    readonly property real unitSize: Rules.metricUnitSize(value, size)

    spacing: 3
    // Beside other figures in a row, a caption that takes two lines keeps the captions' tops
    // level instead of centring this figure against them.
    Layout.alignment: Qt.AlignTop

    LabelText {
        text: metric.caption
        Layout.fillWidth: true
    }
    Item {
        implicitWidth: valueText.implicitWidth + (metric.hasUnit ? 3 + unitText.implicitWidth : 0)
        implicitHeight: Math.max(valueText.height, unitText.y + unitText.height)
        Layout.fillWidth: true
        BodyText {
            id: valueText
            objectName: "metricValue"
            text: metric.value
            color: metric.missing ? Colours.alpha(Colours.muted, 0.55) : metric.tint
            font.pixelSize: Math.round(metric.valueSize)
            font.weight: Font.DemiBold
        }
        BodyText {
            id: unitText
            objectName: "metricUnit"
            x: valueText.width + 3
            anchors.baseline: valueText.baseline
            visible: metric.hasUnit
            text: metric.hasUnit ? metric.unit : ""
            color: Colours.muted
            font.pixelSize: Math.round(metric.unitSize)
            font.weight: Font.Medium
        }
    }
    BodyText {
        visible: metric.hasFootnote
        text: metric.hasFootnote ? metric.footnote : ""
        color: Colours.muted
        font.pixelSize: Rules.caption2Size
        wrapMode: Text.WordWrap
        maximumLineCount: 2
        elide: Text.ElideRight
        Layout.fillWidth: true
    }
}
