#pragma once

// Screenshot mode: every page rendered whole, light and dark, with a text file beside the
// pictures that lists what the page says. A bug report can then quote the page exactly.

#include <QRectF>
#include <QString>
#include <QStringList>
#include <functional>
#include <limits>
#include <vector>

class QQuickItem;
class QQuickView;

namespace corvane::screenshots {

// One page of the screenshot run: its file name stem, how to bring it on screen (returns
// the item that holds the page, or null when it cannot be shown) and how to leave it again.
struct Page {
    QString name;
    std::function<QQuickItem*(QQuickItem* root)> show;
    std::function<void(QQuickItem* root)> leave;
    // A page that exists only with some data (a finished session's page) is left out
    // without an error when there is nothing to show.
    bool onlyWithData = false;
};

// The pages, in the order they are taken. Adding a page is one entry here.
const std::vector<Page>& pages();

// A text as drawn, and where it is drawn (scene coordinates).
struct PlacedText {
    QString text;
    QRectF rect;
    // Where a one-line text's baseline lies; not a number when unknown.
    double baseline = std::numeric_limits<double>::quiet_NaN();
};

// Reading order: lines from top to bottom, each line from left to right. Texts share a
// line when each overlaps every other vertically by at least half the shorter one's
// height (a label and its value), or when they stand on one baseline (a large figure and
// its small unit beside it).
QStringList readingOrder(std::vector<PlacedText> texts);

// Every text visible in `page`, as drawn: upper-cased where the font upper-cases, elided
// where it is cut off, a text with line breaks as one entry per line. Icons (glyphs of the
// icon font), empty texts and texts hidden, transparent or clipped away are left out.
std::vector<PlacedText> visibleTexts(QQuickItem* page);

// Grows the window until the page's scrolling content fits without scrolling, so that one
// picture holds the page whole; returns the height it gave the window.
int fitWholePage(QQuickView& view, QQuickItem* page);

// Renders every page in the light and the dark appearance to DIR/NAME-light.png and
// DIR/NAME-dark.png, and writes DIR/NAME.txt with the page's texts in reading order.
// Beside them, DIR/NAME-desktop-light.png and DIR/NAME-desktop-dark.png show the page in a
// desktop window (1100 x 760), as far as it fits.
// Returns the files written; `errors` gets one line per file that could not be written.
QStringList takeAll(QQuickView& view, const QString& dir, QStringList& errors);

} // namespace corvane::screenshots
