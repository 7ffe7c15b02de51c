import QtQuick
import Corvane

// The label style of panel titles and metric captions. Where the width runs out (a phone,
// a long German word) it takes another line rather than cutting the words, breaking inside
// a word only when the word alone is wider than the room. No eliding: a layout gives a text
// the height of one line first, and an eliding text would then stay cut at that height.
BodyText {
    color: Colours.muted
    font.pixelSize: 11
    font.weight: Font.DemiBold
    font.capitalization: Font.AllUppercase
    font.letterSpacing: 0.9
    wrapMode: Text.Wrap
}
