#include "app/run.h"

#include <QCoreApplication>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    corvane::setApplicationIdentity();
    return corvane::runCorvane(QCoreApplication::arguments(), corvane::standardStreams());
}
