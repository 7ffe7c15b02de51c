import QtQuick
import Corvane

// The label style of panel titles and metric captions. Where the width runs out (a phone,
// a long German word) it takes a second line rather than cutting the words.
BodyText {
    color: Colours.muted
    font.pixelSize: 11
    font.weight: Font.DemiBold
    font.capitalization: Font.AllUppercase
    font.letterSpacing: 0.9
    wrapMode: Text.WordWrap
    maximumLineCount: 2
    elide: Text.ElideRight
}
