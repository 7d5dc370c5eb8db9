// A program behind a pseudo-terminal that the test reads by hand, as far as
// it wants: for tests that must stop reading (so that the program's writes
// block inside an update) or close the terminal under the program.
#ifndef TEXTWIN_TESTS_TERMINAL_PTY_CHILD_H
#define TEXTWIN_TESTS_TERMINAL_PTY_CHILD_H

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

struct PtyChild {
    pid_t pid = -1;
    int master = -1;
};

// Starts argv[0] (a path) on a new 80 x 25 pseudo-terminal, every signal at
// its default action and unblocked, with TERM=xterm-256color,
// LC_ALL=C.UTF-8 and the environment settings added (NAME=value) and,
// where stdout_path is given, standard output to that file.
inline PtyChild start_in_pty(const std::vector<std::string> &argv,
                             const std::vector<std::string> &environment,
                             const std::string &stdout_path = {}) {
    PtyChild child;
    winsize size{};
    size.ws_col = 80;
    size.ws_row = 25;
    child.pid = forkpty(&child.master, nullptr, nullptr, &size);
    if (child.pid == 0) {
        // Every signal at its default and unblocked, whatever the test
        // inherited (nohup's SIGHUP, a background job's SIGINT).
        for (int signal_number = 1; signal_number < NSIG; ++signal_number) {
            signal(signal_number, SIG_DFL);
        }
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        if (!stdout_path.empty()) {
            const int out = open(stdout_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            dup2(out, STDOUT_FILENO);
        }
        setenv("TERM", "xterm-256color", 1);
        setenv("LC_ALL", "C.UTF-8", 1);
        for (const std::string &setting : environment) {
            putenv(const_cast<char *>(setting.c_str()));
        }
        std::vector<char *> args;
        for (const std::string &arg : argv) {
            args.push_back(const_cast<char *>(arg.c_str()));
        }
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    return child;
}

// Reads the master in pieces of at most 4096 bytes, appending to output,
// until done(output) holds (checked after every piece), the program's side
// is closed, or the deadline passes; false unless done holds.
inline bool read_until(int master, std::string &output,
                       const std::function<bool(const std::string &)> &done,
                       std::chrono::milliseconds deadline) {
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (!done(output)) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            end - std::chrono::steady_clock::now());
        pollfd ready{master, POLLIN, 0};
        if (left.count() <= 0 || poll(&ready, 1, static_cast<int>(left.count())) <= 0) {
            return false;
        }
        char buffer[4096];
        const ssize_t count = read(master, buffer, sizeof buffer);
        if (count <= 0) {
            return false; // EIO: the program's side is closed
        }
        output.append(buffer, static_cast<size_t>(count));
    }
    return true;
}

struct ChildEnd {
    bool ended = false; // within the deadline; else killed
    bool exited = false;
    int code = 0, signal = 0;
};

// Waits for the child's end (woken by SIGCHLD, held back meanwhile: no
// sleep), killing it at the deadline.
inline ChildEnd wait_for_end(pid_t pid, std::chrono::milliseconds deadline) {
    sigset_t child_ended, previous;
    sigemptyset(&child_ended);
    sigaddset(&child_ended, SIGCHLD);
    pthread_sigmask(SIG_BLOCK, &child_ended, &previous);
    const auto end = std::chrono::steady_clock::now() + deadline;
    ChildEnd result;
    int status = 0;
    while (!result.ended) {
        if (waitpid(pid, &status, WNOHANG) == pid) {
            result.ended = true;
            break;
        }
        const auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(
            end - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            break;
        }
        const timespec wait{static_cast<time_t>(left.count() / 1000000000),
                            static_cast<long>(left.count() % 1000000000)};
        sigtimedwait(&child_ended, nullptr, &wait); // a SIGCHLD, or the deadline
    }
    if (!result.ended) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    result.exited = WIFEXITED(status);
    result.code = result.exited ? WEXITSTATUS(status) : 0;
    result.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return result;
}

#endif
