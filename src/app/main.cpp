#include "app/run.h"

int main(int argc, char* argv[]) {
    const auto app = corvane::makeApplication(argc, argv);
    corvane::setApplicationIdentity();
    return corvane::runCorvane(QCoreApplication::arguments(), corvane::standardStreams());
}
