// Conditions of a careful user's bad day for file tests: a disk that fills
// (every file is limited in size, so a write past the limit fails as on a
// full disk, without any special folder or rights) and a user without the
// rights the test process may have (the test runs as root on some machines).
#pragma once

#include <grp.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <functional>
#include <optional>
#include <string>

namespace mirvak::file_test {

// While it lives, no file grows beyond `bytes`: a write past that fails
// (EFBIG) as it fails on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit old_{};
    void (*oldHandler_)(int) = SIG_DFL;
};

inline bool RunningAsRoot() { return ::geteuid() == 0; }

// Runs fn as an ordinary user and hands back what it returns: in a child
// process that gives up the rights of root when the tests run as root, in
// this process otherwise. nullopt when the child could not run it.
inline std::optional<std::string> AsOrdinaryUser(const std::function<std::string()>& fn) {
    if (!RunningAsRoot()) return fn();
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return std::nullopt;
    const pid_t child = ::fork();
    if (child < 0) return std::nullopt;
    if (child == 0) {
        ::close(pipeEnds[0]);
        constexpr uid_t kNobody = 65534;
        if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(2);
        const std::string result = fn();
        size_t done = 0;
        while (done < result.size()) {
            const ssize_t n = ::write(pipeEnds[1], result.data() + done, result.size() - done);
            if (n <= 0) ::_exit(3);
            done += static_cast<size_t>(n);
        }
        ::_exit(0);
    }
    ::close(pipeEnds[1]);
    std::string result;
    char buf[4096];
    for (;;) {
        const ssize_t n = ::read(pipeEnds[0], buf, sizeof buf);
        if (n <= 0) break;
        result.append(buf, static_cast<size_t>(n));
    }
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return result;
}

}  // namespace mirvak::file_test
