#include "app/command_line.h"
#include "app/run.h"

#include <cstdio>

int main(int argc, char* argv[]) {
    if (const auto refused = corvane::checkArgumentEncoding(argc, argv)) {
        std::fprintf(stderr, "%s\n", refused->standardError.toLocal8Bit().constData());
        return refused->status;
    }
    const auto app = corvane::makeApplication(argc, argv);
    corvane::setApplicationIdentity();
    return corvane::runCorvane(QCoreApplication::arguments(), corvane::standardStreams());
}
