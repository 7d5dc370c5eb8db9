#include "x_session.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <thread>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

extern char **environ;

namespace {

// argv and envp for posix_spawnp, kept alive with their strings.
struct Command {
    std::vector<std::string> strings;
    std::vector<char *> pointers;
    explicit Command(const std::vector<std::string> &items) : strings(items) {
        for (std::string &s : strings) {
            pointers.push_back(s.data());
        }
        pointers.push_back(nullptr);
    }
};

std::vector<std::string> environment_with(const std::vector<std::string> &settings) {
    std::vector<std::string> out;
    for (char **e = environ; *e != nullptr; ++e) {
        const std::string item = *e;
        bool replaced = false;
        for (const std::string &s : settings) {
            replaced =
                replaced || item.substr(0, item.find('=') + 1) == s.substr(0, s.find('=') + 1);
        }
        if (!replaced) {
            out.push_back(item);
        }
    }
    out.insert(out.end(), settings.begin(), settings.end());
    return out;
}

pid_t spawn(const std::vector<std::string> &argv, const std::vector<std::string> &settings,
            posix_spawn_file_actions_t *actions = nullptr) {
    Command args(argv), env(environment_with(settings));
    pid_t pid = -1;
    if (posix_spawnp(&pid, args.pointers[0], actions, nullptr, args.pointers.data(),
                     env.pointers.data()) != 0) {
        return -1;
    }
    return pid;
}

} // namespace

XSession::XSession() {
    // Close-on-exec: only the copy on fd 3 reaches Xvfb.
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
    server_ = spawn({"Xvfb", "-displayfd", "3", "-screen", "0", "1024x768x24", "-nolisten", "tcp"},
                    {}, &actions);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    // Xvfb writes the display number it took, then a newline, once it is up.
    std::string number;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (server_ > 0 && std::chrono::steady_clock::now() < end) {
        pollfd p{fds[0], POLLIN, 0};
        if (poll(&p, 1, 100) <= 0) {
            continue;
        }
        char c;
        if (read(fds[0], &c, 1) != 1 || c == '\n') {
            break;
        }
        number += c;
    }
    close(fds[0]);
    if (number.empty()) {
        return;
    }
    name_ = ":" + number;
    display_ = XOpenDisplay(name_.c_str());
    // A window found by XQueryTree may be gone by the next request (the
    // program under test makes and drops windows as it starts); Xlib's
    // default handler would end the test for that.
    XSetErrorHandler([](Display *, XErrorEvent *) { return 0; });
}

XSession::~XSession() {
    for (const pid_t pid : started_) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    if (display_ != nullptr) {
        XCloseDisplay(display_);
    }
    if (server_ > 0) {
        kill(server_, SIGTERM);
        waitpid(server_, nullptr, 0);
    }
}

pid_t XSession::start(const std::vector<std::string> &argv,
                      const std::vector<std::string> &environment) {
    std::vector<std::string> settings = environment;
    settings.push_back("DISPLAY=" + name_);
    const pid_t pid = spawn(argv, settings);
    if (pid > 0) {
        started_.push_back(pid);
    }
    return pid;
}

int XSession::wait_for_exit(pid_t pid, std::chrono::milliseconds deadline) {
    int status = -1;
    const bool ended = wait_for([&] { return waitpid(pid, &status, WNOHANG) == pid; }, deadline);
    if (!ended) {
        return -1;
    }
    std::erase(started_, pid);
    return status;
}

int XSession::xdotool(const std::vector<std::string> &args) {
    std::vector<std::string> argv{"xdotool"};
    argv.insert(argv.end(), args.begin(), args.end());
    const pid_t pid = spawn(argv, {"DISPLAY=" + name_});
    int status = -1;
    if (pid < 0 || waitpid(pid, &status, 0) != pid) {
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

unsigned long XSession::find_window(const std::string &name, std::chrono::milliseconds deadline) {
    unsigned long found = 0;
    wait_for(
        [&] {
            Window root_return, parent;
            Window *children = nullptr;
            unsigned count = 0;
            if (XQueryTree(display_, DefaultRootWindow(display_), &root_return, &parent, &children,
                           &count) == 0) {
                return false;
            }
            for (unsigned i = 0; i < count && found == 0; i++) {
                char *window_name = nullptr;
                XWindowAttributes attributes;
                if (XFetchName(display_, children[i], &window_name) != 0 &&
                    window_name != nullptr && name == window_name &&
                    XGetWindowAttributes(display_, children[i], &attributes) &&
                    attributes.map_state == IsViewable) {
                    found = children[i];
                }
                if (window_name != nullptr) {
                    XFree(window_name);
                }
            }
            if (children != nullptr) {
                XFree(children);
            }
            return found != 0;
        },
        deadline);
    return found;
}

textwin::RgbImage XSession::window_picture(unsigned long window) {
    textwin::RgbImage picture;
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display_, window, &attributes) == 0) {
        return picture;
    }
    XImage *image = XGetImage(display_, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (image == nullptr) {
        return picture;
    }
    picture.width = attributes.width;
    picture.height = attributes.height;
    for (int y = 0; y < picture.height; y++) {
        for (int x = 0; x < picture.width; x++) {
            const unsigned long pixel = XGetPixel(image, x, y);
            picture.pixels.push_back(static_cast<uint8_t>((pixel & image->red_mask) >> 16));
            picture.pixels.push_back(static_cast<uint8_t>((pixel & image->green_mask) >> 8));
            picture.pixels.push_back(static_cast<uint8_t>(pixel & image->blue_mask));
        }
    }
    XDestroyImage(image);
    return picture;
}

bool XSession::wait_for(const std::function<bool()> &condition,
                        std::chrono::milliseconds deadline) {
    const auto end = std::chrono::steady_clock::now() + deadline;
    for (;;) {
        if (condition()) {
            return true;
        }
        if (std::chrono::steady_clock::now() >= end) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}
