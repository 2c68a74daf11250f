#include "TestDisplay.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#if defined(__linux__)
#include <sys/prctl.h>
#endif

#include <cstdlib>

namespace arc::testing {

namespace {
constexpr int STARTUP_TIMEOUT_MS = 10000;

bool XvfbInstalled() { return access("/usr/bin/Xvfb", X_OK) == 0; }

[[noreturn]] void ExecXvfb(int writeEnd) {
#if defined(__linux__)
    prctl(PR_SET_PDEATHSIG, SIGTERM);  // the server goes with the test process, even on a crash
#endif
    const int quiet = open("/dev/null", O_WRONLY);
    if (quiet >= 0) {
        dup2(quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
    }
    const std::string fd = std::to_string(writeEnd);
    // -noreset: by default the server restarts when its last client leaves, and a window opened
    // by the next test during that restart would fail.
    execl("/usr/bin/Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp", "-noreset",
          static_cast<char*>(nullptr));
    _exit(127);
}

// Xvfb writes its display number to the pipe once it accepts connections.
std::string ReadDisplayNumber(int readEnd) {
    std::string number;
    pollfd p{readEnd, POLLIN, 0};
    char c = 0;
    while (poll(&p, 1, STARTUP_TIMEOUT_MS) > 0 && read(readEnd, &c, 1) == 1 && c != '\n') number += c;
    return number;
}

class PrivateServer {
public:
    PrivateServer() {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid = fork();
        if (pid == 0) {
            close(fds[0]);
            ExecXvfb(fds[1]);
        }
        close(fds[1]);
        if (pid > 0) display = ReadDisplayNumber(fds[0]);
        close(fds[0]);
    }
    ~PrivateServer() {
        if (pid <= 0) return;
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
    std::string display;

private:
    pid_t pid = -1;
};
}  // namespace

namespace {
bool onPrivateXvfb = false;
}  // namespace

bool TestDisplayIsPrivateXvfb() { return onPrivateXvfb; }

bool EnsureTestDisplay(std::string& why) {
    if (XvfbInstalled()) {
        static PrivateServer server;
        if (!server.display.empty()) {
            onPrivateXvfb = true;
            setenv("DISPLAY", (":" + server.display).c_str(), 1);
            setenv("SDL_VIDEODRIVER", "x11", 1);
            return true;
        }
    }
    if (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY")) return true;
    why = "no display: install xvfb (Xvfb) or run under xvfb-run -a";
    return false;
}

}  // namespace arc::testing
