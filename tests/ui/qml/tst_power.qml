import QtQuick
import QtTest
import Corvane

// What the power components show: the ring, the flow bar, the wrapping row.
Item {
    id: host
    width: 390
    height: 844

    Component { id: powerRing; PowerRing {} }
    Component { id: flowBar; PowerFlowBar { width: 300 } }
    Component {
        id: flowRow
        FlowRow {
            spacing: 6
            width: 206
            Repeater {
                model: 3
                Rectangle { implicitWidth: 100; implicitHeight: 20 }
            }
        }
    }
    Component { id: emptyFlowRow; FlowRow { width: 206 } }

    TestCase {
        name: "Power"
        when: windowShown

        // The ring draws the page model's figures as they come: the number, or "no
        // reading" without one, both arcs and the line to the cell only when there is one.
        function test_ringFigures_data() {
            return [
                { tag: "no reading", number: "", noReading: true, outer: 0, inner: 0,
                  toCell: "" },
                { tag: "full with power into the cell", number: "40.0", noReading: false,
                  outer: 1, inner: 0.4, toCell: "12.0 W to cell" },
                { tag: "no line to the cell", number: "5.00", noReading: false,
                  outer: 5 / 30, inner: 0.05 / 30, toCell: "" }
            ]
        }
        function test_ringFigures(data) {
            const r = createTemporaryObject(powerRing, host,
                                            { numberText: data.number, inputFraction: data.outer,
                                              batteryFraction: data.inner,
                                              toCellText: data.toCell !== "" ? data.toCell
                                                                             : undefined,
                                              caption: "from charger" })
            compare(findChild(r, "ringNoReading").visible, data.noReading)
            compare(findChild(r, "ringNumber").parent.visible, !data.noReading)
            if (!data.noReading)
                compare(findChild(r, "ringNumber").text, data.number)
            const canvas = findChild(r, "ringCanvas")
            tryVerify(() => Math.abs(canvas.inputFraction - data.outer) < 1e-9, 2000)
            tryVerify(() => Math.abs(canvas.batteryFraction - data.inner) < 1e-9, 2000)
            const toCell = findChild(r, "ringToCell")
            compare(toCell.visible, data.toCell !== "")
            if (data.toCell !== "")
                compare(toCell.text, data.toCell)
        }

        function test_flowBarNeverDrawsANegativeCapsule_data() {
            return [
                { tag: "three quarters", input: 20, toBattery: 15, stored: 224, other: 74 },
                { tag: "more stored than came in", input: 10, toBattery: 12, stored: 299,
                  other: 0 },
                { tag: "a sliver", input: 100, toBattery: 0.1, stored: 2, other: 296 }
            ]
        }
        function test_flowBarNeverDrawsANegativeCapsule(data) {
            const b = createTemporaryObject(flowBar, host,
                                            { input: data.input, toBattery: data.toBattery })
            const stored = findChild(b, "storedCapsule")
            const other = findChild(b, "otherCapsule")
            tryCompare(stored, "width", data.stored)
            compare(other.width, data.other)
            compare(other.visible, data.other > 0)
            verify(other.width >= 0)
        }

        function test_flowRowWrapsTheThirdChild() {
            const row = createTemporaryObject(flowRow, host)
            tryCompare(row, "implicitHeight", 20 + 6 + 20)
            const items = Array.from(row.children).filter(c => c.implicitWidth > 0) // not the Repeater
            compare(items[0].x, 0)
            compare(items[1].x, 106)
            compare(items[1].y, 0)
            compare(items[2].x, 0)
            compare(items[2].y, 26)
        }

        function test_emptyFlowRowIsNotTall() {
            const row = createTemporaryObject(emptyFlowRow, host)
            wait(0)
            compare(row.implicitHeight, 0)
        }
    }
}
