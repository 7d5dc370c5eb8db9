/*
 * Runs a private Xvfb server and the child processes that use it. The constructor learns the
 * display number through a pipe, and that number becomes the DISPLAY setting of whatever is
 * launched afterwards. Programs launched through start() are remembered by pid until they are
 * reaped, either by a successful wait or by the destructor. Waiting for programs and conditions
 * goes through one polling loop with a deadline, while an xdotool run blocks until the tool has
 * finished.
 */
#include "x_session.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <thread>

extern char **environ;

namespace {

using namespace std::chrono_literals;

// argv and envp for posix_spawnp, kept alive with their strings.
struct Command {
    // The pointers refer into these strings, so the vector must not grow or be replaced once they
    // are taken.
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
            // The '=' is part of the comparison, so DISPLAY=:0 gives way to DISPLAY=:5 but a
            // longer name with the same beginning stays.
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

// Starts argv with the settings added to the environment; the fds are all
// opened close-on-exec, so a child gets only the ones actions hand on.
pid_t spawn(const std::vector<std::string> &argv, const std::vector<std::string> &settings,
            const posix_spawn_file_actions_t *actions = nullptr) {
    Command args(argv), env(environment_with(settings));
    pid_t pid = -1;
    if (posix_spawnp(&pid, args.pointers[0], actions, nullptr, args.pointers.data(),
                     env.pointers.data()) != 0) {
        return -1;
    }
    return pid;
}

// Asks pid to end, and makes it after a grace period.
void end(pid_t pid) {
    kill(pid, SIGTERM);
    int status = 0;
    // A successful waitpid also reaps the child, so no zombie is left. After five seconds SIGKILL
    // follows, and the blocking wait does the reaping.
    if (!XSession::wait_for([&] { return waitpid(pid, &status, WNOHANG) == pid; }, 5s)) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
}

} // namespace

bool XSession::installed(const std::string &program) {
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
    // With the parent's write end closed, the read below sees end of file if Xvfb exits without
    // answering.
    close(fds[1]);
    // Xvfb writes the display number it took, then a newline, once it is up.
    std::string number;
    const auto end = std::chrono::steady_clock::now() + 20s;
    while (server_ > 0 && std::chrono::steady_clock::now() < end) {
        pollfd p{fds[0], POLLIN, 0};
        // Slices of 100 ms let the loop get back to its deadline check while nothing arrives.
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
    if (!number.empty()) {
        name_ = ":" + number;
    }
}

XSession::~XSession() {
    // Programs end before the server, so they do not lose their display while shutting down.
    for (const pid_t pid : started_) {
        end(pid);
    }
    if (server_ > 0) {
        end(server_);
    }
}

pid_t XSession::start(const std::vector<std::string> &argv,
                      const std::vector<std::string> &environment) {
    std::vector<std::string> settings = environment;
    settings.push_back("DISPLAY=" + name_);
    const pid_t pid = spawn(argv, settings);
    // A failed spawn must not be recorded: kill() with pid -1 would signal every process the test
    // may signal.
    if (pid > 0) {
        started_.push_back(pid);
    }
    return pid;
}

// The result is the raw wait status, so exit code 3 comes back as 0x0300. A zero deadline makes
// this a single check without waiting.
int XSession::wait_for_exit(pid_t pid, std::chrono::milliseconds deadline) {
    int status = -1;
    if (pid <= 0) {
        return -1; // waitpid would take any child, the server among them
    }
    const bool ended = wait_for([&] { return waitpid(pid, &status, WNOHANG) == pid; }, deadline);
    if (!ended) {
        return -1;
    }
    // Once reaped, the pid may be reused by the system, and the destructor must not signal a
    // stranger.
    std::erase(started_, pid);
    return status;
}

int XSession::xdotool(const std::vector<std::string> &args, std::string *output) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        return -1;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    std::vector<std::string> argv{"xdotool"};
    argv.insert(argv.end(), args.begin(), args.end());
    const pid_t pid = spawn(argv, {"DISPLAY=" + name_}, &actions);
    posix_spawn_file_actions_destroy(&actions);
    // The read loop ends at end of file, which cannot come while the parent still holds a write
    // end.
    close(fds[1]);
    // Read to the end, so that xdotool never blocks on a full pipe.
    std::string text;
    char bytes[256];
    ssize_t count = 0;
    while (pid > 0 && (count = read(fds[0], bytes, sizeof bytes)) > 0) {
        text.append(bytes, static_cast<size_t>(count));
    }
    close(fds[0]);
    if (output != nullptr) {
        *output = text;
    }
    int status = -1;
    if (pid < 0 || waitpid(pid, &status, 0) != pid) {
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool XSession::wait_for(const std::function<bool()> &condition,
                        std::chrono::milliseconds deadline) {
    const auto end = std::chrono::steady_clock::now() + deadline;
    for (;;) {
        // Tested before the clock, so the condition is tried at least once, and once more after
        // the last sleep.
        if (condition()) {
            return true;
        }
        if (std::chrono::steady_clock::now() >= end) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}
