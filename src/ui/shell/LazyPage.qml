import QtQuick

// A page made from its file the first time it is wanted, filling this slot, and kept from
// then on. The file, and the modules it imports, are read only then: a page written in
// place as a Component would have every page's files read as the window is made, before
// its first frame.
Item {
    id: slot
    // The page's file, relative to the file that names it.
    required property url source
    // The page's properties as it is made; a Qt.binding() stays bound.
    property var properties: ({})
    required property bool wanted
    property Item item: null
    // The page, just made.
    signal made(var page)

    function build() {
        if (!wanted || item)
            return
        const component = Qt.createComponent(source)
        if (component.status !== Component.Ready) {
            console.error(component.errorString())
            return
        }
        const initial = Object.assign({ width: Qt.binding(() => slot.width),
                                        height: Qt.binding(() => slot.height) }, properties)
        item = component.createObject(slot, initial)
        made(item)
    }
    onWantedChanged: build()
    Component.onCompleted: build()
}
