import QtQuick
import QtTest
import Corvane

// What the shared components show.
Item {
    id: host
    width: 390
    height: 844

    Component { id: metric; Metric {} }
    Component { id: panel; Panel {} }
    Component { id: pill; Pill {} }
    Component {
        id: scaffold
        PageScaffold {
            height: 760
            Rectangle { implicitHeight: 400 }
            Rectangle { implicitHeight: 100 }
            Rectangle { implicitHeight: 100; visible: false }
            Rectangle { implicitHeight: 100 }
            Rectangle { implicitHeight: 100 }
            Rectangle { implicitHeight: 300 }
        }
    }
    Component { id: barRow; BarRow { width: 300 } }
    Component { id: backdrop; Backdrop { width: 390; height: 844 } }
    Component { id: detailRow; DetailRow { width: 300; label: "Serial" } }
    Component { id: switchRow; SwitchRow { width: 300; label: "Show in the panel"; on: false } }

    TestCase {
        name: "Components"
        when: windowShown

        function cleanup() { Colours.appearance = "light" }

        function test_missingMetricDrawsASmallFaintDashAndAFullSizeUnit() {
            const m = createTemporaryObject(metric, host,
                                            { caption: "Cell voltage", value: "\u2014",
                                              unit: "V", size: 20 })
            verify(m.missing)
            compare(m.valueSize, 14)
            fuzzyCompare(m.unitSize, 9.6, 1e-9)
            const value = findChild(m, "metricValue")
            compare(value.font.pixelSize, 14)
            fuzzyCompare(value.color.a, Colours.muted.a * 0.55, 0.01)
            compare(findChild(m, "metricUnit").font.pixelSize, 10) // 9.6 on the pixel grid
        }

        function test_presentMetricUsesItsTint() {
            const m = createTemporaryObject(metric, host,
                                            { caption: "Into cell", value: "3.81", unit: "W",
                                              size: 22, tint: Colours.cell })
            verify(!m.missing)
            compare(findChild(m, "metricValue").color, Colours.cell)
            compare(findChild(m, "metricValue").font.pixelSize, 22)
            fuzzyCompare(m.unitSize, 10.56, 1e-9)
        }

        function test_metricWithoutUnitShowsNoUnit() {
            const m = createTemporaryObject(metric, host, { caption: "Gained", value: "+3" })
            verify(!findChild(m, "metricUnit").visible)
        }

        function test_panelHeaderNeedsATitleOrATrailingText() {
            const bare = createTemporaryObject(panel, host, { systemImage: "cpu" })
            verify(!bare.hasHeader)
            verify(!findChild(bare, "panelHeader").visible)
            const trailing = createTemporaryObject(panel, host, { trailing: "idle" })
            verify(findChild(trailing, "panelHeader").visible)
            const titled = createTemporaryObject(panel, host, { title: "Battery" })
            verify(findChild(titled, "panelHeader").visible)
        }

        // A panel hidden while its trailing text arrives: once shown, the title ends before
        // the trailing text instead of running under it.
        function test_trailingTextThatArrivesWhileHiddenKeepsClearOfTheTitle() {
            const p = createTemporaryObject(panel, host, { width: 300, visible: false,
                                                           title: "Power path",
                                                           systemImage: "cpu" })
            p.trailing = "96% of adapter"
            p.visible = true
            waitForRendering(p)
            const header = findChild(p, "panelHeader")
            let title = null, trailing = null
            for (let i = 0; i < header.children.length; ++i) {
                const c = header.children[i]
                if (c.text === "Power path") title = c
                if (c.text === "96% of adapter") trailing = c
            }
            verify(title && trailing)
            verify(title.x + title.width <= trailing.x - 8,
                   "title ends at " + (title.x + title.width) + ", trailing starts at " + trailing.x)
            fuzzyCompare(trailing.x + trailing.width, header.width, 0.5)
        }

        function test_pillNamesWhatItCounts() {
            const p = createTemporaryObject(pill, host, { text: "87%",
                                                          description: "87% of what the charger gave was stored in the battery" })
            compare(p.Accessible.name, "87% of what the charger gave was stored in the battery")
            const bare = createTemporaryObject(pill, host, { text: "Wireless" })
            compare(bare.Accessible.name, "Wireless")
        }

        // Each panel goes into the column that ends higher: no hole beside a tall panel, and
        // the columns end within one panel of each other. A hidden panel takes no place.
        function test_pagePanelsFillTheShorterColumn_data() {
            return [
                { tag: "phone", width: 390, xs: [0, 0, 0, 0, 0], ys: [0, 414, 528, 642, 756] },
                { tag: "desktop", width: 1100, xs: [0, 1, 1, 1, 1], ys: [0, 0, 114, 228, 342] },
            ]
        }
        function test_pagePanelsFillTheShorterColumn(data) {
            const page = createTemporaryObject(scaffold, host, { width: data.width })
            const panels = findChild(page, "pageColumn").children
            const shown = []
            for (let i = 0; i < panels.length; ++i) if (panels[i].visible) shown.push(panels[i])
            compare(shown.length, 5)
            const cell = data.width === 390 ? 358 : (1068 - 14) / 2
            for (let i = 0; i < shown.length; ++i) {
                compare(shown[i].x, data.xs[i] * (cell + 14), "x of panel " + i)
                compare(shown[i].y, data.ys[i], "y of panel " + i)
                compare(shown[i].width, cell, "width of panel " + i)
            }
        }

        function test_pillWithoutIconShowsOnlyItsText() {
            const p = createTemporaryObject(pill, host, { text: "inferred" })
            const text = findChild(p, "pillText")
            verify(!findChild(p, "pillIcon").visible)
            compare(p.implicitWidth, text.implicitWidth + 18)
            const withIcon = createTemporaryObject(pill, host,
                                                   { text: "inferred",
                                                     systemImage: "questionmark.circle" })
            verify(findChild(withIcon, "pillIcon").visible)
            verify(withIcon.implicitWidth > p.implicitWidth)
        }

        function test_barKeepsASliverAndClamps_data() {
            return [
                { tag: "empty", fraction: 0, width: 3 },
                { tag: "negative", fraction: -1, width: 3 },
                { tag: "half", fraction: 0.5, width: 150 },
                { tag: "over full", fraction: 1.7, width: 300 }
            ]
        }
        function test_barKeepsASliverAndClamps(data) {
            const b = createTemporaryObject(barRow, host,
                                            { title: "Charge level", detail: "82%",
                                              fraction: data.fraction })
            compare(b.fillWidth, data.width)
        }

        function test_barSubtitleOnlyWhenGiven() {
            const plain = createTemporaryObject(barRow, host, { title: "Charge level" })
            const sub = createTemporaryObject(barRow, host, { title: "Charge level",
                                                              subtitle: "full in 1h 05m" })
            tryVerify(() => sub.implicitHeight > plain.implicitHeight) // after the layout pass
        }

        function test_backdropGridOfA390PointScreen() {
            const b = createTemporaryObject(backdrop, host)
            compare(b.verticalLines.length, 14)
            compare(b.verticalLines[0], 0)
            compare(b.verticalLines[13], 364)
            compare(b.horizontalLines.length, 31) // 0 … 840
        }

        function test_detailRowLayouts_data() {
            return [
                { tag: "absent", value: undefined, visible: false, stacked: false },
                { tag: "empty", value: "", visible: false, stacked: false },
                { tag: "34 characters", value: "x".repeat(34), visible: true, stacked: false },
                { tag: "35 characters", value: "x".repeat(35), visible: true, stacked: true },
                { tag: "line break", value: "a\nb", visible: true, stacked: true }
            ]
        }
        function test_detailRowLayouts(data) {
            const r = createTemporaryObject(detailRow, host, { value: data.value })
            compare(r.visible, data.visible)
            compare(r.stacked, data.stacked)
            if (!data.visible)
                compare(r.implicitHeight, 0)
        }

        // A switch shows what the setting became: one that could not be turned on springs back,
        // one that was turned on stays on.
        function test_switchRowShowsWhatTheSettingBecame_data() {
            return [
                { tag: "refused", takes: false },
                { tag: "taken", takes: true }
            ]
        }
        function test_switchRowShowsWhatTheSettingBecame(data) {
            const row = createTemporaryObject(switchRow, host)
            row.toggled.connect(checked => { if (data.takes) row.on = checked })
            const toggle = findChild(row, "Toggle")
            verify(toggle)
            mouseClick(toggle)
            compare(toggle.checked, data.takes)
            row.on = !data.takes
            compare(toggle.checked, !data.takes, "still follows the setting")
        }

        function test_paletteFollowsTheAppearance() {
            Colours.appearance = "light"
            compare(Colours.charger, Qt.rgba(0, 134 / 255, 179 / 255, 1))
            compare(Colours.temperatureColour(36), Qt.rgba(176 / 255, 137 / 255, 0, 1))
            Colours.appearance = "dark"
            verify(Colours.dark)
            compare(Colours.charger, Qt.rgba(53 / 255, 223 / 255, 1, 1))
            compare(Colours.temperatureColour(36), Qt.rgba(242 / 255, 209 / 255, 75 / 255, 1))
        }

        // A page model's tint resolves to the palette colour of the same name, and to the
        // text colour for the plain tint, in either appearance.
        function test_tintsResolveThroughThePalette_data() {
            return [
                { tag: "light", appearance: "light" },
                { tag: "dark", appearance: "dark" }
            ]
        }
        function test_tintsResolveThroughThePalette(data) {
            Colours.appearance = data.appearance
            compare(Colours.colour(Colours.Text), Colours.text)
            compare(Colours.colour(Colours.Charger), Colours.charger)
            compare(Colours.colour(Colours.Cell), Colours.cell)
            compare(Colours.colour(Colours.Caution), Colours.caution)
            compare(Colours.colour(Colours.Heat), Colours.heat)
            compare(Colours.colour(Colours.Wireless), Colours.wireless)
            compare(Colours.colour(Colours.Muted), Colours.muted)
        }

        function test_rulesSeenFromQml() {
            compare(Rules.wattsText(9.996), "10.00")
            compare(Rules.thermalName(2), "Serious")
            compare(Rules.thermalIcon(9), "questionmark.circle")
            compare(Icons.glyph("no.such.symbol"), "")
            compare(Icons.glyph("bolt.fill").length, 1)
        }
    }
}
