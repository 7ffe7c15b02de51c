import QtQuick
import Corvane

// The tinted, gridded background of every page; a change of glow fades over 0.8 s.
BackdropCanvas {
    glow: Colours.charger
    glowIntensity: 1.0
    spacing: 28
    backgroundTop: Colours.backgroundTop
    backgroundBottom: Colours.backgroundBottom
    gridColour: Colours.grid

    Behavior on glow {
        ColorAnimation { duration: 800; easing.type: Easing.InOutQuad }
    }
}
