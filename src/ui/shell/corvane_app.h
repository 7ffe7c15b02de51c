#pragma once

#include <QObject>
#include <QSize>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class QQuickView;
class QQmlEngine;

namespace corvane {

class MonitorModel;
class Palette;
class PowerMonitor;
class SceneLifecycle;
class ScreenInhibitor;

// How the interface runs.
struct UiOptions {
    // When set: render every tab and the settings sheet, in the light and the dark
    // appearance, to PNG files in this folder, then quit.
    QString screenshotDirectory;
    // Ticks of the monitor to wait for before the pictures are taken.
    int screenshotTicks = 3;
    // The width of the narrow pictures; the desktop pictures keep the desktop size.
    int screenshotWidth = 390;
    // "system", "light" or "dark".
    QString appearance = QStringLiteral("system");
    // Whether the screen is kept from blanking while the screen-on rule holds (through the
    // session bus's portal or screen saver). Screenshots never hold it.
    bool holdScreen = true;
    // Whether the window opens at a size for the screen it is on (the desktop size, or the
    // one it had last time) rather than at the phone size the pages are laid out for.
    // Screenshots always use the phone width.
    bool desktopWindow = false;
    // Where the window keeps its size between runs; empty: it remembers nothing.
    QString windowStateFile;
    // Whether the size is written back when the window closes (not in a read-only run).
    bool saveWindowState = true;
    // Whether the readers read this machine's own /sys (not a copied tree, not a recording):
    // only then can the charge limit be set from the window.
    bool readsThisMachine = false;
    // Where the figures come from, for the window title ("Demo", a trace's name); empty
    // for this device's own readings.
    QString sourceTitle;
    // The same as the badge every page shows ("Demo", "Recording: x.jsonl", "sysfs tree:
    // name"); empty for this machine's own live readings.
    QString sourceBadge;
    // The tab the window opens on (0: the power page; see the tabs in RootView).
    int startPage = 0;
};

// Prepares the process for the interface; call before the QGuiApplication is created.
// Screenshots render offscreen, so they need no display.
void prepareInterface(const UiOptions& options);

// The application: the window with the root view over the one monitor, the lifecycle that
// starts and stops the monitor with the window, and the orderly way out.
class CorvaneApp : public QObject {
    Q_OBJECT
public:
    CorvaneApp(PowerMonitor& monitor, UiOptions options = {}, QObject* parent = nullptr);
    ~CorvaneApp() override;

    // Builds the window and shows it; false when the interface cannot be loaded (the
    // reasons are in errors()).
    bool show();
    // Runs until the window closes or the application quits (the command line turns
    // SIGINT and SIGTERM into a quit), or, with a screenshot folder, until the pictures
    // are written. The exit code.
    int exec();

    QStringList errors() const { return m_errors; }
    QQuickView* window() const { return m_view.get(); }
    MonitorModel& model() const { return *m_model; }
    Palette* palette() const;
    SceneLifecycle& lifecycle() const { return *m_lifecycle; }

private Q_SLOTS:
    void updateTitle();

private:
    int takeScreenshots();
    void placeWindow();
    void rememberWindow();
    // Follows whether the window is on screen: a minimised or hidden window draws nothing.
    bool eventFilter(QObject* watched, QEvent* event) override;

    PowerMonitor& m_monitor;
    UiOptions m_options;
    std::unique_ptr<MonitorModel> m_model;
    std::unique_ptr<ScreenInhibitor> m_inhibitor;
    std::unique_ptr<SceneLifecycle> m_lifecycle;
    std::unique_ptr<QQuickView> m_view;
    QStringList m_errors;
    std::optional<QSize> m_rememberedSize; // what the window state held at the start
    bool m_shutDown = false;
};

// Shows the tab `index` in every window of the program, closing the settings sheet over it.
void showWindowPage(int index);

// The interface from start to end: shows the window over `monitor` and runs it (or takes
// the screenshots). Needs a QGuiApplication. Returns the exit code.
int runInterface(PowerMonitor& monitor, const UiOptions& options);

} // namespace corvane
