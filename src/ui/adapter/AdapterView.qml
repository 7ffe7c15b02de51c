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
    glow: Colours.colour(adapter.glow)

    Panel {
        objectName: "notConnectedPanel"
        visible: !page.adapter.connected
        title: page.adapter.notConnectedTitle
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
                tint: Colours.colour(page.adapter.utilisationTint)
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
                    required property labelledValue modelData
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
                    required property profileRowText modelData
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
        visible: page.adapter.showsRails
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
}
