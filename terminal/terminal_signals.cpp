#include "terminal/terminal_signals.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>

namespace textwin::detail {

namespace {

constexpr int kTerminating[] = {SIGTERM, SIGHUP, SIGINT};
constexpr int kFatal[] = {SIGSEGV, SIGBUS, SIGABRT, SIGFPE, SIGILL};

// Everything the handler needs, fixed before the handlers go in.
struct HandlerState {
    int in_fd = -1;
    int out_fd = -1;
    int wake_fd = -1;
    termios modes{};
    char restore[512] = {};
    size_t restore_length = 0;
    const std::string *pending_output = nullptr;
};
HandlerState state;
volatile sig_atomic_t resized = 0;

struct sigaction previous_terminating[std::size(kTerminating)];
struct sigaction previous_fatal[std::size(kFatal)];
struct sigaction previous_resize;

void write_all(int fd, const char *data, size_t length) {
    while (length > 0) {
        const ssize_t written = write(fd, data, length);
        if (written <= 0) {
            return;
        }
        data += written;
        length -= static_cast<size_t>(written);
    }
}

void give_back_and_reraise(int signal_number) {
    const int saved_errno = errno;
    write_all(state.out_fd, state.restore, state.restore_length);
    tcsetattr(state.in_fd, TCSANOW, &state.modes);
    const bool terminating =
        signal_number == SIGTERM || signal_number == SIGHUP || signal_number == SIGINT;
    if (terminating && state.pending_output != nullptr) {
        write_all(STDOUT_FILENO, state.pending_output->data(), state.pending_output->size());
    }
    signal(signal_number, SIG_DFL);
    errno = saved_errno;
    raise(signal_number); // delivered, with the default action, when this handler returns
}

void note_resize(int) {
    const int saved_errno = errno;
    resized = 1;
    const char byte = 0;
    if (write(state.wake_fd, &byte, 1) < 0) {
        // The flag alone still tells the key loop at its next wake-up.
    }
    errno = saved_errno;
}

void install(int signal_number, void (*handler)(int), struct sigaction *previous) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    for (int blocked : kTerminating) {
        sigaddset(&action.sa_mask, blocked);
    }
    sigaction(signal_number, &action, previous);
}

sigset_t terminating_set() {
    sigset_t set;
    sigemptyset(&set);
    for (int signal_number : kTerminating) {
        sigaddset(&set, signal_number);
    }
    return set;
}

} // namespace

void signals_install(int in_fd, int out_fd, const termios &modes, int wake_fd) {
    state.in_fd = in_fd;
    state.out_fd = out_fd;
    state.wake_fd = wake_fd;
    state.modes = modes;
    state.restore_length = 0;
    state.pending_output = nullptr;
    resized = 0;
    for (size_t i = 0; i < std::size(kTerminating); ++i) {
        install(kTerminating[i], give_back_and_reraise, &previous_terminating[i]);
    }
    for (size_t i = 0; i < std::size(kFatal); ++i) {
        install(kFatal[i], give_back_and_reraise, &previous_fatal[i]);
    }
    install(SIGWINCH, note_resize, &previous_resize);
}

void signals_set_restore_bytes(const std::string &bytes) {
    const TerminatingSignalsBlocked blocked;
    state.restore_length = std::min(bytes.size(), sizeof state.restore);
    std::memcpy(state.restore, bytes.data(), state.restore_length);
}

void signals_set_pending_output(const std::string *pending_output) {
    const TerminatingSignalsBlocked blocked;
    state.pending_output = pending_output;
}

void signals_remove() {
    for (size_t i = 0; i < std::size(kTerminating); ++i) {
        sigaction(kTerminating[i], &previous_terminating[i], nullptr);
    }
    for (size_t i = 0; i < std::size(kFatal); ++i) {
        sigaction(kFatal[i], &previous_fatal[i], nullptr);
    }
    sigaction(SIGWINCH, &previous_resize, nullptr);
}

bool signals_take_resize() {
    if (resized == 0) {
        return false;
    }
    resized = 0;
    return true;
}

TerminatingSignalsBlocked::TerminatingSignalsBlocked() {
    const sigset_t set = terminating_set();
    sigprocmask(SIG_BLOCK, &set, nullptr);
}

TerminatingSignalsBlocked::~TerminatingSignalsBlocked() {
    const sigset_t set = terminating_set();
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
}

} // namespace textwin::detail
