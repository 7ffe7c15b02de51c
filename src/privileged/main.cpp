// corvane-charge-limit: sets, lifts and restores a battery's charge limit. Runs as root,
// started by pkexec from the window (polkit action io.github.corvane.Corvane.set-charge-limit)
// or by corvane-charge-limit.service at boot and after resume.
//
// It trusts nothing from its caller but the arguments, which are checked word by word: the
// environment is emptied before anything else runs, the paths below are fixed at build time,
// and no option exists to change them.

#include "privileged/charge_limit_helper.h"
#include "privileged/charge_limit_paths.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <syslog.h>
#include <unistd.h>
#include <vector>

namespace {

// A caller may start us with standard descriptors closed; a file opened later would then get
// number 2 and messages meant for stderr would be written into it.
void openStandardDescriptors() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) < 0) {
            const int opened = ::open("/dev/null", O_RDWR);
            if (opened != fd) {
                std::_Exit(3);
            }
        }
    }
}

// The login user of the session that asked, as the kernel's audit records it (set at login,
// unchangeable by the user), for the log only. Nothing is decided by it.
std::string requestingUser() {
    const int fd = ::open("/proc/self/loginuid", O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return "unknown";
    }
    char buffer[16] = {};
    const ssize_t n = ::read(fd, buffer, sizeof buffer - 1);
    ::close(fd);
    std::string uid(buffer, n > 0 ? static_cast<std::size_t>(n) : 0);
    return uid.empty() || uid == "4294967295" ? std::string("none") : uid;
}

class SystemLog final : public corvane::privileged::Journal {
public:
    explicit SystemLog(std::string who) : m_who(std::move(who)) {}
    void done(const std::string& what) override { say(LOG_NOTICE, what); }
    void refused(const std::string& why) override { say(LOG_WARNING, "refused: " + why); }
    void failed(const std::string& why) override { say(LOG_ERR, "failed: " + why); }

private:
    void say(int priority, const std::string& text) {
        ::syslog(priority, "%s (login uid %s)", text.c_str(), m_who.c_str());
        std::fprintf(stderr, "%s\n", text.c_str());
    }
    std::string m_who;
};

} // namespace

int main(int argc, char** argv) {
    ::clearenv();
    ::umask(022);
    openStandardDescriptors();
    ::openlog("corvane-charge-limit", LOG_PID, LOG_DAEMON);
    SystemLog log(requestingUser());

    if (::geteuid() != 0) {
        log.refused("this helper changes the battery's settings and must run as root "
                    "(through pkexec or its system unit)");
        return static_cast<int>(corvane::privileged::Outcome::refused);
    }
    std::vector<std::string_view> args;
    for (int i = 1; i < argc; ++i) {
        args.emplace_back(argv[i]);
    }
    const auto parsed = corvane::privileged::parseArguments(args);
    if (!parsed.command) {
        log.refused(parsed.error);
        return static_cast<int>(corvane::privileged::Outcome::refused);
    }
    const corvane::privileged::Roots roots{corvane::privileged::kSysfsRoot,
                                           corvane::privileged::kStateDirectory};
    return static_cast<int>(corvane::privileged::run(*parsed.command, roots, log));
}
