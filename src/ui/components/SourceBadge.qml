import QtQuick
import Corvane

// Where the figures come from, on every page, unless they are this machine's own live
// readings: "Demo", a recording, a copied sysfs tree.
Pill {
    objectName: "sourceBadge"
    visible: Rules.sourceBadge !== ""
    text: Rules.sourceBadge
    systemImage: "info.circle"
    tint: Colours.caution
}
