#include "ui/shell/screenshots.h"

#include "ui/components/icons.h"
#include "ui/components/palette.h"
#include "ui/shell/desktop_window.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QSaveFile>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <functional>

namespace corvane::screenshots {

namespace {

// Lets the event loop run for `ms` milliseconds.
void pump(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

QQuickItem* findByName(QQuickItem* item, const QString& name) {
    if (item->objectName() == name) return item;
    for (QQuickItem* child : item->childItems()) {
        if (QQuickItem* found = findByName(child, name)) return found;
    }
    return nullptr;
}

// Runs the event loop until `done` holds, for at most `timeoutMs`: on a busy machine the
// slides run late, and a picture taken mid-slide shows two pages at once.
void pumpUntil(const std::function<bool()>& done, int timeoutMs = 5000) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < timeoutMs) pump(20);
}

// Waits until `item` has stopped moving in the scene (a slide has ended).
QQuickItem* settled(QQuickItem* item) {
    if (!item) return nullptr;
    QPointF last(qQNaN(), qQNaN());
    pumpUntil([&] {
        const QPointF now = item->mapToScene(QPointF(0, 0));
        const bool still = now == last;
        last = now;
        if (!still) pump(60);
        return still;
    });
    return item;
}

// Waits until the item called `name` is gone or hidden.
void waitUntilHidden(QQuickItem* root, const QString& name) {
    pumpUntil([&] {
        QQuickItem* item = findByName(root, name);
        return !item || !item->isVisible();
    });
}

// A tab of the root view: the root's `pages` stack holds one page per tab, in tab order.
Page tab(const char* name, int index) {
    return {QString::fromLatin1(name),
            [index](QQuickItem* root) -> QQuickItem* {
                QQuickItem* stack = findByName(root, QStringLiteral("pages"));
                if (!stack || index >= stack->childItems().size()) return nullptr;
                root->setProperty("currentIndex", index);
                pump(150);
                return stack->childItems().at(index);
            },
            [](QQuickItem* root) { root->setProperty("currentIndex", 0); }};
}

Page settingsSheet() {
    return {QStringLiteral("settings"),
            [](QQuickItem* root) -> QQuickItem* {
                QMetaObject::invokeMethod(root, "openSettings");
                pump(450); // the sheet slides up
                return settled(findByName(root, QStringLiteral("settingsView")));
            },
            [](QQuickItem* root) {
                QMetaObject::invokeMethod(root, "closeSettings");
                pump(450);
                waitUntilHidden(root, QStringLiteral("settingsView"));
            }};
}

// The newest finished session's page, pushed over the history tab.
Page historyDetail() {
    Page page{QStringLiteral("history-detail"),
              [](QQuickItem* root) -> QQuickItem* {
                  root->setProperty("currentIndex", 4);
                  QQuickItem* tab = findByName(root, QStringLiteral("historyTab"));
                  QVariant opened;
                  if (!tab || !QMetaObject::invokeMethod(tab, "openNewestSession",
                                                         Q_RETURN_ARG(QVariant, opened)) ||
                      !opened.toBool())
                      return nullptr;
                  pump(450); // the page slides in
                  return settled(findByName(root, QStringLiteral("sessionDetailView")));
              },
              [](QQuickItem* root) {
                  if (QQuickItem* tab = findByName(root, QStringLiteral("historyTab")))
                      QMetaObject::invokeMethod(tab, "back");
                  pump(450);
                  waitUntilHidden(root, QStringLiteral("sessionDetailView"));
                  root->setProperty("currentIndex", 0);
              }};
    page.onlyWithData = true;
    return page;
}

double effectiveOpacity(const QQuickItem* item) {
    double opacity = 1.0;
    for (; item; item = item->parentItem()) opacity *= item->opacity();
    return opacity;
}

// The part of `item` that can be seen: its scene rectangle cut by every clipping ancestor
// and by the window.
QRectF visibleRect(const QQuickItem* item) {
    QRectF rect = item->mapRectToScene(item->boundingRect());
    for (const QQuickItem* up = item->parentItem(); up; up = up->parentItem()) {
        if (up->clip()) rect &= up->mapRectToScene(up->boundingRect());
    }
    if (const QQuickWindow* window = item->window())
        rect &= QRectF(0, 0, window->width(), window->height());
    return rect;
}

bool isTextItem(const QQuickItem* item) {
    return item->inherits("QQuickText") || item->inherits("QQuickTextEdit") ||
           item->inherits("QQuickTextInput");
}

// The text as the item draws it.
QString drawnText(const QQuickItem* item) {
    QString text = item->property("text").toString();
    const QFont font = item->property("font").value<QFont>();
    if (font.capitalization() == QFont::AllUppercase) text = text.toUpper();
    // A one-line text cut off at its end shows an ellipsis in place of the rest.
    if (item->inherits("QQuickText") && item->property("truncated").toBool() &&
        item->property("lineCount").toInt() <= 1 && !text.contains(QLatin1Char('\n'))) {
        const auto elide = static_cast<Qt::TextElideMode>(item->property("elide").toInt());
        if (elide != Qt::ElideNone)
            text = QFontMetricsF(font).elidedText(text, elide, item->width());
    }
    return text;
}

void collect(QQuickItem* item, const QString& iconFamily, std::vector<PlacedText>& out) {
    if (!item->isVisible() || effectiveOpacity(item) < 0.01) return;
    if (isTextItem(item)) {
        const QFont font = item->property("font").value<QFont>();
        const QRectF rect = visibleRect(item);
        const QString text = drawnText(item);
        if (font.family() != iconFamily && !rect.isEmpty() && !text.trimmed().isEmpty()) {
            const QStringList lines = text.split(QLatin1Char('\n'));
            const double lineHeight = rect.height() / lines.size();
            for (int i = 0; i < lines.size(); ++i) {
                if (lines[i].trimmed().isEmpty()) continue;
                PlacedText placed{lines[i], QRectF(rect.x(), rect.y() + i * lineHeight,
                                                   rect.width(), lineHeight)};
                if (lines.size() == 1 && item->property("lineCount").toInt() <= 1)
                    placed.baseline = item->mapToScene(QPointF(0, item->baselineOffset())).y();
                out.push_back(placed);
            }
        }
    }
    for (QQuickItem* child : item->childItems()) collect(child, iconFamily, out);
}

bool isFlickable(const QQuickItem* item) { return item->inherits("QQuickFlickable"); }

QQuickItem* firstVisibleFlickable(QQuickItem* item) {
    if (!item->isVisible()) return nullptr;
    if (isFlickable(item)) return item;
    for (QQuickItem* child : item->childItems()) {
        if (QQuickItem* found = firstVisibleFlickable(child)) return found;
    }
    return nullptr;
}

bool writeText(const QString& path, const QStringList& lines) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    for (const QString& line : lines) {
        file.write(line.toUtf8());
        file.write("\n");
    }
    return file.commit();
}

// The page as a desktop window shows it: the window at the desktop size, the page
// scrolled to its top. The window gets its size back after.
bool takeDesktopPicture(QQuickView& view, QQuickItem* page, const QString& path,
                        const QSize& restore) {
    view.resize(desktop::desktopSize);
    pump(150); // the panels flow into two columns
    if (QQuickItem* scroll = firstVisibleFlickable(page)) scroll->setProperty("contentY", 0.0);
    const QImage image = view.grabWindow();
    view.resize(restore);
    pump(150);
    return !image.isNull() && image.save(path);
}

} // namespace

const std::vector<Page>& pages() {
    static const std::vector<Page> all = {
        tab("power", 0), tab("thermal", 1), tab("adapter", 2), tab("devices", 3),
        tab("history", 4), historyDetail(), settingsSheet(),
    };
    return all;
}

QStringList readingOrder(std::vector<PlacedText> texts) {
    std::stable_sort(texts.begin(), texts.end(), [](const PlacedText& a, const PlacedText& b) {
        return a.rect.top() < b.rect.top();
    });
    const auto overlaps = [](const PlacedText& x, const PlacedText& y) {
        const QRectF& a = x.rect;
        const QRectF& b = y.rect;
        const double overlap = std::min(a.bottom(), b.bottom()) - std::max(a.top(), b.top());
        return overlap > 0 && overlap >= 0.5 * std::min(a.height(), b.height());
    };
    const auto shareBaseline = [](const PlacedText& x, const PlacedText& y) {
        return std::abs(x.baseline - y.baseline) <= 1.5; // false when either is not known
    };
    QStringList ordered;
    std::size_t start = 0;
    while (start < texts.size()) {
        // A line: the topmost text left and every next one that overlaps each text already
        // on it (so a tall figure beside two short lines does not join them), or sits on
        // the baseline of one of them (a small unit beside a large figure).
        std::size_t end = start + 1;
        const auto onLine = [&](const PlacedText& next) {
            const auto first = texts.begin() + static_cast<std::ptrdiff_t>(start);
            const auto last = texts.begin() + static_cast<std::ptrdiff_t>(end);
            return std::all_of(first, last, [&](const PlacedText& t) { return overlaps(t, next); }) ||
                   std::any_of(first, last, [&](const PlacedText& t) { return shareBaseline(t, next); });
        };
        for (std::size_t i = end; i < texts.size(); ++i) {
            // Pull a later text that belongs here up to the line's end.
            if (!onLine(texts[i])) continue;
            std::rotate(texts.begin() + static_cast<std::ptrdiff_t>(end),
                        texts.begin() + static_cast<std::ptrdiff_t>(i),
                        texts.begin() + static_cast<std::ptrdiff_t>(i) + 1);
            ++end;
        }
        std::stable_sort(texts.begin() + static_cast<std::ptrdiff_t>(start),
                         texts.begin() + static_cast<std::ptrdiff_t>(end),
                         [](const PlacedText& a, const PlacedText& b) {
                             return a.rect.left() < b.rect.left();
                         });
        for (std::size_t i = start; i < end; ++i) ordered.append(texts[i].text);
        start = end;
    }
    return ordered;
}

std::vector<PlacedText> visibleTexts(QQuickItem* page) {
    std::vector<PlacedText> texts;
    if (page) collect(page, icons::loadFont(), texts);
    return texts;
}

int fitWholePage(QQuickView& view, QQuickItem* page) {
    // Growing the window can move the content's end (a layout that fills the height), so
    // measure again until it fits; a few rounds always settle.
    for (int round = 0; round < 4 && page; ++round) {
        view.grabWindow(); // lays the scene out now: layouts settle their sizes when polished
        QQuickItem* scroll = firstVisibleFlickable(page);
        if (!scroll) break;
        scroll->setProperty("contentY", 0.0);
        const double overflow = scroll->property("contentHeight").toDouble() - scroll->height();
        if (overflow <= 0.5) break;
        view.resize(view.width(), view.height() + static_cast<int>(std::ceil(overflow)));
        pump(350); // what follows the window's height (the closed sheet) slides for 250 ms
    }
    return view.height();
}

QStringList takeAll(QQuickView& view, const QString& dir, QStringList& errors) {
    QQuickItem* root = view.rootObject();
    Palette* colours = Palette::of(view.engine());
    const QSize screen = view.size();
    QStringList written;
    const auto note = [&](const QString& path, bool ok) {
        if (ok) written.append(path);
        else errors.append(QStringLiteral("could not write %1").arg(path));
    };
    for (const QString& appearance : {QStringLiteral("light"), QStringLiteral("dark")}) {
        if (colours) colours->setAppearance(appearance);
        pump(900); // the backdrop's glow fades to the new colour
        for (const Page& page : pages()) {
            QQuickItem* item = page.show(root);
            if (!item) {
                if (!page.onlyWithData)
                    errors.append(QStringLiteral("the page %1 could not be shown").arg(page.name));
                continue;
            }
            fitWholePage(view, item);
            const QString stem = dir + QLatin1Char('/') + page.name;
            const QImage image = view.grabWindow();
            const QString picture = stem + QLatin1Char('-') + appearance + QStringLiteral(".png");
            note(picture, !image.isNull() && image.save(picture));
            // The texts are the same in either appearance: written once.
            if (appearance == QLatin1String("light")) {
                const QString textFile = stem + QStringLiteral(".txt");
                note(textFile, writeText(textFile, readingOrder(visibleTexts(item))));
            }
            view.resize(screen);
            const QString desktopPicture = stem + QStringLiteral("-desktop-") + appearance +
                                           QStringLiteral(".png");
            note(desktopPicture, takeDesktopPicture(view, item, desktopPicture, screen));
            if (page.leave) page.leave(root);
            pump(100);
        }
    }
    return written;
}

} // namespace corvane::screenshots
