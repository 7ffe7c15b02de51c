import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Corvane

// A page: the backdrop, a large title that scrolls with the content, an optional toolbar
// item at the trailing end of the top bar, and the content in a column 14 points apart.
// A window at least `wideWidth` wide (a desktop) sets the content out in two columns of
// equal width, filled left to right and top to bottom in the content's order.
Item {
    id: page
    property string title
    property color glow: Colours.charger
    property Component toolbar: null
    // Room left under the content for bars that lie over the page (the tab bar).
    property real bottomInset: 0
    property real wideWidth: 720
    readonly property bool wide: width >= wideWidth
    // On a wide desktop window the content keeps a readable width, centred: two columns
    // of panels stretched across 1600 pixels are hard to read across.
    readonly property real contentWidth: Math.min(width - 32, 1200)
    readonly property real contentX: Math.round((width - contentWidth) / 2)
    default property alias content: column.data
    readonly property alias flickable: scroll

    Backdrop {
        anchors.fill: parent
        glow: page.glow
        glowIntensity: 1.0
        spacing: 28
    }

    // The top bar: shows the title inline once the large title has scrolled away.
    // Declared before the content, so that Tab reaches its button first, and drawn over it.
    Item {
        id: topBar
        z: 1
        width: parent.width
        height: 44
        readonly property bool scrolled: scroll.contentY > largeTitle.y + largeTitle.height - height

        Rectangle {
            anchors.fill: parent
            color: Colours.surface
            opacity: topBar.scrolled ? 0.92 : 0
            Behavior on opacity { NumberAnimation { duration: 150 } }
            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: 0.5
                color: Colours.hairline
            }
        }
        SourceBadge {
            anchors.left: parent.left
            anchors.leftMargin: 16
            anchors.verticalCenter: parent.verticalCenter
        }
        BodyText {
            anchors.centerIn: parent
            text: page.title
            visible: topBar.scrolled
            font.pixelSize: Rules.inlineTitleSize
            font.weight: Font.DemiBold
        }
        Loader {
            anchors.right: parent.right
            anchors.rightMargin: 6
            anchors.verticalCenter: parent.verticalCenter
            sourceComponent: page.toolbar
        }
    }

    Flickable {
        id: scroll
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.y + column.implicitHeight + 24 + page.bottomInset
        boundsBehavior: Flickable.StopAtBounds
        ScrollIndicator.vertical: ScrollIndicator {}

        BodyText {
            id: largeTitle
            x: page.contentX
            y: topBar.height
            width: page.contentWidth
            text: page.title
            font.pixelSize: Rules.largeTitleSize
            font.weight: Font.Bold
            elide: Text.ElideRight
        }
        // The panels, 14 apart: one column on a phone; on a wide window two columns of equal
        // width, each panel in turn going into the column that ends higher, so that the
        // columns end close together instead of a short panel leaving a hole beside a tall one.
        Item {
            id: column
            objectName: "pageColumn"
            x: page.contentX
            y: largeTitle.y + largeTitle.height + 4
            width: page.contentWidth
            readonly property int columns: page.wide ? 2 : 1
            readonly property real spacing: 14
            // Where the left and the right column end (the right one is 0 with one column).
            property real leftEnd: 0
            property real rightEnd: 0

            function arrange() {
                // Panels that change while the page is torn down find nothing to arrange.
                if (!column || !column.children) return
                const cell = column.columns === 2 ? (column.width - column.spacing) / 2
                                                  : column.width
                const ends = [0, 0]
                const items = column.children
                for (let i = 0; i < items.length; ++i) {
                    const item = items[i]
                    // A repeater (and any item with nothing to show) takes no place.
                    if (!item.visible || item.implicitHeight <= 0) continue
                    const side = column.columns === 2 && ends[1] < ends[0] ? 1 : 0
                    const top = ends[side] > 0 ? ends[side] + column.spacing : 0
                    item.x = side * (cell + column.spacing)
                    item.y = top
                    item.width = cell
                    item.height = item.implicitHeight
                    ends[side] = top + item.implicitHeight
                }
                column.leftEnd = ends[0]
                column.rightEnd = ends[1]
                column.implicitHeight = Math.max(ends[0], ends[1])
            }
            // The items whose height and visibility are followed already.
            property var followed: []
            function follow(item) {
                if (column.followed.indexOf(item) >= 0) return
                column.followed.push(item)
                item.implicitHeightChanged.connect(column.arrange)
                item.visibleChanged.connect(column.arrange)
            }
            onChildrenChanged: {
                for (let i = 0; i < column.children.length; ++i) column.follow(column.children[i])
                column.arrange()
            }
            onWidthChanged: column.arrange()
            onColumnsChanged: column.arrange()
        }
    }
}
