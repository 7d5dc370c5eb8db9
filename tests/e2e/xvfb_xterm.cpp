#include "xvfb_xterm.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <sstream>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kStartDeadline = std::chrono::seconds(20);
constexpr auto kLook = std::chrono::milliseconds(20);

bool on_path(const char *program) {
    const char *path = std::getenv("PATH");
    std::stringstream dirs(path != nullptr ? path : "/usr/bin:/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        if (access((dir + "/" + program).c_str(), X_OK) == 0) {
            return true;
        }
    }
    return false;
}

std::vector<char *> c_strings(std::vector<std::string> &strings) {
    std::vector<char *> out;
    for (std::string &s : strings) {
        out.push_back(s.data());
    }
    out.push_back(nullptr);
    return out;
}

// Starts argv with the environment settings added; stdout to out_fd when
// it is not -1, stderr to /dev/null.
pid_t spawn(std::vector<std::string> argv, const std::vector<std::string> &environment,
            int out_fd = -1, int keep_fd = -1) {
    const pid_t pid = fork();
    if (pid != 0) {
        return pid;
    }
    for (const std::string &setting : environment) {
        putenv(strdup(setting.c_str()));
    }
    if (out_fd >= 0) {
        dup2(out_fd, STDOUT_FILENO);
    }
    const int null_fd = open("/dev/null", O_WRONLY);
    dup2(null_fd, STDERR_FILENO);
    for (int fd = 3; fd < 256; ++fd) {
        if (fd != keep_fd) {
            close(fd);
        }
    }
    std::vector<char *> args = c_strings(argv);
    execvp(args[0], args.data());
    _exit(127);
}

void end(pid_t &pid) {
    if (pid > 0) {
        kill(pid, SIGTERM);
        int status = 0;
        waitpid(pid, &status, 0);
        pid = -1;
    }
}

} // namespace

bool XvfbXterm::available() {
    return on_path("Xvfb") && on_path("xterm") && on_path("xdotool");
}

XvfbXterm::XvfbXterm(const std::vector<std::string> &argv,
                     const std::vector<std::string> &environment) {
    int fds[2];
    if (pipe(fds) != 0) {
        error_ = "no pipe";
        return;
    }
    server_ = spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1024x768x24",
                     "-nolisten", "tcp"},
                    {}, -1, fds[1]);
    close(fds[1]);
    std::string number;
    const auto deadline = Clock::now() + kStartDeadline;
    while (number.find('\n') == std::string::npos && Clock::now() < deadline) {
        pollfd fd{fds[0], POLLIN, 0};
        if (poll(&fd, 1, 100) > 0) {
            char bytes[16];
            const ssize_t count = read(fds[0], bytes, sizeof bytes);
            if (count <= 0) {
                break;
            }
            number.append(bytes, static_cast<size_t>(count));
        }
    }
    close(fds[0]);
    if (number.find('\n') == std::string::npos) {
        error_ = "Xvfb did not start";
        return;
    }
    display_ = ":" + number.substr(0, number.find('\n'));

    const std::string title = "textwin-xterm-" + std::to_string(getpid());
    std::vector<std::string> xterm_argv = {"xterm", "-geometry", "80x25", "-b",  "0",
                                           "-fn",   "fixed",     "-T",    title, "-e"};
    xterm_argv.insert(xterm_argv.end(), argv.begin(), argv.end());
    std::vector<std::string> settings = environment;
    settings.push_back("DISPLAY=" + display_);
    settings.push_back("LC_ALL=C.UTF-8");
    xterm_ = spawn(xterm_argv, settings);
    window_ = title;
    if (!find_window()) {
        int status = 0;
        const bool ended = waitpid(xterm_, &status, WNOHANG) == xterm_;
        if (ended) {
            xterm_ = -1;
        }
        error_ = std::string("the xterm window did not show on ") + display_ +
                 (ended ? " (xterm ended)" : " (xterm runs)");
    }
}

XvfbXterm::~XvfbXterm() {
    end(xterm_);
    end(server_);
}

bool XvfbXterm::xdotool(const std::vector<std::string> &arguments, std::string *output) {
    int fds[2];
    if (pipe(fds) != 0) {
        return false;
    }
    std::vector<std::string> argv = {"xdotool"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    const pid_t pid = spawn(argv, {"DISPLAY=" + display_}, fds[1]);
    close(fds[1]);
    std::string text;
    char bytes[256];
    ssize_t count = 0;
    while ((count = read(fds[0], bytes, sizeof bytes)) > 0) {
        text.append(bytes, static_cast<size_t>(count));
    }
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (output != nullptr) {
        *output = text;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool XvfbXterm::find_window() {
    const std::string title = window_;
    window_.clear();
    const auto deadline = Clock::now() + kStartDeadline;
    std::string found;
    while (Clock::now() < deadline) {
        if (xdotool({"search", "--onlyvisible", "--name", title}, &found) && !found.empty()) {
            window_ = found.substr(0, found.find('\n'));
            break;
        }
        std::this_thread::sleep_for(kLook); // polled up to the deadline
    }
    if (window_.empty()) {
        return false;
    }
    std::string geometry;
    if (!xdotool({"getwindowgeometry", "--shell", window_}, &geometry)) {
        return false;
    }
    const size_t width = geometry.find("WIDTH=");
    const size_t height = geometry.find("HEIGHT=");
    if (width == std::string::npos || height == std::string::npos) {
        return false;
    }
    cell_width_ = std::atoi(geometry.c_str() + width + 6) / 80;
    cell_height_ = std::atoi(geometry.c_str() + height + 7) / 25;
    return cell_width_ > 0 && cell_height_ > 0;
}

bool XvfbXterm::move_to(int col, int row) {
    return xdotool({"mousemove", "--window", window_,
                    std::to_string(col * cell_width_ + cell_width_ / 2),
                    std::to_string(row * cell_height_ + cell_height_ / 2)});
}

bool XvfbXterm::click(int col, int row, int button) {
    return move_to(col, row) && xdotool({"click", std::to_string(button)});
}

bool XvfbXterm::press(int button) {
    return xdotool({"mousedown", std::to_string(button)});
}

bool XvfbXterm::release(int button) {
    return xdotool({"mouseup", std::to_string(button)});
}

bool XvfbXterm::type(const std::string &keys) {
    return xdotool({"type", keys});
}

bool XvfbXterm::wait_for_exit(std::chrono::milliseconds deadline) {
    const auto until = Clock::now() + deadline;
    while (Clock::now() < until) {
        int status = 0;
        if (waitpid(xterm_, &status, WNOHANG) == xterm_) {
            xterm_ = -1;
            return true;
        }
        std::this_thread::sleep_for(kLook);
    }
    return false;
}
