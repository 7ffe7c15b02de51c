// Loaded with LD_PRELOAD into the built program: every fsync takes the milliseconds that
// CORVANE_TEST_FSYNC_DELAY_MS says, like a disk that is slow to settle (a busy network one).
#include <cstdlib>
#include <ctime>
#include <dlfcn.h>

extern "C" int fsync(int fd) {
    using Fsync = int (*)(int);
    static const Fsync real = reinterpret_cast<Fsync>(::dlsym(RTLD_NEXT, "fsync"));
    if (const char* delay = std::getenv("CORVANE_TEST_FSYNC_DELAY_MS")) {
        const long ms = std::atol(delay);
        timespec wait = {ms / 1000, (ms % 1000) * 1000000};
        while (::nanosleep(&wait, &wait) != 0) {
        }
    }
    return real(fd);
}
