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
        GridLayout {
            id: column
            x: page.contentX
            y: largeTitle.y + largeTitle.height + 4
            width: page.contentWidth
            columns: page.wide ? 2 : 1
            rowSpacing: 14
            columnSpacing: 14

            // Equal columns, each panel at the top of its cell.
            function fitColumns() {
                const cell = page.wide ? (column.width - column.columnSpacing) / 2 : -1
                for (let i = 0; i < column.children.length; ++i) {
                    const item = column.children[i]
                    item.Layout.preferredWidth = cell
                    item.Layout.alignment = Qt.AlignTop
                }
            }
            onChildrenChanged: fitColumns()
            onWidthChanged: fitColumns()
            onColumnsChanged: fitColumns()
        }
    }

    // The top bar: shows the title inline once the large title has scrolled away.
    Item {
        id: topBar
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
}
