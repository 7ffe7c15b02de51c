// The yardstick for the program's running cost: the smallest Qt Quick program that does what
// a monitor must do at the least, a window of Corvane's size whose one Text changes once a
// second. It is built the way Corvane is (the same QML module machinery, the same style), so
// that bench/app_cost compares Corvane's own work and not Qt's fixed price.
#include <QGuiApplication>
#include <QQuickStyle>
#include <QQuickView>

int main(int argc, char* argv[]) {
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    QGuiApplication app(argc, argv);
    QQuickView view;
    view.setTitle(QStringLiteral("cost baseline"));
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.resize(390, 844);
    view.setSource(QUrl(QStringLiteral("qrc:/qt/qml/CostBaseline/Main.qml")));
    if (view.status() != QQuickView::Ready) return 1;
    view.show();
    return QGuiApplication::exec();
}
