import QtQuick

// A page made the first time it is wanted and kept from then on. (Qt 6.4's Loader
// cannot make the file's bound components, so the page is made here.)
Item {
    id: slot
    required property Component page
    required property bool wanted
    property Item item: null

    function build() {
        if (wanted && !item)
            item = page.createObject(slot)
    }
    onWantedChanged: build()
    Component.onCompleted: build()
}
