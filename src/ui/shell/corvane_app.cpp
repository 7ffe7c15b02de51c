/*
 * Builds and runs the main window over one PowerMonitor, either as an interactive window or as a
 * screenshot run that holds the monitor at a chosen tick, renders the pages into a folder and
 * returns. prepareInterface must run before the QGuiApplication exists, and show before exec. The
 * constructor builds the model, the optional screen inhibitor and the lifecycle; show loads the
 * QML view and placeWindow sizes it. The way out (keeping the window's size, dropping the inhibit,
 * committing a pending history deletion, shutting the monitor down) runs once, guarded by
 * m_shutDown, from aboutToQuit or at the end of exec's screenshot branch.
 */
#include "ui/shell/corvane_app.h"

#include "monitor/power_monitor.h"
#include "platform/linux/screen_inhibitor.h"
#include "ui/components/icons.h"
#include "ui/components/palette.h"
#include "ui/components/view_rules_qml.h"
#include "ui/history/history_page.h"
#include "ui/shell/desktop_window.h"
#include "ui/shell/monitor_model.h"
#include "ui/shell/scene_backend.h"
#include "ui/shell/scene_lifecycle.h"
#include "ui/shell/screenshots.h"

#include <QDir>
#include <QEventLoop>
#include <QFont>
#include <QGuiApplication>
#include <QJSValue>
#include <QQmlEngine>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickView>
#include <QScreen>
#include <QSGRendererInterface>
#include <QTimer>
#include <algorithm>
#include <cstdio>

namespace corvane {

namespace {

const QUrl rootViewUrl(QStringLiteral("qrc:/qt/qml/Corvane/RootView.qml"));

} // namespace

void prepareInterface(const UiOptions& options) {
    // Only when no platform was chosen in the environment, so a QT_QPA_PLATFORM set by the user
    // still wins.
    if (!options.screenshotDirectory.isEmpty() && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The graphics API has to be chosen before any Quick window is created, which is why this is
    // done here and not in show.
    if (drawsInSoftware(currentGraphicsEnvironment()))
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    Palette::setDefaultAppearance(options.appearance);
}

// The lifecycle holds a raw pointer to the inhibitor, which is null in a screenshot run or with
// holdScreen off; m_inhibitor is declared before m_lifecycle, so it is destroyed after the
// lifecycle that points at it.
CorvaneApp::CorvaneApp(PowerMonitor& monitor, UiOptions options, QObject* parent)
    : QObject(parent), m_monitor(monitor), m_options(std::move(options)),
      m_model(std::make_unique<MonitorModel>(monitor, m_options.readsThisMachine)) {
    // Screenshots are a batch job: they hold no inhibit on anybody's screen.
    if (m_options.holdScreen && m_options.screenshotDirectory.isEmpty())
        m_inhibitor = std::make_unique<ScreenInhibitor>();
    m_lifecycle = std::make_unique<SceneLifecycle>(monitor, m_inhibitor.get());
}

CorvaneApp::~CorvaneApp() = default;

Palette* CorvaneApp::palette() const {
    // Null until show has created the view and its engine.
    return m_view ? Palette::of(m_view->engine()) : nullptr;
}

bool CorvaneApp::show() {
    QGuiApplication::setFont(QFont(ViewRules::roundedFamily()));
    ViewRules::setSourceBadge(m_options.sourceBadge);
    icons::loadFont();

    m_view = std::make_unique<QQuickView>();
    m_view->engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
    m_view->setResizeMode(QQuickView::SizeRootObjectToView);
    // A screenshot run keeps the phone height but takes its width from the options, e.g. 390 by
    // phoneSize's 844.
    m_view->resize(m_options.screenshotDirectory.isEmpty()
                       ? desktop::phoneSize
                       : QSize(m_options.screenshotWidth, desktop::phoneSize.height()));
    // Given before setSource so the root object is created with the model and the start tab
    // instead of having them changed afterwards.
    m_view->setInitialProperties({{QStringLiteral("monitor"), QVariant::fromValue(m_model.get())},
                                  {QStringLiteral("currentIndex"), m_options.startPage}});
    m_view->setSource(rootViewUrl);
    // On a load failure the QML errors are kept for errors(), and nothing is shown or connected,
    // including the aboutToQuit handler.
    if (m_view->status() != QQuickView::Ready) {
        for (const auto& error : m_view->errors()) m_errors.append(error.toString());
        return false;
    }
    if (auto* p = palette()) m_view->setColor(p->backgroundBottom());
    // Qt.quit() from the keyboard ends the program as closing the window does.
    connect(m_view->engine(), &QQmlEngine::quit, qApp, &QCoreApplication::quit,
            Qt::QueuedConnection);
    // The property is looked up by name at run time, so its notify signal is connected with the
    // string-based SLOT form; the title then follows each tab change.
    QQmlProperty(m_view->rootObject(), QStringLiteral("currentIndex"))
        .connectNotifySignal(this, SLOT(updateTitle()));
    updateTitle();

    // The guard keeps this from running again when exec's screenshot branch has already shut down.
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
        if (m_shutDown) return;
        m_shutDown = true;
        rememberWindow();
        if (m_inhibitor) m_inhibitor->setInhibited(false);
        m_model->historyPage()->commitPendingDeletion(); // a deletion not undone is kept
        m_monitor.shutdown();
    });

    // The screenshots render every page whatever the window's state.
    if (m_options.screenshotDirectory.isEmpty()) m_view->installEventFilter(this);
    placeWindow();
    // Called after the window is placed and shown.
    m_lifecycle->followApplicationState();
    return true;
}

void CorvaneApp::placeWindow() {
    // Outside the desktop mode, and always for screenshots, the window keeps the size show gave
    // it.
    if (!m_options.desktopWindow || !m_options.screenshotDirectory.isEmpty()) {
        m_view->show(); // the pages at the phone width, which the screenshots keep
        return;
    }
    // With no screen `available` is empty and the minimum size is used unbounded.
    const QSize available = m_view->screen() ? m_view->screen()->availableSize() : QSize();
    const desktop::WindowState state = desktop::readWindowState(m_options.windowStateFile);
    // The minimum is cut to the screen, e.g. a 340 by 600 free area gives a minimum of 340 by 520.
    m_view->setMinimumSize(desktop::minimumSize.boundedTo(
        available.isEmpty() ? desktop::minimumSize : available));
    m_view->resize(desktop::restoredWindowSize(state.size, available));
    // Kept so that a window closed while maximised writes back the size read at the start; e.g. a
    // run begun at 900 by 700 and maximised still stores 900 by 700.
    m_rememberedSize = state.size;
    if (state.maximized) m_view->showMaximized();
    else m_view->show();
}

void CorvaneApp::rememberWindow() {
    // Nothing is written without a view, outside the desktop mode, without a file, in a run that
    // may not save, or in a screenshot run.
    if (!m_view || !m_options.desktopWindow || m_options.windowStateFile.isEmpty() ||
        !m_options.saveWindowState || !m_options.screenshotDirectory.isEmpty())
        return;
    desktop::WindowState state;
    state.maximized = m_view->windowStates().testFlag(Qt::WindowMaximized);
    // A maximised window's own size is the screen's: keep the size it had before.
    state.size = state.maximized ? m_rememberedSize : std::optional<QSize>(m_view->size());
    if (!desktop::writeWindowState(m_options.windowStateFile, state))
        std::fprintf(stderr, "corvane: the window's size could not be kept in %s\n",
                     qPrintable(QDir::toNativeSeparators(m_options.windowStateFile)));
}

void CorvaneApp::updateTitle() {
    QQuickItem* root = m_view ? m_view->rootObject() : nullptr;
    if (!root) return;
    // A missing or unreadable currentIndex gives 0.
    const int index = root->property("currentIndex").toInt();
    QVariant tabsValue = root->property("tabs");
    // A tabs array from QML can arrive wrapped in a QJSValue; it is turned into a plain variant so
    // toList can read it.
    if (tabsValue.canConvert<QJSValue>()) tabsValue = tabsValue.value<QJSValue>().toVariant();
    const QVariantList tabs = tabsValue.toList();
    // An index outside the tabs gives an empty page name, and windowTitle then leaves the page
    // out.
    const QString page = index >= 0 && index < tabs.size()
                             ? tabs.at(index).toMap().value(QStringLiteral("label")).toString()
                             : QString();
    m_view->setTitle(desktop::windowTitle(page, m_options.sourceTitle));
}

bool CorvaneApp::eventFilter(QObject* watched, QEvent* event) {
    // Only the view's expose events are followed; every event is still passed on unchanged.
    if (watched == m_view.get() && event->type() == QEvent::Expose)
        m_model->setWindowExposed(m_view->isExposed());
    return QObject::eventFilter(watched, event);
}

int CorvaneApp::exec() {
    // In a screenshot run QGuiApplication::exec is never entered, so the way out is done here,
    // behind the same flag as the aboutToQuit handler.
    if (!m_options.screenshotDirectory.isEmpty()) {
        const int code = takeScreenshots();
        if (!m_shutDown) {
            m_shutDown = true;
            m_model->historyPage()->commitPendingDeletion();
            m_monitor.shutdown();
        }
        return code;
    }
    return QGuiApplication::exec();
}

int CorvaneApp::takeScreenshots() {
    const QString dir = QDir(m_options.screenshotDirectory).absolutePath();
    if (!QDir().mkpath(dir)) {
        std::fprintf(stderr, "corvane: cannot create the folder %s\n", qPrintable(dir));
        return 1;
    }

    // Let the chosen source deliver the asked number of ticks, then hold it there: every
    // picture and text shows the state of that one tick.
    const int wanted = std::max(0, m_options.screenshotTicks);
    const auto holdAtWantedTick = [this, wanted] {
        // Stopping at the wanted tick keeps later ticks from changing the figures the pictures
        // show.
        if (m_monitor.tick() >= wanted) m_monitor.stop();
    };
    QEventLoop loop;
    connect(&m_monitor, &PowerMonitor::tickChanged, &loop, [&] {
        holdAtWantedTick();
        if (m_monitor.tick() >= wanted) loop.quit();
    });
    // A replay that ends early stops the monitor: take the pictures of its last tick.
    connect(&m_monitor, &PowerMonitor::runningChanged, &loop, [&] {
        if (!m_monitor.isRunning()) loop.quit();
    });
    // Started only when the lifecycle has not started it already.
    if (!m_monitor.isRunning()) m_monitor.start();
    holdAtWantedTick(); // the first tick runs before the loop counts as started
    if (m_monitor.isRunning() && m_monitor.tick() < wanted) {
        // The timeout allows each tick at least a second plus 15 s of slack; e.g. 3 ticks at 2000
        // ms give 3 × 2000 + 15000 = 21000 ms.
        const int perTick = std::max(m_monitor.tickInterval(), 1000);
        QTimer::singleShot(wanted * perTick + 15000, &loop, &QEventLoop::quit);
        loop.exec();
    }
    // The loop's handlers are removed before the pictures, so later monitor signals no longer
    // reach a finished loop.
    disconnect(&m_monitor, nullptr, &loop, nullptr);
    // The views take the held tick's figures now: their models deliver them from the
    // event loop, which the pictures do not run.
    QCoreApplication::sendPostedEvents();

    QStringList errors;
    const QStringList written = screenshots::takeAll(*m_view, dir, errors);
    for (const QString& error : errors) std::fprintf(stderr, "corvane: %s\n", qPrintable(error));
    std::printf("corvane: wrote %lld pictures and page texts to %s\n",
                static_cast<long long>(written.size()), qPrintable(dir));
    // Any error gives exit code 1, even when some pictures were written.
    return errors.isEmpty() ? 0 : 1;
}

// Every top-level QQuickView with a root object is changed; other windows are skipped.
void showWindowPage(int index) {
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        auto* view = qobject_cast<QQuickView*>(window);
        if (!view || !view->rootObject()) continue;
        // Invoked by name: a root object without closeSettings is left as it is, and the page is
        // still switched.
        QMetaObject::invokeMethod(view->rootObject(), "closeSettings");
        view->rootObject()->setProperty("currentIndex", index);
    }
}

// On a load failure the aboutToQuit handler was never connected, so the monitor is shut down here
// before returning 1.
int runInterface(PowerMonitor& monitor, const UiOptions& options) {
    CorvaneApp app(monitor, options);
    if (!app.show()) {
        for (const auto& error : app.errors())
            std::fprintf(stderr, "corvane: %s\n", qPrintable(error));
        monitor.shutdown();
        return 1;
    }
    return app.exec();
}

} // namespace corvane
