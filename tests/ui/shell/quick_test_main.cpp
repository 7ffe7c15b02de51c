// Qt Quick Test runner for the component tests in qml/: makes the Corvane module
// importable and draws with the software renderer, as offscreen runs do.
#include "ui/thermal/heat_map_spot.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QtQuickTest>

// Rows as the page models hand them over, built from QML (Qt 6.4 builds no value type from a
// JavaScript object). The tests know it as `rows`.
class Rows : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    Q_INVOKABLE corvane::HeatMapSpot heatMapSpot(double x, double y, double celsius) const {
        return {QString(), QString(), x, y, celsius, QString()};
    }
};

class Setup : public QObject {
    Q_OBJECT
public Q_SLOTS:
    void applicationAvailable() { QQuickStyle::setStyle(QStringLiteral("Basic")); }
    void qmlEngineAvailable(QQmlEngine* engine) {
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        engine->rootContext()->setContextProperty(QStringLiteral("rows"), new Rows(engine));
    }
};

QUICK_TEST_MAIN_WITH_SETUP(ui_qml, Setup)

#include "quick_test_main.moc"
