// Painted items frame after frame under the software renderer: texts that change at once
// in several places over a page's backdrop must wake none of Qt's painting threads, what
// the window shows after such frames must be what a whole repaint shows, and the canvases
// that repaint in one frame are handed to those threads together, not one by one.
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQmlComponent>
#include <QQuickWindow>
#include <QScreen>
#include <QSignalSpy>
#include <QtTest>

namespace {

// A backdrop under texts set out in two rows of three: one change of them all repaints six
// rectangles side by side, far more rows than Qt paints without its threads through such a
// clip. `offset` moves the backdrop within the window.
QByteArray page(int offset) {
    return QStringLiteral(R"(
import QtQuick
import Corvane
Item {
    property int tick: 0
    Backdrop { x: %1; y: %1; width: parent.width - %1; height: parent.height - %1 }
    Repeater {
        model: 6
        Text {
            required property int index
            x: 30 + (index % 3) * 170
            y: 40 + Math.floor(index / 3) * 190
            font.pixelSize: 48
            color: "white"
            text: (parent.tick * 7 + index * 13) % 1000 + " W"
        }
    }
}
)")
        .arg(offset)
        .toUtf8();
}

// Six rings repainted every tick, the first three where their outer arcs move, the others
// whole in a new tint. Sizes and places fall between pixels, as they do in a laid-out page.
QByteArray rings() {
    return QByteArrayLiteral(R"(
import QtQuick
import Corvane
Item {
    property int tick: 0
    Repeater {
        model: 6
        PowerRingCanvas {
            required property int index
            x: (index % 3) * 200.25
            y: Math.floor(index / 3) * 240.5
            width: 199.5
            height: 231.6
            tint: index < 3 || parent.tick % 2 ? "#ff9f0a" : "#ff9f0b"
            cellColour: "#30d158"
            mutedColour: "#8e8e93"
            inputFraction: parent.tick % 2 ? 0.62 : 0.55
            batteryFraction: 0.3
        }
    }
}
)");
}

// Context switches, one entry per thread of Qt's shared pool in this process.
QMap<QString, qint64> poolThreadSwitches() {
    QMap<QString, qint64> switches;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& id : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(id + QStringLiteral("/comm")));
        if (!comm.open(QIODevice::ReadOnly) || !comm.readAll().startsWith("Thread (pooled)"))
            continue;
        QFile status(tasks.filePath(id + QStringLiteral("/status")));
        if (!status.open(QIODevice::ReadOnly))
            continue;
        qint64 total = 0;
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.contains("ctxt_switches:"))
                total += line.mid(line.indexOf(':') + 1).trimmed().toLongLong();
        }
        switches.insert(id, total);
    }
    return switches;
}

class PaintedFrames : public QObject {
    Q_OBJECT

    // Shows the page, lets the first frames (which paint the backdrop) pass, then draws
    // `frames` frames that each change every text.
    static void showAndTick(QQmlEngine& engine, QQuickWindow& view, const QByteArray& qml,
                            const QSize& size, int frames, QMap<QString, qint64>* poolBefore) {
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine);
        component.setData(qml, QUrl(QStringLiteral("qrc:/painted_frames.qml")));
        auto* root = qobject_cast<QQuickItem*>(component.create());
        QVERIFY2(root, qPrintable(component.errorString()));
        root->setParent(&view);
        root->setParentItem(view.contentItem());
        root->setSize(size);
        view.resize(size);
        QSignalSpy swapped(&view, &QQuickWindow::frameSwapped);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QVERIFY(!swapped.isEmpty() || swapped.wait());
        if (poolBefore)
            *poolBefore = poolThreadSwitches();
        for (int i = 1; i <= frames; ++i) {
            swapped.clear();
            root->setProperty("tick", i);
            QVERIFY(swapped.wait());
        }
    }

private Q_SLOTS:
    void changesOverTheBackdropWakeNoPaintingThread() {
        if (!QFile::exists(QStringLiteral("/proc/self/task")))
            QSKIP("the threads' counters come from /proc");
        QQmlEngine engine;
        QQuickWindow view;
        QMap<QString, qint64> before;
        showAndTick(engine, view, page(0), QSize(600, 460), 5, &before);
        QCOMPARE(poolThreadSwitches(), before);
    }

    void canvasesRepaintedInOneFrameGoToThePoolTogether() {
        if (!QFile::exists(QStringLiteral("/proc/self/task")))
            QSKIP("the threads' counters come from /proc");
        QQmlEngine engine;
        QQuickWindow view;
        QMap<QString, qint64> before;
        const int frames = 5;
        showAndTick(engine, view, rings(), QSize(600, 480), frames, &before);
        qint64 switches = 0;
        const auto after = poolThreadSwitches();
        for (auto it = after.begin(); it != after.end(); ++it)
            switches += it.value() - before.value(it.key());
        // One by one, each ring's repaint wakes a pool thread at least once.
        QVERIFY2(switches < 6 * frames, qPrintable(QString::number(switches)));
    }

    void framesShowWhatAWholeRepaintShows_data() {
        QTest::addColumn<int>("offset");
        QTest::addColumn<QSize>("size");
        QTest::newRow("tiles that fit the window") << 0 << QSize(640, 512);
        QTest::newRow("part tiles at the edges") << 0 << QSize(603, 457);
        QTest::newRow("backdrop moved within the window") << 17 << QSize(600, 460);
    }

    void framesShowWhatAWholeRepaintShows() {
        QFETCH(int, offset);
        QFETCH(QSize, size);
        QQmlEngine engine;
        QQuickWindow view;
        showAndTick(engine, view, page(offset), size, 4, nullptr);
        // The platform's copy of the window holds what the frames drew, part by part.
        const QImage shown =
            view.screen()->grabWindow(view.winId()).toImage().convertToFormat(QImage::Format_RGB32);
        const QImage whole = view.grabWindow().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shown.size(), whole.size());
        QVERIFY(shown == whole);
    }
};

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND")) qputenv("QT_QUICK_BACKEND", "software");
    QGuiApplication app(argc, argv);
    PaintedFrames test;
    return QTest::qExec(&test, argc, argv);
}

#include "painted_frames_test.moc"
