import QtQuick
import Corvane

// The tinted, gridded background of every page; a change of glow fades over 0.8 s.
BackdropCanvas {
    id: backdrop
    glow: Colours.charger
    glowIntensity: 1.0
    spacing: 28
    backgroundTop: Colours.backgroundTop
    backgroundBottom: Colours.backgroundBottom
    gridColour: Colours.grid

    // Only where it can be seen: any running animation, even on a hidden page, keeps the
    // window drawing a frame every 16 ms while it runs.
    Behavior on glow {
        enabled: backdrop.visible
        ColorAnimation { duration: 800; easing.type: Easing.InOutQuad }
    }
}
