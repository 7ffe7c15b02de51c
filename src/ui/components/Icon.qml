import QtQuick
import Corvane

// A symbol icon by name, drawn from the icon font at `size` points.
Text {
    property string name
    property real size: 12

    text: Icons.glyph(name)
    color: Colours.text
    font.family: Icons.family
    // The font's glyphs sit inside their em square; this brings them to the visual size of
    // text of the same point size.
    font.pixelSize: Math.round(size * 1.2)
    textFormat: Text.PlainText
}
