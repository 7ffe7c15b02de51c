import QtQuick
import QtTest
import Corvane

// What the canvases repaint: nothing while hidden (once when shown), nothing for a reading
// that changes nothing they draw, and, for the ring, only the part an arc's end swept —
// which must look exactly like the ring drawn afresh.
Item {
    id: host
    width: 600
    height: 600

    Item {
        id: hiddenPage
        visible: false
        TintFill {
            id: hiddenFill
            width: 100
            height: 20
            tint: "red"
        }
    }

    Component {
        id: heatMap
        HeatMapCanvas {
            width: 122
            height: 250
            spots: [rows.heatMapSpot(0.5, 0.3, 30.0)]
        }
    }

    Component {
        id: ring
        PowerRingCanvas {
            width: 232
            height: 232
            tint: "#ff9f0a"
            cellColour: "#30d158"
            mutedColour: "#8e8e93"
        }
    }

    TestCase {
        name: "Repaints"
        when: windowShown

        function test_aHiddenCanvasRepaintsOnceWhenShown() {
            const before = hiddenFill.repaintCount()
            hiddenFill.tint = "blue"
            hiddenFill.width = 140 // a resize too marks it dirty
            wait(50)
            compare(hiddenFill.repaintCount(), before)
            verify(hiddenFill.paintPending())
            hiddenPage.visible = true
            tryVerify(() => hiddenFill.repaintCount() === before + 1)
            verify(!hiddenFill.paintPending())
            const pixel = grabImage(hiddenFill).pixel(130, 10)
            verify(pixel.b > 0.5 && pixel.r < 0.5, "shown in its new tint: " + pixel)
            hiddenPage.visible = false
        }

        // A page not shown holds no pictures: hidden, a canvas lets its picture go in the
        // next frame, and shown again it paints afresh, with nothing asked meanwhile.
        function test_aHiddenCanvasLetsItsPictureGo() {
            hiddenFill.tint = "#00ff00"
            hiddenPage.visible = true
            tryVerify(() => hiddenFill.holdsPicture())
            const before = hiddenFill.repaintCount()
            hiddenPage.visible = false
            waitForRendering(host)
            tryVerify(() => !hiddenFill.holdsPicture())
            compare(hiddenFill.repaintCount(), before, "not painted while hidden")
            hiddenPage.visible = true
            tryVerify(() => hiddenFill.repaintCount() === before + 1)
            verify(hiddenFill.holdsPicture())
            const pixel = grabImage(hiddenFill).pixel(50, 10)
            verify(pixel.g > 0.5 && pixel.r < 0.5, "painted again in its tint: " + pixel)
            hiddenPage.visible = false
        }

        function test_heatMapRepaintsOnlyWhenAGlowChanges_data() {
            return [
                { tag: "warmer within the band", celsius: 33.9, repaints: 0 },
                { tag: "into the next band", celsius: 34.0, repaints: 1 }
            ]
        }
        function test_heatMapRepaintsOnlyWhenAGlowChanges(data) {
            const map = createTemporaryObject(heatMap, host)
            waitForRendering(map)
            const before = map.repaintCount()
            map.spots = [rows.heatMapSpot(0.5, 0.3, data.celsius)]
            waitForRendering(host)
            wait(50)
            compare(map.repaintCount() - before, data.repaints)
        }

        // Every pixel of the ring after a move, against a ring drawn at the end value at
        // once. The part left alone and the part repainted must meet without a seam.
        function test_aMovedArcLooksLikeAFreshRing_data() {
            return [
                { tag: "a small rise", input: [0.50, 0.53], battery: [0.30, 0.30] },
                { tag: "a fall", input: [0.80, 0.74], battery: [0.40, 0.40] },
                { tag: "the glow appears", input: [0.005, 0.30], battery: [0.0, 0.0] },
                { tag: "the glow goes", input: [0.30, 0.005], battery: [0.2, 0.2] },
                { tag: "both arcs, across the top", input: [0.35, 0.62], battery: [0.60, 0.41] },
                { tag: "to empty", input: [0.70, 0.0], battery: [0.50, 0.0] },
                { tag: "to full", input: [0.97, 1.0], battery: [0.10, 1.0] }
            ]
        }
        function test_aMovedArcLooksLikeAFreshRing(data) {
            const moved = createTemporaryObject(ring, host, { x: 0, inputFraction: data.input[0],
                                                              batteryFraction: data.battery[0] })
            waitForRendering(moved)
            moved.inputFraction = data.input[1]
            moved.batteryFraction = data.battery[1]
            const fresh = createTemporaryObject(ring, host, { x: 300, inputFraction: data.input[1],
                                                              batteryFraction: data.battery[1] })
            waitForRendering(host)
            const a = grabImage(moved)
            const b = grabImage(fresh)
            let worst = 0
            let where = ""
            for (let y = 0; y < 232; ++y) {
                for (let x = 0; x < 232; ++x) {
                    const p = a.pixel(x, y)
                    const q = b.pixel(x, y)
                    const d = Math.max(Math.abs(p.r - q.r), Math.abs(p.g - q.g),
                                       Math.abs(p.b - q.b), Math.abs(p.a - q.a))
                    if (d > worst) {
                        worst = d
                        where = x + "," + y
                    }
                }
            }
            // A level of rounding where the repainted part meets the rest, no seam.
            verify(worst <= 1 / 255, "largest difference " + Math.round(worst * 255) + " at " + where)
        }
    }
}
