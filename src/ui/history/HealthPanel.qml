import QtQuick
import QtQuick.Layouts
import Corvane

// The battery's health over time: its capacity as a percent of design (what the battery
// reports, and what Corvane measured from charges), its cycle count, how fast it fades and
// when it is projected to reach 80 %. The model decides every text; an empty one is hidden.
Panel {
    id: panel
    required property BatteryHealthPage health

    visible: health.shown
    title: qsTr("Battery health")
    systemImage: "waveform.path.ecg"
    trailing: health.batteryName !== "" ? health.batteryName : undefined

    ColumnLayout {
        spacing: 12
        Layout.fillWidth: true

        RowLayout {
            spacing: 10
            Layout.fillWidth: true
            Metric {
                objectName: "healthReported"
                visible: panel.health.reportedPercent !== ""
                caption: qsTr("Reported")
                value: panel.health.reportedPercent
                unit: "%"
                tint: Colours.cell
                footnote: panel.health.reportedDetail !== "" ? panel.health.reportedDetail : undefined
                size: 21
                Layout.fillWidth: true
                Layout.preferredWidth: 1 // the two halves alike, whatever their footnotes
                Layout.alignment: Qt.AlignTop
            }
            Metric {
                objectName: "healthMeasured"
                visible: panel.health.measuredPercent !== ""
                caption: qsTr("Measured")
                value: panel.health.measuredPercent
                unit: "%"
                tint: Colours.charger
                footnote: panel.health.measuredDetail !== "" ? panel.health.measuredDetail : undefined
                size: 21
                Layout.fillWidth: true
                Layout.preferredWidth: 1 // the two halves alike, whatever their footnotes
                Layout.alignment: Qt.AlignTop
            }
        }

        Chart {
            objectName: "healthChart"
            visible: panel.health.reportedValues.length + panel.health.measuredValues.length > 1
            implicitHeight: 130
            Layout.fillWidth: true
            yFrom: panel.health.yFrom
            yTo: panel.health.yTo
            yAxis: Chart.Trailing
            yMarkCount: 3
            yLabels: Chart.Percent
            xAxis: Chart.Bottom
            xMarkCount: 4
            xLabels: Chart.Months
            gridColour: Colours.grid
            labelColour: Colours.muted
            labelFamily: Rules.monoFamily
            ChartSeries {
                keys: panel.health.trendKeys
                values: panel.health.trendValues
                colour: Colours.muted
                lineWidth: 1.2
                dashPattern: [2, 3]
            }
            ChartSeries {
                keys: panel.health.reportedKeys
                values: panel.health.reportedValues
                colour: Colours.cell
                lineWidth: 1.8
                roundCaps: true
            }
            ChartSeries {
                keys: panel.health.measuredKeys
                values: panel.health.measuredValues
                colour: Colours.charger
                lineWidth: 1.4
                dashPattern: [4, 3]
            }
        }
        Flow {
            spacing: 14
            Layout.fillWidth: true
            LegendDot {
                visible: panel.health.reportedValues.length > 0
                color: Colours.cell
                text: qsTr("Reported")
            }
            LegendDot {
                visible: panel.health.measuredValues.length > 0
                color: Colours.charger
                text: qsTr("Measured by Corvane")
                dashed: true
            }
            LegendDot {
                visible: panel.health.trendValues.length > 0
                color: Colours.muted
                text: qsTr("Trend")
                dashed: true
            }
        }

        DetailRow {
            objectName: "healthCycles"
            label: qsTr("Charge cycles")
            value: panel.health.cycleCount !== "" ? panel.health.cycleCount : undefined
            Layout.fillWidth: true
        }
        DetailRow {
            objectName: "healthFadePerYear"
            label: qsTr("Lost per year, of design")
            value: panel.health.fadePerYear !== "" ? panel.health.fadePerYear : undefined
            Layout.fillWidth: true
        }
        DetailRow {
            objectName: "healthFadePerCycles"
            label: qsTr("Lost per 100 cycles, of design")
            value: panel.health.fadePer100Cycles !== "" ? panel.health.fadePer100Cycles : undefined
            Layout.fillWidth: true
        }
        BodyText {
            objectName: "healthProjection"
            visible: panel.health.projection !== ""
            text: panel.health.projection
            color: Colours.caution
            font.pixelSize: 15
            font.weight: Font.DemiBold
            wrapMode: Text.WordWrap
            Layout.fillWidth: true
        }
        BodyText {
            objectName: "healthTrendNote"
            visible: panel.health.trendNote !== ""
            text: panel.health.trendNote
            color: Colours.muted
            font.pixelSize: Rules.caption2Size
            wrapMode: Text.WordWrap
            Layout.fillWidth: true
        }
        BodyText {
            objectName: "healthBatteriesNote"
            visible: panel.health.batteriesNote !== ""
            text: panel.health.batteriesNote
            color: Colours.muted
            font.pixelSize: Rules.caption2Size
            wrapMode: Text.WordWrap
            Layout.fillWidth: true
        }
    }
}
