// How a page's backdrop is drawn frame after frame by the software renderer: texts that
// change at once in several places over it must wake none of Qt's painting threads, and
// what the window shows after such frames must be what a whole repaint shows.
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

class BackdropFrames : public QObject {
    Q_OBJECT

    // Shows the page, lets the first frames (which paint the backdrop) pass, then draws
    // `frames` frames that each change every text.
    static void showAndTick(QQmlEngine& engine, QQuickWindow& view, int offset,
                            const QSize& size, int frames, QMap<QString, qint64>* poolBefore) {
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine);
        component.setData(page(offset), QUrl(QStringLiteral("qrc:/backdrop_frames.qml")));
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
        showAndTick(engine, view, 0, QSize(600, 460), 5, &before);
        QCOMPARE(poolThreadSwitches(), before);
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
        showAndTick(engine, view, offset, size, 4, nullptr);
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
    BackdropFrames test;
    return QTest::qExec(&test, argc, argv);
}

#include "backdrop_frames_test.moc"
