// terminal_run: a program's whole session on the terminal. Owns the
// descriptors it opens (the terminal when standard output is redirected,
// the wake-up pipe), the screen and the console for the program's run, and
// the exit handler that gives the terminal back.
#include <textwin/terminal.h>

#include <fcntl.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "terminal_console.h"
#include "terminal_screen.h"
#include "terminal_signals.h"
#include "write_all.h"

namespace textwin {

using namespace detail;

namespace {

// The status of a session the terminal's hang-up ended: 128 + SIGHUP, as a
// shell reports a process that SIGHUP ended.
constexpr int kHungUpStatus = 128 + SIGHUP;

void report(const char *what) {
    std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, what);
}

// Writes the kept output to standard output; false, said on standard error,
// where it cannot.
bool write_kept_output(const std::string &output) {
    if (write_all(STDOUT_FILENO, output.data(), output.size())) {
        return true;
    }
    const int error = errno;
    std::fprintf(stderr, "%s: cannot write standard output: %s\n", program_invocation_short_name,
                 std::strerror(error));
    return false;
}

// The session that a program's exit() must end properly.
struct Running {
    TerminalScreen *screen;
    TerminalConsole *console;
};
Running running{nullptr, nullptr};

void give_back_at_exit() {
    if (running.screen != nullptr) {
        signals_pause_input_watch();
        running.screen->give_back();
        write_kept_output(running.console->pending_output());
        running = {nullptr, nullptr};
    }
}

// Ctrl-C as the break key: the terminal given back and the kept output
// written, here, inside the Console call that saw the key; exit() ends the
// process without unwinding, so that no catch in the program stops the
// break and the program's windows stay reachable from its stack.
void end_by_break() {
    signals_set_pending_output(nullptr);
    give_back_at_exit();
    std::exit(130);
}

// A hang-up that SIGHUP did not end: the terminal given back as far as it
// still can be, the kept output written where it can be, the process ended
// as at the break key.
void end_by_hang_up() {
    signals_set_pending_output(nullptr);
    give_back_at_exit();
    report("the terminal hung up");
    std::exit(kHungUpStatus);
}

} // namespace

int terminal_run(SimulatedDisplay &display, const std::function<int(Console &)> &program) {
    if (!isatty(STDIN_FILENO)) {
        report("standard input is not a terminal");
        return 2;
    }
    std::setlocale(LC_ALL, "");
    termios modes{};
    tcgetattr(STDIN_FILENO, &modes);

    // The screen goes to the terminal even when standard output is redirected.
    int out_fd = STDOUT_FILENO;
    int opened_fd = -1;
    if (!isatty(STDOUT_FILENO)) {
        const char *name = ttyname(STDIN_FILENO);
        opened_fd = name != nullptr ? open(name, O_WRONLY | O_NOCTTY | O_CLOEXEC) : -1;
        if (opened_fd < 0) {
            report("cannot write to the terminal of standard input");
            return 2;
        }
        out_fd = opened_fd;
    }
    int wake[2];
    if (pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0) {
        report("cannot create a pipe");
        return 2;
    }
    static const bool exit_handler_registered = std::atexit(give_back_at_exit) == 0;
    (void)exit_handler_registered;

    signals_install(STDIN_FILENO, out_fd, modes, wake[1]);
    int status = 2;
    std::string output;
    {
        TerminalScreen screen(STDIN_FILENO, out_fd);
        if (!screen.ok()) {
            signals_remove();
            report("cannot use this terminal type (check TERM)");
            close(wake[0]);
            close(wake[1]);
            if (opened_fd >= 0) {
                close(opened_fd);
            }
            return 2;
        }
        signals_install_job_control();
        signals_set_restore_bytes(screen.restore_bytes());
        TerminalConsole console(display, screen, STDIN_FILENO, wake[0], end_by_break,
                                end_by_hang_up);
        signals_set_pending_output(&console.pending_output());
        running = {&screen, &console};
        try {
            status = program(console);
            screen.draw(display);
        } catch (...) {
            give_back_at_exit();
            signals_set_pending_output(nullptr);
            signals_remove();
            throw;
        }
        signals_pause_input_watch();
        screen.give_back();
        running = {nullptr, nullptr};
        signals_set_pending_output(nullptr);
        output = console.pending_output();
    }
    signals_remove();
    if (!write_kept_output(output) && status == 0) {
        status = 1; // the program's own failure status says enough
    }
    close(wake[0]);
    close(wake[1]);
    if (opened_fd >= 0) {
        close(opened_fd);
    }
    return status;
}

} // namespace textwin
