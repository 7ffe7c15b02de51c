#include <QCoreApplication>
#include <QCommandLineParser>
#include <cstdio>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("corvane"));
    QCoreApplication::setApplicationVersion(QStringLiteral(CORVANE_VERSION));
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Corvane shows how a device charges: power in from the charger, power "
                       "into the battery, the USB-PD profile, temperatures and charge history."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.process(app);
    std::printf("corvane %s\n", CORVANE_VERSION);
    return 0;
}
