#include "app/command_line.h"
#include "app/run.h"

#include <cstdio>
#ifdef __GLIBC__
#include <malloc.h>
#endif

int main(int argc, char* argv[]) {
#ifdef __GLIBC__
    // The window's pictures (a page's backdrop is the size of the window) are freed when a
    // page is hidden and made again when it is shown. glibc raises its threshold for giving
    // a block its own mapping to the largest such block freed, so that the next pictures
    // land in the heap and stay there once freed; a fixed threshold (its usual starting
    // value) keeps returning them to the system.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
    if (const auto refused = corvane::checkArgumentEncoding(argc, argv)) {
        std::fprintf(stderr, "%s\n", refused->standardError.toLocal8Bit().constData());
        return refused->status;
    }
    const auto app = corvane::makeApplication(argc, argv);
    corvane::setApplicationIdentity();
    return corvane::runCorvane(QCoreApplication::arguments(), corvane::standardStreams());
}
