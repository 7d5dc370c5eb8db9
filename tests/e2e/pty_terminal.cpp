/*
 * Forks a program onto the far side of a pseudo-terminal and keeps what it writes twice, as raw
 * bytes in output_ and as a screen in the emulator. Output moves only in pump(), which wait_for()
 * calls between checks of its condition. pump() also calls reap(), which stores the exit status
 * once in status_; running(), send_signal() and the destructor go by that field, so a process
 * already collected is never signalled.
 */
#include "pty_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <stdexcept>

#include <textwin/cp437.h>

using namespace textwin;

PtyTerminal::PtyTerminal(const std::vector<std::string> &argv, const Options &options,
                         const Process &process)
    : screen_(options.columns, options.rows), term_type_(options.term) {
    if (argv.empty()) {
        throw std::invalid_argument("PtyTerminal needs a program");
    }
    // Answers to the program's queries go back as terminal input.
    screen_.on_answer([this](std::string_view answer) {
        // The lambda keeps this, which stays valid because the class can be neither copied nor
        // moved.
        if (write(master_, answer.data(), answer.size()) < 0) {
            // The program has gone; its queries need no answer.
        }
    });

    std::vector<char *> args;
    for (const std::string &arg : argv) {
        args.push_back(const_cast<char *>(arg.c_str()));
    }
    args.push_back(nullptr);
    winsize size{};
    size.ws_col = static_cast<unsigned short>(options.columns);
    size.ws_row = static_cast<unsigned short>(options.rows);
    // The size goes in with the fork, so the program finds it set from its first instruction.
    pid_ = forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ < 0) {
        throw std::runtime_error("forkpty failed");
    }
    if (pid_ == 0) {
        setenv("TERM", options.term.c_str(), 1);
        setenv("LANG", "C.UTF-8", 1);
        setenv("LC_ALL", "C.UTF-8", 1);
        unsetenv("COLUMNS");
        unsetenv("LINES");
        // putenv keeps the pointer instead of copying, which is enough because the strings live
        // until execv. Coming after the setenv calls, a setting such as TERM=dumb wins over the
        // default.
        for (const std::string &setting : options.environment) {
            putenv(const_cast<char *>(setting.c_str()));
        }
        const rlimit no_core{0, 0}; // a test that kills the program wants no core file
        setrlimit(RLIMIT_CORE, &no_core);
        if (!process.controlling_terminal) {
            // A session leader that lets its terminal go hangs up its own
            // foreground group: ourselves.
            signal(SIGHUP, SIG_IGN);
            ioctl(STDIN_FILENO, TIOCNOTTY);
        }
        // Ignored signals stay ignored across execv, so without this reset the program would
        // inherit whatever the test runner ignores. It also undoes the SIGHUP setting above, and
        // has to come before the loop that applies ignored_signals.
        for (int signal_number = 1; signal_number < NSIG; ++signal_number) {
            if (signal_number != SIGKILL && signal_number != SIGSTOP) {
                signal(signal_number, SIG_DFL);
            }
        }
        for (const int signal_number : process.ignored_signals) {
            signal(signal_number, SIG_IGN);
        }
        // The signal mask survives execv too.
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        execv(args[0], args.data());
        // _exit skips the exit handlers and stdio buffers copied from the parent, which exit would
        // run and flush a second time.
        _exit(127);
    }
    // Programs started later must not inherit this descriptor: a copy left open in one of them
    // would keep the terminal from hanging up when the destructor closes ours.
    fcntl(master_, F_SETFD, FD_CLOEXEC);
}

PtyTerminal::~PtyTerminal() {
    // A program that ended but was not yet reaped still counts as running; it is a zombie then, so
    // the kill does nothing and waitpid collects it.
    if (running()) {
        kill(pid_, SIGKILL);
        int status = 0;
        waitpid(pid_, &status, 0);
    }
    if (master_ >= 0) {
        close(master_);
    }
}

void PtyTerminal::type(std::string_view bytes) {
    while (!bytes.empty()) {
        // A write may take only part of the bytes, so the rest is sent again from where it
        // stopped.
        const ssize_t written = write(master_, bytes.data(), bytes.size());
        if (written <= 0) {
            if (written < 0 && errno == EINTR) {
                continue;
            }
            return;
        }
        bytes.remove_prefix(static_cast<size_t>(written));
    }
}

void PtyTerminal::resize(int columns, int rows) {
    // Both sizes must change together: the emulator lays out text by its own, the program by the
    // kernel's.
    screen_.resize(columns, rows);
    winsize size{};
    size.ws_col = static_cast<unsigned short>(columns);
    size.ws_row = static_cast<unsigned short>(rows);
    ioctl(master_, TIOCSWINSZ, &size); // the kernel sends SIGWINCH
}

void PtyTerminal::send_signal(int signal_number) {
    if (running()) {
        kill(pid_, signal_number);
    }
}

void PtyTerminal::reap() {
    // A second waitpid would fail, and the pid may belong to another process by now.
    if (status_) {
        return;
    }
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
        ExitStatus result;
        result.exited = WIFEXITED(status);
        // A program killed by SIGTERM gives exited false, code 0 and signal 15; one that returns 2
        // gives exited true, code 2 and signal 0.
        result.code = result.exited ? WEXITSTATUS(status) : 0;
        result.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
        status_ = result;
    }
}

void PtyTerminal::pump(std::chrono::milliseconds timeout) {
    if (output_closed_) {
        reap();
        return;
    }
    pollfd fd{master_, POLLIN, 0};
    int wait_ms = static_cast<int>(timeout.count());
    // poll also reports a hangup, without POLLIN, so the read below runs and finds the end of the
    // output.
    while (poll(&fd, 1, wait_ms) > 0) {
        char buffer[4096];
        const ssize_t count = read(master_, buffer, sizeof buffer);
        if (count <= 0) {
            if (count < 0 && errno == EINTR) {
                continue;
            }
            output_closed_ = true; // EIO: every holder of the other side has closed it
            break;
        }
        output_.append(buffer, static_cast<size_t>(count));
        screen_.feed(std::string_view(buffer, static_cast<size_t>(count)));
        wait_ms = 0; // take what is there, then let the caller look
    }
    reap();
}

bool PtyTerminal::wait_for(const std::function<bool()> &condition,
                           std::chrono::milliseconds deadline) {
    const auto end = std::chrono::steady_clock::now() + deadline;
    // Pumping first lets a condition that already holds succeed even with a deadline of zero.
    pump(std::chrono::milliseconds(0));
    while (!condition()) {
        const auto now = std::chrono::steady_clock::now();
        if (now >= end) {
            return false;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - now);
        // Short slices so that the end of a program without output is seen.
        pump(std::min(left, std::chrono::milliseconds(20)));
    }
    return true;
}

std::optional<PtyTerminal::ExitStatus>
PtyTerminal::wait_for_exit(std::chrono::milliseconds deadline) {
    // Both are needed: a program can end with output still unread, and its output can close before
    // its status is available.
    if (!wait_for([&] { return status_.has_value() && output_closed_; }, deadline)) {
        return status_; // ended but output still open (a child kept it), or still running
    }
    return status_;
}

std::string PtyTerminal::row_text(int row) const {
    std::string text;
    for (int col = 0; col < columns(); ++col) {
        // A character may take several bytes, so an offset found in this text is a column only
        // where all before it is ASCII.
        text += utf8(cell(col, row).ch);
    }
    return text;
}

std::string PtyTerminal::screen_dump() const {
    std::string dump;
    for (int row = 0; row < rows(); ++row) {
        dump += row_text(row) + "\n";
    }
    return dump + "cursor " + std::to_string(cursor_col()) + "," + std::to_string(cursor_row()) +
           (cursor_visible() ? " visible" : " hidden") +
           (alternate_screen() ? ", alternate screen\n" : ", main screen\n");
}

termios PtyTerminal::modes() const {
    termios modes{};
    tcgetattr(master_, &modes);
    return modes;
}
