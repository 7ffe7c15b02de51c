pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Corvane

// Small text of the caption face in the muted colour, wrapping as needed.
BodyText {
    color: Colours.muted
    font.pixelSize: Rules.captionSize
    wrapMode: Text.WordWrap
    Layout.fillWidth: true
}
