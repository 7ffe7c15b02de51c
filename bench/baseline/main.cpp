// The yardstick for the program's running cost: the smallest Qt Quick program that does what
// a monitor must do at the least, a window whose one Text changes once a second. It is built
// the way Corvane is (the same QML module machinery), so that bench/app_cost compares
// Corvane's own work and not Qt's fixed price. Its size: the arguments WIDTH HEIGHT, else
// the phone's 390 x 844.
#include <QGuiApplication>
#include <QQuickView>

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    const QStringList arguments = QGuiApplication::arguments();
    const int width = arguments.size() > 2 ? arguments.at(1).toInt() : 390;
    const int height = arguments.size() > 2 ? arguments.at(2).toInt() : 844;
    QQuickView view;
    view.setTitle(QStringLiteral("cost baseline"));
    view.setColor(Qt::white);
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.resize(width > 0 ? width : 390, height > 0 ? height : 844);
    view.setSource(QUrl(QStringLiteral("qrc:/qt/qml/CostBaseline/Main.qml")));
    if (view.status() != QQuickView::Ready) return 1;
    view.show();
    return QGuiApplication::exec();
}
