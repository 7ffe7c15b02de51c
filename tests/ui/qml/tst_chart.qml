import QtQuick
import QtTest
import Corvane

// The chart item draws where its data say: grabbed pixels of a line, an area, a band and
// a dashed line (over the window's white), and the marks its axes show.
Item {
    id: host
    width: 400
    height: 300

    // 200 × 100 points, 0 … 10 on both axes, no axis: 20 points per unit across, 10 up.
    Component {
        id: plain
        Chart {
            width: 200
            height: 100
            xFrom: 0; xTo: 10; yFrom: 0; yTo: 10
            yAxis: Chart.Hidden
            ChartSeries {
                kind: ChartSeries.Bands
                keys: [0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10]
                values: [0, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0]
                colour: "#ff0000"
                topOpacity: 1
            }
            ChartSeries {
                kind: ChartSeries.Area
                keys: [0, 10]
                values: [5, 5]
                colour: "#0000ff"
                topOpacity: 1
                bottomOpacity: 0
            }
            ChartSeries {
                keys: [0, 10]
                values: [8, 8]
                colour: "#00ff00"
                lineWidth: 4
            }
            ChartSeries {
                keys: [0, 10]
                values: [9.5, 9.5]
                colour: "#000000"
                lineWidth: 2
                dashPattern: [4, 3]
            }
        }
    }

    Component {
        id: watts
        Chart {
            width: 300
            height: 130
            yFrom: 0; yTo: 25
            yAxis: Chart.Trailing
            yLabels: Chart.Watts
            ChartSeries { keys: [0, 1, 2]; values: [3, 20, 12] }
        }
    }

    // A history row's sparkline, 100 × 20, in black.
    Component {
        id: sparkline
        Sparkline {
            width: 100
            height: 20
            tint: "#000000"
        }
    }

    TestCase {
        name: "Chart"
        when: windowShown

        function near(colour, r, g, b) {
            return Math.abs(colour.r - r) < 0.1 && Math.abs(colour.g - g) < 0.1
                    && Math.abs(colour.b - b) < 0.1
        }
        function blank(colour) { return near(colour, 1, 1, 1) }

        function test_linesAreasAndBandsLandWhereTheirValuesAre() {
            const chart = createTemporaryObject(plain, host)
            waitForRendering(chart)
            const image = grabImage(chart)
            // The line at 8: 20 points from the top, 4 wide.
            verify(near(image.pixel(150, 20), 0, 1, 0), "line: " + image.pixel(150, 20))
            // The area under 5 is blue at its top and fades out towards the bottom.
            const high = image.pixel(150, 52)
            const low = image.pixel(150, 97)
            verify(high.b > 0.9 && high.r < 0.7, "area top: " + high)
            verify(low.b > 0.9 && low.r > high.r + 0.3, "area fades: " + low + " below " + high)
            // The band from 2 to 4 spans the whole height above the area: 40 … 80 across.
            verify(near(image.pixel(60, 30), 1, 0, 0), "band: " + image.pixel(60, 30))
            verify(near(image.pixel(60, 3), 1, 0, 0), "band reaches the top")
            // Nothing outside them.
            verify(blank(image.pixel(150, 35)), "empty: " + image.pixel(150, 35))
            verify(blank(image.pixel(100, 35)), "empty: " + image.pixel(100, 35))
        }

        function test_dashedLineHasGaps() {
            const chart = createTemporaryObject(plain, host)
            waitForRendering(chart)
            const image = grabImage(chart)
            // The dashed line at 9.5 runs along y = 5: 4 on, 3 off.
            let on = 0
            let off = 0
            for (let x = 2; x < 198; ++x) {
                if (x >= 38 && x <= 82) continue // the band
                const r = image.pixel(x, 5).r
                if (r < 0.2) ++on
                else if (r > 0.8) ++off
            }
            // 151 columns, 4 of every 7 drawn.
            verify(on > 65 && on < 100, "dash pixels: " + on)
            verify(off > 45 && off < 75, "gap pixels: " + off)
        }

        function test_trailingWattsLabelsAndTheirGrid() {
            const chart = createTemporaryObject(watts, host)
            compare(chart.shownYMarks, [0, 10, 20])
            compare(chart.shownYLabels, ["0W", "10W", "20W"])
            // The labels take room at the right; the plot keeps the rest.
            verify(chart.plotArea.width < 300 && chart.plotArea.width > 260,
                   "plot width " + chart.plotArea.width)
            compare(chart.plotArea.height, 130)
        }

        function test_sparklineSpansTheBoxFromZeroToItsCeiling() {
            // A peak reaches the top edge; zeros lie along the bottom edge.
            const peaked = createTemporaryObject(sparkline, host, { ceiling: 10 })
            peaked.points = [0, 10, 0]
            waitForRendering(peaked)
            let image = grabImage(peaked)
            verify(image.pixel(50, 0).r < 0.5, "peak at the top: " + image.pixel(50, 0))
            verify(image.pixel(2, 19).r < 0.5, "zero at the bottom: " + image.pixel(2, 19))
            verify(blank(image.pixel(50, 19)), "under the peak: " + image.pixel(50, 19))

            const flat = createTemporaryObject(sparkline, host, { ceiling: 0.001 })
            flat.points = [0, 0, 0, 0]
            waitForRendering(flat)
            image = grabImage(flat)
            verify(image.pixel(50, 19).r < 0.5, "flat along the bottom: " + image.pixel(50, 19))
            verify(blank(image.pixel(50, 10)), "nothing above: " + image.pixel(50, 10))
        }

        function test_sparklineOfOnePointDrawsNothing() {
            const single = createTemporaryObject(sparkline, host, { ceiling: 5 })
            single.points = [5]
            waitForRendering(single)
            const image = grabImage(single)
            for (let x = 0; x < 100; x += 7)
                for (let y = 0; y < 20; y += 3)
                    verify(blank(image.pixel(x, y)), "pixel " + x + "," + y)
        }

        function test_explicitMarksOverrideTheAutomaticOnes() {
            const chart = createTemporaryObject(watts, host,
                                                { yFrom: 0, yTo: 100, yLabels: Chart.Percent })
            chart.yMarks = [0, 50, 100]
            compare(chart.shownYLabels, ["0%", "50%", "100%"])
        }
    }
}
