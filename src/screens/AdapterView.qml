pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Corvane

// The adapter tab: the draw against the adapter's rating, what the charger said about
// itself, its advertised profiles with the one in use, and the live rails. Every figure
// and text comes from the page's model.
PageScaffold {
    id: page
    required property MonitorModel monitor
    readonly property AdapterPage adapter: monitor.adapterPage

    title: qsTr("Adapter")
    glow: Colours[adapter.glow]

    Panel {
        objectName: "notConnectedPanel"
        visible: !page.adapter.connected
        title: qsTr("Not connected")
        systemImage: "powerplug"
        EmptyNote {
            systemImage: "cable.connector"
            text: page.adapter.notConnectedNote
        }
    }

    Panel {
        objectName: "drawPanel"
        visible: page.adapter.connected
        title: qsTr("Draw vs rating")
        systemImage: "gauge.with.dots.needle.67percent"
        trailing: page.adapter.source
        ColumnLayout {
            spacing: 14
            Layout.fillWidth: true
            Row {
                spacing: 6
                BodyText {
                    id: draw
                    objectName: "drawText"
                    text: page.adapter.drawText
                    color: page.adapter.drawMissing ? Colours.alpha(Colours.muted, 0.55)
                                                    : Colours.charger
                    font.pixelSize: page.adapter.drawMissing ? 30 : 44
                    font.weight: Font.DemiBold
                }
                BodyText {
                    anchors.baseline: draw.baseline
                    text: qsTr("W")
                    color: Colours.muted
                    font.pixelSize: 18
                    font.weight: Font.Medium
                }
                BodyText {
                    anchors.baseline: draw.baseline
                    leftPadding: 2
                    rightPadding: 2
                    text: qsTr("of")
                    color: Colours.muted
                }
                BodyText {
                    objectName: "ratedText"
                    anchors.baseline: draw.baseline
                    text: page.adapter.ratedText
                    font.pixelSize: 26
                    font.weight: Font.DemiBold
                }
                BodyText {
                    anchors.baseline: draw.baseline
                    text: qsTr("W rated")
                    color: Colours.muted
                    font.pixelSize: 13
                }
            }
            BarRow {
                objectName: "utilisationBar"
                visible: page.adapter.hasUtilisation
                title: qsTr("Adapter utilisation")
                detail: page.adapter.utilisationText
                fraction: page.adapter.utilisationFraction
                tint: Colours[page.adapter.utilisationTint]
            }
            EmptyNote {
                objectName: "wirelessNote"
                visible: page.adapter.wirelessNote !== ""
                systemImage: "wave.3.right"
                text: page.adapter.wirelessNote
            }
            BodyText {
                objectName: "advice"
                visible: page.adapter.advice !== ""
                text: page.adapter.advice
                color: Colours.muted
                font.pixelSize: Rules.captionSize
                wrapMode: Text.WordWrap
                Layout.fillWidth: true
            }
        }
    }

    Panel {
        objectName: "handshakePanel"
        visible: page.adapter.connected
        title: qsTr("Handshake")
        systemImage: "person.text.rectangle"
        ColumnLayout {
            spacing: 0
            Layout.fillWidth: true
            Repeater {
                model: page.adapter.handshake
                delegate: DetailRow {
                    required property var modelData
                    label: modelData.label
                    value: modelData.value
                }
            }
        }
    }

    Panel {
        objectName: "profilesPanel"
        visible: page.adapter.connected
        title: qsTr("Advertised profiles")
        systemImage: "list.bullet.rectangle"
        trailing: page.adapter.profileCount
        EmptyNote {
            visible: page.adapter.profiles.length === 0
            systemImage: "info.circle"
            text: page.adapter.noProfilesNote
        }
        ColumnLayout {
            visible: page.adapter.profiles.length > 0
            spacing: 8
            Layout.fillWidth: true
            Repeater {
                model: page.adapter.profiles
                delegate: ProfileRow {
                    required property var modelData
                    text: modelData.text
                    watts: modelData.watts
                    mark: modelData.mark
                    active: modelData.active
                }
            }
        }
    }

    Panel {
        objectName: "railsPanel"
        title: qsTr("Live rails")
        systemImage: "bolt.horizontal"
        ColumnLayout {
            spacing: 10
            Layout.fillWidth: true
            // The rails are always the same three: the rows stay, and only their figures
            // change with a reading (a list model would build the rows anew every tick).
            Repeater {
                model: page.adapter.rails.length
                delegate: RailRow {
                    required property int index
                    objectName: "rail." + rail.id
                    rail: page.adapter.rails[index]
                }
            }
        }
    }

    // One advertised profile; the one in use is highlighted.
    component ProfileRow: Rectangle {
        id: profile
        property string text
        property string watts
        property string mark
        property bool active

        Layout.fillWidth: true
        implicitHeight: row.implicitHeight + 16
        radius: 10
        color: active ? Colours.alpha(Colours.charger, 0.12) : Colours.alpha(Colours.muted, 0.06)
        RowLayout {
            id: row
            anchors.fill: parent
            anchors.leftMargin: 10
            anchors.rightMargin: 10
            spacing: 10
            Icon {
                name: profile.active ? "largecircle.fill.circle" : "circle"
                size: 13
                color: profile.active ? Colours.charger : Colours.alpha(Colours.muted, 0.5)
            }
            BodyText {
                text: profile.text
                font.family: Rules.monoFamily
                font.pixelSize: 13
                font.weight: profile.active ? Font.DemiBold : Font.Normal
            }
            // "PPS" or "AVS": a profile the device may ask any voltage of in its range.
            Rectangle {
                readonly property color tint: profile.active ? Colours.charger : Colours.muted
                visible: profile.mark !== ""
                implicitWidth: markText.implicitWidth + 12
                implicitHeight: markText.implicitHeight + 4
                radius: height / 2
                color: Colours.alpha(tint, 0.14)
                BodyText {
                    id: markText
                    anchors.centerIn: parent
                    text: profile.mark
                    color: parent.tint
                    font.pixelSize: 10
                    font.weight: Font.DemiBold
                }
            }
            Item { Layout.fillWidth: true }
            BodyText {
                text: profile.watts
                color: profile.active ? Colours.charger : Colours.muted
                font.pixelSize: 14
                font.weight: Font.DemiBold
            }
        }
    }

    // One rail: its voltage × current and the power they make.
    component RailRow: RowLayout {
        id: railRow
        property var rail

        Layout.fillWidth: true
        spacing: 6
        BodyText {
            text: railRow.rail.name
            font.pixelSize: 13
            font.weight: Font.Medium
            Layout.fillWidth: true
            elide: Text.ElideRight
        }
        BodyText {
            text: railRow.rail.voltage
            color: railRow.rail.voltageMissing ? Colours.muted : Colours.text
            font.family: Rules.monoFamily
            font.pixelSize: 12
        }
        BodyText {
            text: "\u00d7"
            color: Colours.muted
            font.pixelSize: Rules.caption2Size
        }
        BodyText {
            text: railRow.rail.current
            color: railRow.rail.currentMissing ? Colours.muted : Colours.text
            font.family: Rules.monoFamily
            font.pixelSize: 12
        }
        BodyText {
            text: railRow.rail.power
            color: Colours[railRow.rail.tint]
            font.family: Rules.monoFamily
            font.pixelSize: 12
            font.weight: Font.DemiBold
            horizontalAlignment: Text.AlignRight
            Layout.preferredWidth: 54
        }
    }
}
