import QtQuick
import Corvane

// Text in the primary colour and the program's face; every text of the screens starts here.
Text {
    color: Colours.text
    font.family: Rules.roundedFamily
    font.pixelSize: 14
    textFormat: Text.PlainText
}
