// The whole interface, offscreen, over a monitor of fake readers.
#include "fakes.h"
#include "model/registry_keys.h"
#include "monitor/power_monitor.h"
#include "pd_menu_entry.h"
#include "sessions/session_json.h"
#include "sessions/session_store.h"
#include "ui/adapter/adapter_page.h"
#include "ui/adapter/adapter_rules.h"
#include "ui/components/icons.h"
#include "ui/components/palette.h"
#include "ui/components/platform_texts.h"
#include "ui/components/view_rules_qml.h"
#include "ui/devices/devices_page.h"
#include "ui/history/history_page.h"
#include "ui/power/power_page.h"
#include "ui/shell/corvane_app.h"
#include "ui/shell/desktop_window.h"
#include "ui/shell/monitor_model.h"
#include "ui/shell/screenshots.h"

#include <QAccessible>
#include <QDir>
#include <QDirIterator>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QMetaEnum>
#include <QPalette>
#include <QQuickItem>
#include <QQuickView>
#include <QRawFont>
#include <QRegularExpression>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace corvane;
using namespace corvane::testing;

namespace {

// Every message that comes from QML (a load error, a binding warning, console output).
QStringList qmlMessages;

void collect(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    const QString category = QString::fromLatin1(context.category ? context.category : "");
    const bool fromQml = category.startsWith(QLatin1String("qml")) ||
                         category.startsWith(QLatin1String("js")) ||
                         category.startsWith(QLatin1String("qt.qml")) ||
                         message.contains(QLatin1String(".qml")) ||
                         message.contains(QLatin1String("qrc:/"));
    if (type != QtDebugMsg && type != QtInfoMsg && fromQml) qmlMessages.append(message);
    fprintf(stderr, "%s\n", qPrintable(message));
}

// A monitor of fake readers with its files in a temporary folder.
struct Rig {
    QTemporaryDir dir;
    FakePlatform fakes;
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    std::unique_ptr<PowerMonitor> monitor;

    MonitorOptions options() const { return monitorOptionsIn(dir); }
    // With `stored` in the session file before the monitor reads it.
    explicit Rig(const std::vector<ChargeSession>& stored = {}) {
        if (!stored.empty()) {
            QFile file(dir.filePath(QStringLiteral("charge-sessions.json")));
            if (file.open(QIODevice::WriteOnly)) file.write(*encodeSessions(stored));
        }
        monitor = std::make_unique<PowerMonitor>(fakes.make(), clock, options());
        QTRY_VERIFY(monitor->isLoaded());
    }
    void charging() {
        fakes.battery->setState(true, 64, true, 2000);
        fakes.sensors->setInput(12.0);
    }
    // The readers' state for one of the power page's cases (see powerPageShowsEachState).
    void arrange(const QString& state) {
        FakeBattery& battery = *fakes.battery;
        FakeSensors& sensors = *fakes.sensors;
        const Reading skin{QStringLiteral("Skin temp"), Reading::Kind::temperature, 31.0, 0};
        const auto voltage = [](QLatin1StringView name, double v) {
            return Reading{QString(name), Reading::Kind::voltage, v, 0};
        };
        sensors.readings = {skin};
        if (state == QLatin1String("wired") || state == QLatin1String("throttled")) {
            battery.setState(true, 64, true, 2000); // 8 W into the cell
            sensors.setInput(12.0, {skin});
            fakes.thermal->state = state == QLatin1String("throttled") ? 2 : 0;
        } else if (state == QLatin1String("wireless")) {
            battery.setState(true, 64, true, 1200); // 4.8 W into the cell
            sensors.readings = {voltage(keys::reading::wirelessInputVoltage, 9.0), skin};
        } else if (state == QLatin1String("drawing") || state == QLatin1String("lowPower")) {
            battery.setState(false, 64, false, -450); // 1.8 W drawn
            fakes.thermal->lowPower = state == QLatin1String("lowPower");
        } else if (state == QLatin1String("estimate")) {
            // 1 % every ten minutes of a 15 Wh battery: 0.9 W.
            for (int step = 0; step < 3; ++step) {
                battery.setState(false, 80 - step, false);
                clock->set(Timestamp{800000000.0 + 600.0 * step});
                monitor->refresh();
            }
        } else if (state == QLatin1String("silent")) {
            battery.setState(false, 64, false);
        } else if (state == QLatin1String("noSensors")) {
            battery.setState(true, 64, true);
            sensors.readings.clear();
        } else if (state == QLatin1String("onHold")) {
            battery.setState(true, 80, false); // no current reported: the hold is inferred
        } else if (state == QLatin1String("noBattery")) {
            battery.registry = std::nullopt;
            battery.adapter = PropertyDictionary{{keys::adapter::source, QStringLiteral("Mains")}};
        }
    }
};

// The item called `name` under `root`, also among the items a Repeater made (which have
// no QObject parent).
QQuickItem* child(QQuickItem* root, const char* name) {
    if (root->objectName() == QLatin1String(name)) return root;
    for (QQuickItem* item : root->childItems()) {
        if (QQuickItem* found = child(item, name)) return found;
    }
    return nullptr;
}

// How many visible items called `name` there are under `root`.
int countChildren(QQuickItem* root, const char* name) {
    int n = root->objectName() == QLatin1String(name) && root->isVisible() ? 1 : 0;
    for (QQuickItem* item : root->childItems()) n += countChildren(item, name);
    return n;
}

// The text of the item called `name` under `root`; "" when it is missing or hidden.
QString visibleText(QQuickItem* root, const char* name) {
    QQuickItem* item = child(root, name);
    return item && item->isVisible() ? item->property("text").toString() : QString();
}

void click(QQuickView* view, QQuickItem* item) {
    QVERIFY(item);
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(view, Qt::LeftButton, {}, centre.toPoint());
}

// Tests leave the screen of whoever runs them alone.
UiOptions quiet() {
    UiOptions options;
    options.holdScreen = false;
    return options;
}

// Runs the window until its pictures of every page, one tick in, are in `directory`.
bool takeScreenshots(Rig& rig, const QString& directory) {
    UiOptions options = quiet();
    options.screenshotDirectory = directory;
    options.screenshotTicks = 1;
    CorvaneApp app(*rig.monitor, options);
    return app.show() && app.exec() == 0;
}

// The texts of tab `index` after the first tick, whole page, in reading order.
QStringList pageTexts(Rig& rig, int index) {
    CorvaneApp app(*rig.monitor, quiet());
    if (!app.show()) return {QStringLiteral("the interface did not load")};
    if (!QTest::qWaitFor([&] { return rig.monitor->tick() >= 1; })) return {};
    rig.monitor->stop();
    // As the screenshot run does it: the scheme set, the page shown and grown to its length.
    app.palette()->setAppearance(QStringLiteral("light"));
    QTest::qWait(300);
    QQuickItem* page = screenshots::pages().at(static_cast<std::size_t>(index)).show(
        app.window()->rootObject());
    screenshots::fitWholePage(*app.window(), page);
    app.window()->grabWindow(); // the texts where they are drawn, layouts polished
    const QStringList texts = screenshots::readingOrder(screenshots::visibleTexts(page));
    qDebug().noquote() << texts.join(QLatin1String(" | "));
    return texts;
}

// A finished charge of an hour from "Desk charger", 23 % to 80 %: 10 Wh from the charger,
// 8 Wh into the cell, measured for 40 minutes.
ChargeSession finishedDeskCharge() {
    ChargeSession s;
    s.id = QUuid::createUuid();
    s.start = Timestamp::fromSince2001(699990000.0);
    s.end = s.start + 3600.0;
    s.startPercent = 23;
    s.endPercent = 80;
    s.totals = {10.0, 8.0, 2000.0, 2400.0};
    s.peakInputWatts = 20.0;
    s.adapterName = QStringLiteral("Desk charger");
    return s;
}

// Whether `texts` holds `run` one after another.
bool contiguous(const QStringList& texts, const QStringList& run) {
    for (qsizetype i = 0; i + run.size() <= texts.size(); ++i) {
        if (texts.mid(i, run.size()) == run) return true;
    }
    return false;
}

} // namespace

class UiTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        qInstallMessageHandler(collect);
        prepareInterface({});
    }
    void init() { qmlMessages.clear(); }
    void cleanup() { QVERIFY2(qmlMessages.isEmpty(), qPrintable(qmlMessages.join('\n'))); }

    void everyIconHasAGlyphInTheFont() {
        const QString family = icons::loadFont();
        QFont font(family);
        font.setPixelSize(24);
        QCOMPARE(QFontInfo(font).family(), family);
        const QRawFont raw = QRawFont::fromFont(font);
        QVERIFY(raw.isValid());
        for (const QString& name : icons::names()) {
            const char32_t cp = *icons::codepoint(name);
            QVERIFY2(raw.supportsCharacter(cp), qPrintable(name));
        }
    }

    void figuresHaveDigitsOfEqualWidth() {
        for (const QString& family : {ViewRules::roundedFamily(), ViewRules::monoFamily()}) {
            QFont font(family);
            font.setPixelSize(20);
            QCOMPARE(QFontInfo(font).family(), family);
            const QFontMetricsF metrics(font);
            const qreal zero = metrics.horizontalAdvance(QLatin1Char('0'));
            for (char digit = '1'; digit <= '9'; ++digit)
                QCOMPARE(metrics.horizontalAdvance(QLatin1Char(digit)), zero);
        }
    }

    void paletteFollowsTheSystemColourScheme() {
        Palette palette; // follows the system
        const QPalette original = QGuiApplication::palette();
        QPalette dark = original;
        dark.setColor(QPalette::Window, QColor(30, 30, 30));
        QGuiApplication::setPalette(dark);
        QTRY_VERIFY(palette.isDark());
        QCOMPARE(palette.charger(), QColor(53, 223, 255));
        palette.setAppearance(QStringLiteral("light")); // forced, whatever the system says
        QVERIFY(!palette.isDark());
        palette.setAppearance(QStringLiteral("system"));
        QVERIFY(palette.isDark());
        QGuiApplication::setPalette(original);
        QTRY_VERIFY(!palette.isDark());
    }

    // The monitor model carries only what the screens read: each of its properties and
    // invokables is used as `monitor.name` by some QML file of the interface.
    void monitorModelHoldsOnlyWhatQmlReads() {
        QString qml;
        QDirIterator files(QStringLiteral(CORVANE_SOURCE_DIR "/src/ui"), {QStringLiteral("*.qml")},
                           QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            QVERIFY(file.open(QIODevice::ReadOnly));
            qml += QString::fromUtf8(file.readAll());
        }
        QVERIFY(qml.contains(QLatin1String("monitor.")));
        const QMetaObject& meta = MonitorModel::staticMetaObject;
        QStringList names;
        for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i)
            names << QString::fromLatin1(meta.property(i).name());
        for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
            if (meta.method(i).methodType() == QMetaMethod::Method)
                names << QString::fromLatin1(meta.method(i).name());
        }
        QStringList unread;
        for (const QString& name : names) {
            const QRegularExpression use(QStringLiteral("\\bmonitor\\.%1\\b").arg(name));
            if (!qml.contains(use)) unread << name;
        }
        QVERIFY2(unread.isEmpty(), qPrintable(QStringLiteral("no QML reads ") + unread.join(", ")));
    }

    // Builds the whole interface, visits every tab and the settings sheet, in both
    // appearances; any QML error or warning fails the test (see cleanup()).
    void wholeInterfaceLoadsWithoutWarnings() {
        Rig rig;
        rig.charging();
        CorvaneApp app(*rig.monitor, quiet());
        QVERIFY2(app.show(), qPrintable(app.errors().join('\n')));
        QTRY_VERIFY(rig.monitor->tick() >= 1);
        QQuickItem* root = app.window()->rootObject();
        QVERIFY(root);
        for (const QString& appearance : {QStringLiteral("light"), QStringLiteral("dark")}) {
            app.palette()->setAppearance(appearance);
            for (int i = 0; i < 5; ++i) {
                root->setProperty("currentIndex", i);
                QTest::qWait(30);
                QVERIFY(!app.window()->grabWindow().isNull());
            }
            QMetaObject::invokeMethod(root, "openSettings");
            QTRY_VERIFY(root->property("settingsOpen").toBool());
            QMetaObject::invokeMethod(root, "closeSettings");
        }
    }

    void tabsSwitchOnTap() {
        Rig rig;
        CorvaneApp app(*rig.monitor, quiet());
        QVERIFY(app.show());
        QQuickItem* root = app.window()->rootObject();
        QCOMPARE(root->property("currentIndex").toInt(), 0);
        click(app.window(), child(root, "tab4"));
        QCOMPARE(root->property("currentIndex").toInt(), 4);
        click(app.window(), child(root, "tab1"));
        QCOMPARE(root->property("currentIndex").toInt(), 1);
    }

    // --page opens the window on its page; the indicator's menu later brings it to another,
    // closing the settings sheet that was over it.
    void windowOpensOnItsPageAndIsBroughtToAnother() {
        Rig rig;
        UiOptions options = quiet();
        options.startPage = 4;
        CorvaneApp app(*rig.monitor, options);
        QVERIFY(app.show());
        QQuickItem* root = app.window()->rootObject();
        QCOMPARE(root->property("currentIndex").toInt(), 4);
        QVERIFY(child(root, "historyTab"));
        QMetaObject::invokeMethod(root, "openSettings");
        QVERIFY(root->property("settingsOpen").toBool());
        showWindowPage(1);
        QCOMPARE(root->property("currentIndex").toInt(), 1);
        QVERIFY(!root->property("settingsOpen").toBool());
    }

    // The window opens with only the page it shows; another tab's page is made when the
    // tab is first shown and kept when it is left, the settings sheet when first opened.
    void pagesAreMadeWhenFirstShown() {
        Rig rig;
        rig.fakes.battery->setState(false, 64, false);
        CorvaneApp app(*rig.monitor, quiet());
        QVERIFY(app.show());
        QQuickItem* root = app.window()->rootObject();
        QVERIFY(child(root, "powerRing"));
        QVERIFY(!child(root, "railsPanel"));
        QVERIFY(!child(root, "historyTab"));
        QVERIFY(!child(root, "settingsView"));
        click(app.window(), child(root, "tab2"));
        QQuickItem* rails = child(root, "railsPanel");
        QVERIFY(rails && rails->isVisible());
        click(app.window(), child(root, "tab0"));
        QCOMPARE(child(root, "railsPanel"), rails);
        QVERIFY(!rails->isVisible());
        QVERIFY(!child(root, "historyTab"));
        QMetaObject::invokeMethod(root, "openSettings");
        QVERIFY(child(root, "settingsView"));
    }

    // The gear opens the sheet; the toggle and the stepper write the preferences at once;
    // "Done" closes it.
    void settingsSheetChangesAndStoresBothPreferences() {
        Rig rig;
        rig.fakes.battery->setState(false, 64, false); // a battery that states no capacity
        CorvaneApp app(*rig.monitor, quiet());
        QVERIFY(app.show());
        QQuickView* view = app.window();
        QQuickItem* root = view->rootObject();

        click(view, child(root, "settingsButton"));
        QVERIFY(root->property("settingsOpen").toBool());
        QTest::qWait(400); // the sheet slides up

        click(view, child(root, "keepScreenOnToggle"));
        QCOMPARE(rig.monitor->keepScreenAwakeWhileCharging(), false);
        click(view, child(root, "stepDown"));
        QCOMPARE(rig.monitor->configuredBatteryWattHours(), 14.9);
        QCOMPARE(child(root, "batteryWattHoursText")->property("text").toString(),
                 QStringLiteral("14.9 Wh"));
        {
            QSettings stored(rig.options().settingsFile, QSettings::IniFormat);
            QCOMPARE(stored.value(QStringLiteral("keepScreenAwakeWhileCharging")).toBool(), false);
            QCOMPARE(stored.value(QStringLiteral("batteryWattHours")).toDouble(), 14.9);
        }

        click(view, child(root, "doneButton"));
        QVERIFY(!root->property("settingsOpen").toBool());
        QCOMPARE(rig.monitor->configuredBatteryWattHours(), 14.9);
    }

    void deviceFactsFollowTheSnapshot() {
        Rig rig;
        PropertyDictionary registry;
        registry[keys::registry::designCapacity] = std::int64_t{3274};
        registry[keys::registry::nominalChargeCapacity] = std::int64_t{2950};
        rig.fakes.battery->registry = registry;
        CorvaneApp app(*rig.monitor, quiet());
        QVERIFY(app.show());
        QQuickItem* root = app.window()->rootObject();
        QTRY_VERIFY(rig.monitor->tick() >= 1);
        // The settings sheet is made when it is first opened.
        QMetaObject::invokeMethod(root, "openSettings");
        // The views take a tick's figures on the next turn of the event loop.
        QTRY_COMPARE(child(root, "batteryHealthRow")->property("value").toString(),
                     QStringLiteral("90%"));
        QVERIFY(!child(root, "cycleCountRow")->property("visible").toBool());
        QQuickItem* note = child(root, "designCapacityNote");
        QVERIFY(note->property("text").toString().contains(QStringLiteral("3274 mAh")));
    }

    // Every page whole, in both appearances, and beside the pictures one text file per
    // page with what the page says.
    void screenshotsOfEveryPageInBothAppearances() {
        Rig rig;
        rig.charging();
        QTemporaryDir out;
        QVERIFY(takeScreenshots(rig, out.path()));
        QCOMPARE(rig.monitor->tick(), 1); // held at the asked tick while the pictures are taken
        const QDir dir(out.path());
        const QStringList pages = {"power", "thermal", "adapter", "devices", "history", "settings"};
        // Each page whole at the phone width, and in a desktop window, in both schemes.
        QCOMPARE(dir.entryList({QStringLiteral("*.png")}).size(), pages.size() * 4);
        QCOMPARE(dir.entryList({QStringLiteral("*.txt")}).size(), pages.size());
        for (const QString& page : pages) {
            for (const char* appearance : {"-light.png", "-dark.png"}) {
                const QImage image(dir.filePath(page + QLatin1String(appearance)));
                QCOMPARE(image.width() / image.devicePixelRatio(), 390.0);
                QVERIFY(image.height() / image.devicePixelRatio() >= 844.0);
            }
            for (const char* appearance : {"-desktop-light.png", "-desktop-dark.png"}) {
                const QImage image(dir.filePath(page + QLatin1String(appearance)));
                QCOMPARE(image.size() / image.devicePixelRatio(), desktop::desktopSize);
            }
            QFile texts(dir.filePath(page + QStringLiteral(".txt")));
            QVERIFY(texts.open(QIODevice::ReadOnly));
            const QString all = QString::fromUtf8(texts.readAll());
            QVERIFY2(!all.isEmpty(), qPrintable(page));
            for (const QChar c : all) // the icon font's glyphs are not text
                QVERIFY2(c.category() != QChar::Other_PrivateUse, qPrintable(page));
        }
        // The two appearances really differ.
        QVERIFY(QImage(dir.filePath(QStringLiteral("power-light.png"))) !=
                QImage(dir.filePath(QStringLiteral("power-dark.png"))));
    }

    // The settings page is longer than a screen: its picture holds all of it, and its
    // texts run to the last line of the page, as drawn (titles upper-cased).
    void screenshotTextsReadThePageWholeInReadingOrder() {
        Rig rig;
        rig.fakes.battery->setState(false, 64, false);
        QTemporaryDir out;
        QVERIFY(takeScreenshots(rig, out.path()));
        QFile file(QDir(out.path()).filePath(QStringLiteral("settings.txt")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
        const auto position = [&](const QString& text) { return lines.indexOf(text); };
        QCOMPARE(lines.first(), QStringLiteral("Done"));
        QCOMPARE(lines.at(1), QStringLiteral("Settings"));
        QVERIFY(position("RECORDING") > 1);
        QVERIFY(position("Keep the screen on while charging") > position("RECORDING"));
        QVERIFY(position("BATTERY ENERGY") > position("Keep the screen on while charging"));
        QVERIFY(position("ABOUT") > position("BATTERY ENERGY"));
        QCOMPARE(lines.last(), ViewRules().text(QStringLiteral("settings.about.caveat")));
        const QImage picture(QDir(out.path()).filePath(QStringLiteral("settings-light.png")));
        QVERIFY(picture.height() / picture.devicePixelRatio() > 844.0);
    }

    // Tab reaches every control of every page, from the top down, and each one it reaches
    // has a name a screen reader can say.
    void keyboardReachesEveryControlWithANameTopDown() {
        QAccessible::setActive(true); // the controls give their names to the accessibility layer
        Rig rig({finishedDeskCharge()});
        rig.charging();
        CorvaneApp app(*rig.monitor, quiet());
        QVERIFY(app.show());
        QQuickView* view = app.window();
        view->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(view));
        QQuickItem* root = view->rootObject();
        for (const screenshots::Page& page : screenshots::pages()) {
            QQuickItem* shown = page.show(root);
            QVERIFY2(shown, qPrintable(page.name));
            QTest::qWait(50);
            QStringList unnamed, outOfOrder;
            QSet<QQuickItem*> seen;
            int reached = 0;
            double lastTop = -1e9;
            for (QQuickItem* item = root->nextItemInFocusChain(true); item && !seen.contains(item);
                 item = item->nextItemInFocusChain(true)) {
                seen.insert(item);
                if (!item->isVisible() || !item->activeFocusOnTab()) continue;
                ++reached;
                QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(item);
                const QString name = accessible ? accessible->text(QAccessible::Name) : QString();
                const QString what = QStringLiteral("%1 %2").arg(
                    QString::fromUtf8(item->metaObject()->className()), item->objectName());
                if (name.trimmed().isEmpty()) unnamed << what;
                // Within the page, from the top down (controls on one line, such as a
                // stepper's two buttons, share a top); the tab bar below comes after it.
                if (!shown->isAncestorOf(item)) continue;
                const double top = item->mapToScene(QPointF(0, 0)).y();
                if (top < lastTop - 4.0) outOfOrder << QStringLiteral("%1 (%2)").arg(name, what);
                lastTop = top;
            }
            QVERIFY2(reached > 0, qPrintable(page.name));
            QVERIFY2(unnamed.isEmpty(),
                     qPrintable(page.name + QStringLiteral(": unnamed ") + unnamed.join(", ")));
            QVERIFY2(outOfOrder.isEmpty(),
                     qPrintable(page.name + QStringLiteral(": above the one before ") +
                                outOfOrder.join(", ")));
            if (page.leave) page.leave(root);
            QTest::qWait(50);
        }
    }

    // With a finished session the screenshot run also takes its page, and its text file
    // holds the session's figures as the page draws them.
    void screenshotsTakeTheNewestFinishedSession() {
        Rig rig({finishedDeskCharge()});
        QTemporaryDir out;
        QVERIFY(takeScreenshots(rig, out.path()));
        QFile file(QDir(out.path()).filePath(QStringLiteral("history-detail.txt")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
        for (const char* text : {"Desk charger", "10.00", "8.00", "2.00", "+57", "80", "1h 00m"})
            QVERIFY2(lines.contains(QString::fromUtf8(text)), text);
        QVERIFY(lines.join('\n').contains(QStringLiteral("Measured for 40m 00s of 1h 00m")));
        QVERIFY(QFile::exists(QDir(out.path()).filePath(QStringLiteral("history-detail-dark.png"))));
    }

    // The history tab: a row opens its detail page, whose trash button deletes the session
    // and goes back with an undo on offer; undo brings it back; delete all empties the list.
    void historyRowOpensDeletesUndoesAndDeletesAll() {
        std::vector<ChargeSession> stored(2);
        for (int i = 0; i < 2; ++i) {
            ChargeSession& s = stored[static_cast<std::size_t>(i)];
            s.id = QUuid::createUuid();
            s.start = Timestamp::fromSince2001(699990000.0 - i * 86400.0);
            s.end = s.start + 3600.0;
            s.totals = {10.0, 8.0, 2000.0, 3600.0};
            s.peakInputWatts = 20.0;
            s.adapterName = i == 0 ? QStringLiteral("Desk charger") : QStringLiteral("Travel charger");
            s.samples.resize(3);
            for (int k = 0; k < 3; ++k) s.samples[static_cast<std::size_t>(k)].offset = k * 5.0;
        }
        Rig rig(stored);
        QCOMPARE(rig.monitor->sessions().size(), std::size_t{2});
        CorvaneApp app(*rig.monitor, quiet());
        QVERIFY(app.show());
        QQuickView* view = app.window();
        QQuickItem* root = view->rootObject();
        QQuickItem* scene = view->contentItem();
        click(view, child(root, "tab4"));
        QQuickItem* tab = child(root, "historyTab");

        click(view, child(root, "sessionRow0"));
        QTRY_COMPARE(tab->property("depth").toInt(), 2);
        QTRY_COMPARE(child(root, "detailTitle")->property("text").toString(),
                     QStringLiteral("Desk charger"));
        QTRY_VERIFY(!tab->property("busy").toBool()); // slid in; taps reach the page

        click(view, child(root, "deleteSessionButton"));
        QTRY_COMPARE(tab->property("depth").toInt(), 1);
        QTRY_VERIFY(child(root, "undoBar")->isVisible());
        QTRY_VERIFY(!child(root, "sessionRow1"));
        QCOMPARE(child(root, "sessionRow0")->property("row").value<ChargeSessionRow>().title,
                 QStringLiteral("Travel charger"));
        QCOMPARE(rig.monitor->sessions().size(), std::size_t{2}); // still in the file

        click(view, child(root, "undoButton"));
        QTRY_VERIFY(child(root, "sessionRow1"));
        QVERIFY(!child(root, "undoBar")->isVisible());
        QTest::qWait(HistoryPage::undoMilliseconds + 300);
        QCOMPARE(rig.monitor->sessions().size(), std::size_t{2});

        click(view, child(root, "deleteAllButton"));
        QTRY_VERIFY(child(scene, "confirmDeleteAll") && child(scene, "confirmDeleteAll")->isVisible());
        click(view, child(scene, "confirmDeleteAll"));
        QTRY_VERIFY(rig.monitor->sessions().empty());
        QTRY_VERIFY(child(root, "emptyPanel")->isVisible());
        QVERIFY(!child(root, "sessionRow0"));
        QVERIFY(!child(root, "deleteAllButton")->isEnabled());
    }

    // The adapter and devices pages, state by state, read back as the screenshot run reads
    // them: the texts a person sees, in reading order.
    void adapterPageConnectedWithItsMenu() {
        Rig rig;
        rig.charging();
        PropertyDictionary adapter;
        adapter[keys::adapter::name] = QStringLiteral("ucsi-source-psy-USBC000:001");
        adapter[keys::adapter::manufacturer] = QStringLiteral("VID 0x17ef");
        adapter[keys::adapter::source] = QStringLiteral("USB-C PD");
        adapter[keys::adapter::pdMenu] = PropertyList{
            menuEntry(1, "fixed", 5000, 3000), menuEntry(2, "fixed", 20000, 3250),
            menuEntry(3, "programmable", 21000, 5000, 3300)};
        adapter[keys::adapter::pdMenuIndex] = std::int64_t{2};
        adapter[keys::adapter::watts] = std::int64_t{65};
        rig.fakes.battery->adapter = adapter;
        const QStringList texts = pageTexts(rig, 2);
        QVERIFY(!texts.contains(QStringLiteral("ucsi-source-psy-USBC000:001")));
        QVERIFY(!texts.contains(QStringLiteral("Name")));
        // Draw vs rating: 12 W of 65 W, a caution bar and advice.
        QVERIFY(contiguous(texts, {"12.0", "W", "of", "65", "W rated"}));
        QVERIFY(contiguous(texts, {"Adapter utilisation", "18%"}));
        QVERIFY(texts.contains(view::adviceText(view::Advice::underRating)));
        QVERIFY(contiguous(texts, {"Negotiated max", "20.0 V × 3.25 A"}));
        QVERIFY(contiguous(texts, {"Transport", "USB-C"}));
        QVERIFY(contiguous(texts, {"ADVERTISED PROFILES", "3"}));
        QVERIFY(contiguous(texts, {"5.0 V × 3.00 A", "15 W"}));
        QVERIFY(contiguous(texts, {"3.3–21.0 V × 5.00 A", "PPS", "105 W"}));
        QVERIFY(contiguous(texts, {"Charger input", "5.00 V", "×", "2.40 A", "12.0 W"}));
        QVERIFY(contiguous(texts, {"Battery", "—", "×", "—", "—"}));
        QVERIFY(!texts.contains(QStringLiteral("NOT CONNECTED")));

        // The same rows as the page model hands them over, with their tints.
        using Tint = Palette::Tint;
        const AdapterPage page(*rig.monitor);
        QCOMPARE(page.glow(), Tint::Charger);
        QCOMPARE(page.utilisationTint(), Tint::Caution);
        const auto profiles = page.profiles();
        QCOMPARE(profiles.size(), 3);
        QVERIFY(!profiles[0].active && profiles[1].active && !profiles[2].active);
        QCOMPARE(profiles[2].mark, QStringLiteral("PPS"));
        const auto rails = page.rails();
        QCOMPARE(rails.size(), 3);
        QCOMPARE(rails[0].id, QStringLiteral("usb"));
        QCOMPARE(rails[0].tint, Tint::Charger);
        QVERIFY(!rails[0].voltageMissing && !rails[0].currentMissing);
        QCOMPARE(rails[1].tint, Tint::Wireless);
        QCOMPARE(rails[2], (AdapterRail{"battery",
                                        platform_text::text(QStringLiteral("adapter.rail.battery")),
                                        "—", "—", "—", true, true, Tint::Cell}));
    }

    void adapterPageNotConnected() {
        Rig rig;
        rig.fakes.battery->setState(false, 64, false);
        const QStringList texts = pageTexts(rig, 2);
        QCOMPARE(texts, QStringList({"Adapter", "NOT CONNECTED",
                                     platform_text::text(QStringLiteral("adapter.notConnected")),
                                     "LIVE RAILS", "Charger input", "—", "×", "—", "—",
                                     "Wireless input", "—", "×", "—", "—", "Battery", "—",
                                     "×", "—", "—"}));
    }

    // A pad with no input-current sensor: no draw, no bar, the wireless note instead of
    // advice, and no menu.
    void adapterPageWirelessWithoutInput() {
        Rig rig;
        rig.fakes.battery->setState(true, 50, true);
        PropertyDictionary adapter;
        adapter[keys::adapter::isWireless] = true;
        adapter[keys::adapter::voltage] = std::int64_t{9000};
        adapter[keys::adapter::current] = std::int64_t{1670};
        rig.fakes.battery->adapter = adapter;
        const QStringList texts = pageTexts(rig, 2);
        QVERIFY(contiguous(texts, {"—", "W", "of", "15", "W rated"}));
        QVERIFY(!texts.contains(QStringLiteral("Adapter utilisation")));
        QVERIFY(std::any_of(texts.begin(), texts.end(), [](const QString& t) {
            return t.startsWith(QLatin1String("Wireless charging has no input-current sensor"));
        }));
        QVERIFY(contiguous(texts, {"Transport", "Wireless"}));
        QVERIFY(contiguous(texts, {"Negotiated max", "9.0 V × 1.67 A"}));
        QVERIFY(texts.contains(platform_text::text(QStringLiteral("adapter.noProfiles"))));
    }

    // A barrel charger: no PD menu, no made-up "USB-C".
    void adapterPageWithoutAMenu() {
        Rig rig;
        rig.charging();
        PropertyDictionary adapter;
        adapter[keys::adapter::name] = QStringLiteral("AC");
        adapter[keys::adapter::source] = QStringLiteral("Mains");
        rig.fakes.battery->adapter = adapter;
        const QStringList texts = pageTexts(rig, 2);
        QVERIFY(contiguous(texts, {"Transport", "Mains"}));
        QVERIFY(!texts.contains(QStringLiteral("AC")));
        QVERIFY(contiguous(texts, {"ADVERTISED PROFILES",
                                   platform_text::text(QStringLiteral("adapter.noProfiles"))}));
        QVERIFY(contiguous(texts, {"—", "W rated"}));
    }

    void devicesPageWithoutAccessories() {
        Rig rig;
        rig.charging();
        const QStringList texts = pageTexts(rig, 3);
        QVERIFY(contiguous(texts, {"Devices", "THIS DEVICE"}));
        QVERIFY(contiguous(texts, {"Charging", "64", "%", "12.0 W in"}));
        QVERIFY(contiguous(texts, {"ACCESSORIES", "No connected accessory reports a battery level."}));
    }

    // UPower gone reads differently from "no accessories".
    void devicesPageWhenTheBridgeIsMissing() {
        Rig rig;
        rig.fakes.battery->setState(false, 64, false);
        rig.fakes.bridge->forcedStatus =
            BridgeStatus::frameworkMissing(QStringLiteral("UPower is not running on the system bus"));
        const QStringList texts = pageTexts(rig, 3);
        QVERIFY(contiguous(texts, {"ACCESSORIES",
                                   "Accessory battery levels can't be shown: UPower is not running "
                                   "on the system bus. They come from UPower."}));
        QVERIFY(contiguous(texts, {"on battery"}));
    }

    // Earbuds as three parts listed out of order: one card, the lowest level, one gauge per
    // part in Left, Right, Case order; a mouse on its own card after them.
    void devicesPageGroupsTheParts() {
        Rig rig;
        auto part = [](const char* id, std::int64_t parts, std::int64_t percent, bool charging) {
            ExternalBatteryDevice d;
            d.id = QString::fromLatin1(id);
            d.name = QStringLiteral("Buds Pro");
            d.groupName = QStringLiteral("buds");
            d.category = ExternalBatteryDevice::Category::headphone;
            d.parts = parts;
            d.percent = percent;
            d.isCharging = charging;
            d.transport = ExternalBatteryDevice::Transport::wireless;
            return d;
        };
        ExternalBatteryDevice mouse;
        mouse.id = QStringLiteral("mouse");
        mouse.name = QStringLiteral("MX Anywhere");
        mouse.vendor = QStringLiteral("Logitech");
        mouse.percent = 15;
        mouse.isLowBattery = true;
        rig.fakes.bridge->devices = {part("case", 4, 70, true), mouse, part("right", 2, 41, false),
                                     part("left", 1, 45, false)};
        const QStringList texts = pageTexts(rig, 3);
        QVERIFY(contiguous(texts, {"Buds Pro", "41", "%", "Wireless", "charging"}));
        QVERIFY(contiguous(texts, {"Left", "Right", "Case", "45%", "41%", "70%"}));
        QVERIFY(contiguous(texts, {"MX Anywhere", "15", "%", "Logitech", "low"}));
        QVERIFY(texts.indexOf(QStringLiteral("MX Anywhere")) > texts.indexOf(QStringLiteral("Case")));
        QVERIFY(!texts.contains(QStringLiteral("ACCESSORIES")));

        // The cards as the page model hands them over: the parts' gauges in the order
        // drawn, and each mark's tint.
        using Tint = Palette::Tint;
        const auto cards = DevicesPage(*rig.monitor).cards();
        QCOMPARE(cards.size(), 2);
        const AccessoryCard& buds = cards[0];
        QVERIFY(!buds.singleBar);
        QStringList gaugeLabels;
        for (const AccessoryPart& gauge : buds.gauges) gaugeLabels.append(gauge.label);
        QCOMPARE(gaugeLabels, (QStringList{"Left", "Right", "Case"}));
        QCOMPARE(buds.gauges[2].tint, Tint::Cell);
        QCOMPARE(buds.chips.size(), 2);
        QCOMPARE(buds.chips[0].tint, Tint::Muted); // "Wireless"
        QCOMPARE(buds.chips[1], (AccessoryChip{"charging", "bolt.fill", Tint::Cell, true}));
        const AccessoryCard& mouseCard = cards[1];
        QVERIFY(mouseCard.singleBar && mouseCard.gauges.isEmpty());
        QCOMPARE(mouseCard.barTint, Tint::Heat); // 15 %
        QCOMPARE(mouseCard.chips.size(), 2);
        QCOMPARE(mouseCard.chips[0], (AccessoryChip{"Logitech", "", Tint::Muted, false}));
        QCOMPARE(mouseCard.chips[1].tint, Tint::Heat); // "low"
    }

    // The Thermal page in the states that change what it shows.
    void thermalPageStates_data() {
        QTest::addColumn<qint64>("state");
        QTest::addColumn<bool>("external");
        QTest::addColumn<QStringList>("sensors"); // name=°C
        QTest::addColumn<QString>("stateName");
        QTest::addColumn<bool>("note");
        QTest::addColumn<int>("zonePanels");
        QTest::addColumn<int>("chips");
        QTest::newRow("no sensors") << qint64{0} << true << QStringList{}
                                    << QStringLiteral("Nominal") << false << 0 << 0;
        QTest::newRow("unknown state") << qint64{7} << false
                                       << QStringList{QStringLiteral("gas gauge battery=31")}
                                       << QStringLiteral("Unknown") << false << 1 << 1;
        QTest::newRow("throttled on charger")
            << qint64{2} << true
            << QStringList{QStringLiteral("gas gauge battery=39"), QStringLiteral("Charger TQ0j=47")}
            << QStringLiteral("Serious") << true << 2 << 2;
        QTest::newRow("throttled on battery") << qint64{2} << false
                                              << QStringList{QStringLiteral("gas gauge battery=39")}
                                              << QStringLiteral("Serious") << false << 1 << 1;
        QTest::newRow("zone without a hottest value")
            << qint64{0} << false
            << QStringList{QStringLiteral("PMU tcal=60"), QStringLiteral("gas gauge battery=30")}
            << QStringLiteral("Nominal") << false << 2 << 1;
    }
    void thermalPageStates() {
        QFETCH(qint64, state);
        QFETCH(bool, external);
        QFETCH(QStringList, sensors);
        QFETCH(QString, stateName);
        QFETCH(bool, note);
        QFETCH(int, zonePanels);
        QFETCH(int, chips);

        Rig rig;
        rig.fakes.thermal->state = state;
        rig.fakes.battery->setState(external, 64, external, external ? 2000 : -800);
        // A 60 W adapter: the 20 W drawn are well under its rating.
        if (external) rig.fakes.battery->adapter = PropertyDictionary{{QStringLiteral("Watts"), std::int64_t{60}}};
        std::vector<Reading> temperatures;
        for (const QString& sensor : sensors) {
            const QStringList parts = sensor.split(QLatin1Char('='));
            temperatures.push_back({parts[0], Reading::Kind::temperature, parts[1].toDouble(), 0});
        }
        rig.fakes.sensors->setInput(external ? 20.0 : 0.0, temperatures);
        CorvaneApp app(*rig.monitor, quiet());
        QVERIFY(app.show());
        QQuickItem* root = app.window()->rootObject();
        root->setProperty("currentIndex", 1);
        QTRY_VERIFY(rig.monitor->tick() >= 2);

        QCOMPARE(child(root, "thermalStateName")->property("text").toString(), stateName);
        QCOMPARE(child(root, "throttlingNote")->property("visible").toBool(), note);
        const bool hasSensors = !sensors.isEmpty();
        QCOMPARE(child(root, "noSensorsPanel")->property("visible").toBool(), !hasSensors);
        QCOMPARE(child(root, "heatMapPanel")->property("visible").toBool(), hasSensors);
        QCOMPARE(child(root, "hottestSensorPanel")->property("visible").toBool(), hasSensors);
        QCOMPARE(countChildren(root, "zonePanel"), zonePanels);
        QCOMPARE(countChildren(root, "heatChip"), chips);
        if (state > 3) {
            QCOMPARE(child(root, "severityFill")->property("visible").toBool(), false);
            QCOMPARE(child(root, "thermalStateIcon")->property("name").toString(),
                     QStringLiteral("questionmark.circle"));
        }
        // A zone without a hottest value has a panel without trailing text.
        if (QTest::currentDataTag() == QByteArray("zone without a hottest value")) {
            const auto zones = app.model().thermalPage()->zones();
            QCOMPARE(zones.size(), 2);
            QVERIFY(!zones[1].trailing.isValid());
        }
    }

    // The power page in each state it knows, over fake readers: what the ring says, which
    // pills, panels and notes show.
    void powerPageShowsEachState_data() {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("number");  // the ring's figure; "" for "no reading"
        QTest::addColumn<QString>("caption"); // "" for none
        QTest::addColumn<QStringList>("pills");
        QTest::addColumn<QStringList>("tints"); // the pills' palette tints, by name
        QTest::addColumn<QStringList>("shown"); // items that must be visible
        QTest::addColumn<QStringList>("hidden"); // items that must not
        const QStringList always = {QStringLiteral("batteryPanel"), QStringLiteral("livePanel")};
        QTest::newRow("wired") << "wired" << "12.0" << "from charger"
                               << QStringList{"Charging", "Nominal"}
                               << QStringList{"Charger", "Cell"}
                               << QStringList{"flowBar", "ringToCell"}
                               << QStringList{"throttleBanner", "wirelessNote", "sensorsPanel",
                                              "noSessionNote", "ringNoReading"};
        QTest::newRow("wireless") << "wireless" << "4.80" << "into battery"
                                  << QStringList{"Charging", "Wireless", "Nominal"}
                                  << QStringList{"Charger", "Wireless", "Cell"}
                                  << QStringList{"wirelessNote"}
                                  << QStringList{"flowBar", "ringToCell"};
        QTest::newRow("on battery, measured") << "drawing" << "1.80" << "drawn from battery"
                                              << QStringList{"On battery", "Nominal"}
                                              << QStringList{"Muted", "Cell"}
                                              << QStringList{"noSessionNote"}
                                              << QStringList{"flowBar", "ringToCell"};
        QTest::newRow("on battery, estimate")
            << "estimate" << "0.90" << "from battery (%-rate estimate)"
            << QStringList{"On battery", "Nominal"} << QStringList{"Muted", "Cell"}
            << QStringList{"noSessionNote"}
            << QStringList{"ringNoReading"};
        QTest::newRow("on battery, no reading") << "silent" << "" << ""
                                                << QStringList{"On battery", "Nominal"}
                                                << QStringList{"Muted", "Cell"}
                                                << QStringList{"ringNoReading"}
                                                << QStringList{"ringNumber", "ringCaption"};
        QTest::newRow("throttled") << "throttled" << "12.0" << "from charger"
                                   << QStringList{"Charging", "Serious"}
                                   << QStringList{"Charger", "Heat"}
                                   << QStringList{"throttleBanner"} << QStringList{};
        QTest::newRow("no sensors") << "noSensors" << "" << ""
                                    << QStringList{"Charging", "Nominal"}
                                    << QStringList{"Charger", "Cell"}
                                    << QStringList{"sensorsPanel", "ringNoReading"}
                                    << QStringList{"flowBar"};
        QTest::newRow("on hold, inferred")
            << "onHold" << "" << "" << QStringList{"Charging on hold", "inferred", "Nominal"}
            << QStringList{"Charger", "Caution", "Cell"}
            << QStringList{} << QStringList{"flowBar"};
        QTest::newRow("low power") << "lowPower" << "1.80" << "drawn from battery"
                                   << QStringList{"On battery", "Low Power", "Nominal"}
                                   << QStringList{"Muted", "Caution", "Cell"}
                                   << QStringList{} << QStringList{};
        // What the machine is, said once; nothing of a battery, a charge or a chart of
        // nothing measured.
        QTest::newRow("no battery") << "noBattery" << "" << ""
                                    << QStringList{"No battery, on mains power", "Nominal"}
                                    << QStringList{"Muted", "Cell"}
                                    << QStringList{"noBatteryNote"}
                                    << QStringList{"flowBar", "chargeLevel", "batteryPanel",
                                                   "powerRing", "powerPathPanel", "livePanel",
                                                   "sessionPanel"};
        Q_UNUSED(always);
    }
    void powerPageShowsEachState() {
        QFETCH(QString, state);
        QFETCH(QString, number);
        QFETCH(QString, caption);
        QFETCH(QStringList, pills);
        QFETCH(QStringList, tints);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, hidden);

        Rig rig;
        rig.arrange(state);
        CorvaneApp app(*rig.monitor, quiet());
        QVERIFY(app.show());
        QQuickItem* root = app.window()->rootObject();
        QTRY_VERIFY(rig.monitor->tick() >= 1);
        QTest::qWait(50);

        QQuickItem* ring = child(root, "powerRing");
        QVERIFY(ring);
        QCOMPARE(visibleText(ring, "ringNumber"), number);
        QCOMPARE(visibleText(ring, "ringCaption"), caption);
        // The page model hands the ring its figure and the line to the cell as drawn.
        const PowerPage* page = app.model().powerPage();
        QCOMPARE(page->ringNumber(), number);
        if (ring->isVisible())
            QCOMPARE(child(ring, "ringToCell")->isVisible(), page->ringToCellText().isValid());
        QStringList pillTexts;
        for (int i = 0; QQuickItem* pill = child(root, qPrintable(QStringLiteral("pill%1").arg(i)));
             ++i) {
            pillTexts.append(pill->property("text").toString());
        }
        QCOMPARE(pillTexts, pills);
        // Each pill is drawn in the colour its row's tint resolves to.
        const auto rows = app.model().powerPage()->pills();
        const auto tintKey = QMetaEnum::fromType<Palette::Tint>();
        const Palette* palette = Palette::of(app.window()->engine());
        QVERIFY(palette);
        QStringList rowTints;
        for (qsizetype i = 0; i < rows.size(); ++i) {
            rowTints.append(QString::fromLatin1(tintKey.valueToKey(int(rows[i].tint))));
            QQuickItem* pill = child(root, qPrintable(QStringLiteral("pill%1").arg(i)));
            QVERIFY(pill);
            QCOMPARE(pill->property("tint").value<QColor>(), palette->colour(rows[i].tint));
        }
        QCOMPARE(rowTints, tints);
        for (const QString& name : shown)
            QVERIFY2(child(root, qPrintable(name))->isVisible(), qPrintable(name));
        for (const QString& name : hidden) {
            QQuickItem* item = child(root, qPrintable(name));
            QVERIFY2(!item || !item->isVisible(), qPrintable(name));
        }
        // Whatever the state, the ring never shows a discharge as 0 W.
        QVERIFY(number != QStringLiteral("0.00") || state == QStringLiteral("wireless"));
    }

    void throttleBannerSaysForHowLong() {
        Rig rig;
        rig.arrange(QStringLiteral("throttled"));
        CorvaneApp app(*rig.monitor, quiet());
        QVERIFY(app.show());
        QQuickItem* root = app.window()->rootObject();
        QTRY_VERIFY(rig.monitor->tick() >= 1);
        rig.clock->advance(125.0);
        rig.monitor->refresh();
        QTRY_COMPARE(child(root, "throttleDuration")->property("text").toString(),
                     QStringLiteral("Serious for 2m 05s"));
    }

    // A desktop on mains with nothing changing: a second passing draws no frame, except on
    // the thermal page, whose time in the state counts each second; and a hidden window
    // draws nothing at all.
    void aSecondThatChangesNothingDrawsNoFrame_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("exposed");
        QTest::addColumn<bool>("counts"); // the page shows a text that counts time
        QTest::newRow("power") << 0 << true << false;
        QTest::newRow("thermal") << 1 << true << true;
        QTest::newRow("adapter") << 2 << true << false;
        QTest::newRow("devices") << 3 << true << false;
        QTest::newRow("history") << 4 << true << false;
        QTest::newRow("thermal, window hidden") << 1 << false << false;
    }
    void aSecondThatChangesNothingDrawsNoFrame() {
        QFETCH(int, page);
        QFETCH(bool, exposed);
        QFETCH(bool, counts);
        Rig rig;
        rig.arrange(QStringLiteral("noBattery"));
        rig.fakes.sensors->readings.clear();
        CorvaneApp app(*rig.monitor, quiet());
        QVERIFY(app.show());
        QQuickItem* root = app.window()->rootObject();
        QTRY_VERIFY(rig.monitor->tick() >= 1);
        // Every page made once, as a user who looked round leaves them; then the one asked.
        for (int i = 4; i >= 0; --i) root->setProperty("currentIndex", i);
        root->setProperty("currentIndex", page);
        const auto second = [&] {
            rig.clock->advance(1.0);
            rig.monitor->refresh();
            QTest::qWait(150);
        };
        for (int i = 0; i < 3; ++i) second(); // the page's first figures are drawn
        QTest::qWait(1000);                     // and the tab's change has eased out
        app.model().setWindowExposed(exposed);
        int frames = 0;
        connect(app.window(), &QQuickWindow::frameSwapped, this, [&] { ++frames; });
        constexpr int seconds = 4;
        for (int i = 0; i < seconds; ++i) second();
        if (counts) {
            QVERIFY(frames >= 1);
            QVERIFY(frames <= seconds);
        } else {
            QCOMPARE(frames, 0);
        }
    }

    // A wide window sets the panels out in two columns; a phone-wide one in one.
    void wideWindowFlowsPanelsIntoTwoColumns() {
        Rig rig;
        rig.charging();
        CorvaneApp app(*rig.monitor, quiet());
        QVERIFY(app.show());
        QQuickItem* root = app.window()->rootObject();
        QTRY_VERIFY(rig.monitor->tick() >= 1);
        QQuickItem* battery = child(root, "batteryPanel");
        QQuickItem* path = child(root, "powerPathPanel");
        QTRY_COMPARE(battery->x(), path->x()); // one column at 390 points
        app.window()->resize(1100, 800);
        QTRY_VERIFY(battery->width() < 600);
        QQuickItem* headline = child(root, "headlinePanel");
        QTRY_VERIFY(battery->mapToScene({}).x() != headline->mapToScene({}).x() ||
                    path->mapToScene({}).x() != battery->mapToScene({}).x());
        app.window()->resize(390, 844);
        QTRY_COMPARE(battery->mapToScene({}).x(), path->mapToScene({}).x());
    }

    // The keyboard of a desktop window, and the title that follows the page.
    void keyboardShowsTabsAndSettings() {
        Rig rig;
        UiOptions options = quiet();
        options.sourceTitle = QStringLiteral("Demo");
        options.sourceBadge = QStringLiteral("Demo");
        CorvaneApp app(*rig.monitor, options);
        QVERIFY(app.show());
        QQuickView* view = app.window();
        QQuickItem* root = view->rootObject();
        QCOMPARE(view->title(), QStringLiteral("Power — Demo — Corvane"));
        // Not only the title: the page itself says where its figures come from.
        QCOMPARE(visibleText(child(root, "sourceBadge"), "pillText"), QStringLiteral("Demo"));
        QTest::keyClick(view, Qt::Key_3, Qt::ControlModifier);
        QCOMPARE(root->property("currentIndex").toInt(), 2);
        QCOMPARE(view->title(), QStringLiteral("Adapter — Demo — Corvane"));
        QTest::keyClick(view, Qt::Key_Comma, Qt::ControlModifier);
        QTRY_VERIFY(root->property("settingsOpen").toBool());
        QTest::keyClick(view, Qt::Key_Escape);
        QTRY_VERIFY(!root->property("settingsOpen").toBool());
        // A tab chosen while the sheet is open closes the sheet to show it.
        QTest::keyClick(view, Qt::Key_Comma, Qt::ControlModifier);
        QTRY_VERIFY(root->property("settingsOpen").toBool());
        QTest::keyClick(view, Qt::Key_5, Qt::ControlModifier);
        QTRY_VERIFY(!root->property("settingsOpen").toBool());
        QCOMPARE(root->property("currentIndex").toInt(), 4);
    }

    // A first window opens at a desktop size that fits the screen, not at a phone's.
    void firstWindowOpensAtTheDesktopSize() {
        Rig rig;
        UiOptions options = quiet();
        options.desktopWindow = true;
        options.windowStateFile = rig.dir.filePath(QStringLiteral("window.ini"));
        CorvaneApp app(*rig.monitor, options);
        QVERIFY(app.show());
        const QSize available = app.window()->screen()->availableSize();
        QCOMPARE(app.window()->size(), desktop::defaultWindowSize(available));
        QVERIFY(app.window()->width() > 390);
    }

    // Last: they run the application's event loop to its end. Closing the window and
    // Ctrl+Q both end in order: the open session saved, the window's size kept for the
    // next run.
    void leavingSavesTheSessionAndTheWindowSize_data() {
        QTest::addColumn<bool>("byKeyboard");
        QTest::newRow("closeTheWindow") << false;
        QTest::newRow("ctrlQ") << true;
    }
    void leavingSavesTheSessionAndTheWindowSize() {
        QFETCH(bool, byKeyboard);
        Rig rig;
        rig.charging();
        UiOptions options = quiet();
        options.desktopWindow = true;
        options.windowStateFile = rig.dir.filePath(QStringLiteral("window.ini"));
        {
            CorvaneApp app(*rig.monitor, options);
            QVERIFY(app.show());
            app.window()->resize(700, 600);
            QTRY_VERIFY(rig.monitor->currentSession().has_value());
            QTimer::singleShot(0, app.window(), [&] {
                if (byKeyboard) QTest::keyClick(app.window(), Qt::Key_Q, Qt::ControlModifier);
                else app.window()->close();
            });
            QTimer::singleShot(10000, qApp, &QCoreApplication::quit); // never hang the run
            app.exec();
        }
        QVERIFY(!rig.monitor->isRunning());
        QFile file(rig.dir.filePath(QStringLiteral("charge-sessions.json")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const auto sessions = decodeSessions(file.readAll());
        QVERIFY(sessions.has_value());
        QCOMPARE(sessions->size(), std::size_t{1});
        QVERIFY(!sessions->front().end.has_value());
        QCOMPARE(desktop::readWindowState(options.windowStateFile).size, QSize(700, 600));
    }
};

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("corvane-tests"));
    QCoreApplication::setOrganizationName(QStringLiteral("corvane-tests"));
    UiTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ui_test.moc"
