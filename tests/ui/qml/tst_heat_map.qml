import QtQuick
import QtTest
import Corvane

// The heat map's drawing: a glow where a hot zone is, the body elsewhere, nothing outside
// the outline (over the window's white).
Item {
    id: host
    width: 400
    height: 300

    Component {
        id: canvas
        HeatMapCanvas {
            width: 195
            height: 250
            outline: "laptop"
            bodyColour: "#20000000"
            lineColour: "#10000000"
            spots: [rows.heatMapSpot(0.5, 0.86, 50)] // very hot battery on the palm rest
        }
    }

    TestCase {
        name: "HeatMap"
        when: windowShown

        function cleanup() { Colours.appearance = "light" }

        function test_glowSitsOnItsSpotInsideTheOutline() {
            const map = createTemporaryObject(canvas, host)
            waitForRendering(map)
            const image = grabImage(map)
            const glow = image.pixel(97, 215)
            verify(glow.r > glow.g + 0.2, "hot glow: " + glow)
            // Far from the spot there is only the body's faint fill.
            const body = image.pixel(30, 150)
            verify(body.r > 0.8 && body.r < 0.95 && Math.abs(body.r - body.b) < 0.03,
                   "body: " + body)
            // The gap between the lid and the deck of a laptop is outside the outline.
            const gap = image.pixel(3, 118)
            verify(gap.r > 0.97 && gap.g > 0.97 && gap.b > 0.97, "outside: " + gap)
        }

        function test_darkSchemeGlowsToo() {
            Colours.appearance = "dark"
            const map = createTemporaryObject(canvas, host, { dark: true })
            waitForRendering(map)
            const glow = grabImage(map).pixel(97, 215)
            verify(glow.r > glow.b + 0.2, "hot glow: " + glow)
        }
    }
}
