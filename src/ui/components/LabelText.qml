import QtQuick
import Corvane

// The label style of panel titles and metric captions.
BodyText {
    color: Colours.muted
    font.pixelSize: 11
    font.weight: Font.DemiBold
    font.capitalization: Font.AllUppercase
    font.letterSpacing: 0.9
    elide: Text.ElideRight
}
