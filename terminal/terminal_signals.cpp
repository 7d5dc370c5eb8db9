#include "terminal_signals.h"

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <iterator>

#include "write_all.h"

namespace textwin::detail {

namespace {

// Signals whose default ends the process and that arrive from outside, at
// any time; the real-time signals join them at run time.
constexpr int kTerminating[] = {
    SIGHUP,    SIGINT,  SIGQUIT,   SIGTERM, SIGUSR1, SIGUSR2, SIGALRM,
    SIGPIPE,   SIGPOLL, SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ,
#ifdef SIGPWR
    SIGPWR,
#endif
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
};
// Signals of a fault in the program itself.
constexpr int kFault[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP, SIGSYS};

// Everything the handlers need, fixed before they go in.
struct HandlerState {
    int in_fd = -1;
    int out_fd = -1;
    int wake_fd = -1;
    termios modes{};
    // The give-back bytes, however long: made and kept outside the handler
    // (which must not allocate), in restore_bytes below.
    const char *restore = nullptr;
    size_t restore_length = 0;
    const std::string *pending_output = nullptr;
    // What the handler writes to standard error when the kept output cannot
    // be written; made at install time.
    char write_failed[128] = {};
    size_t write_failed_length = 0;
    sigset_t terminating; // the terminating signals taken
};
HandlerState state;
std::string restore_bytes;
volatile sig_atomic_t resized = 0;
volatile sig_atomic_t stop_requested = 0;
volatile sig_atomic_t continued = 0;

// The descriptor watched for input: what it had before, and the thread that
// reads it (which the kernel signals, and to which a cut is sent).
struct InputWatch {
    int fd = -1;
    int flags_found = 0;
    f_owner_ex owner_found{};
    int signal_found = 0;
    pid_t reader = 0;
    bool handler_ours = false;
    struct sigaction found {};
};
InputWatch watch;
volatile sig_atomic_t watch_set = 0;   // the descriptor's owner and signal are ours
volatile sig_atomic_t watch_armed = 0; // and it signals (O_ASYNC)
volatile sig_atomic_t input_noted = 1;
// A blocking read of the descriptor is under way or about to start (read
// by handlers on any thread), and whether a handler made the descriptor
// non-blocking to cut it short.
std::atomic<int> blocking_read{0};
volatile sig_atomic_t read_cut = 0;

// What we found at signals_install, by signal number, and whether we took it.
struct sigaction found[NSIG];
bool taken[NSIG];
void (*handler_of[NSIG])(int);
struct sigaction found_resize;

// Our own stack for the handlers, for when the program's is used up.
alignas(16) char alternate_stack[64 * 1024];
bool alternate_stack_ours = false;

// The watched descriptor's flags while it is ours.
int watched_flags() {
    return watch_armed != 0 ? watch.flags_found | O_ASYNC : watch.flags_found;
}

// Makes a blocking read of the watched descriptor return: the signal breaks
// it off (EINTR), and the descriptor, non-blocking until the read ends, keeps
// one about to start from waiting. A signal that reached another thread is
// sent on to the reader.
void cut_blocking_read(int signal_number) {
    std::atomic_thread_fence(std::memory_order_seq_cst);
    if (blocking_read.load() == 0) {
        return;
    }
    if (gettid() != watch.reader) {
        tgkill(getpid(), watch.reader, signal_number);
        return;
    }
    read_cut = 1;
    fcntl(watch.fd, F_SETFL, watched_flags() | O_NONBLOCK);
}

void wake_key_loop(int signal_number) {
    input_noted = 1;
    cut_blocking_read(signal_number);
    const char byte = 0;
    if (write(state.wake_fd, &byte, 1) < 0) {
        // The flags alone still tell the key loop at its next wake-up.
    }
}

void note_input(int) {
    input_noted = 1;
}

// Gives the terminal back, unless another process group holds it now: then
// it was given back when we were stopped, and touching its modes from the
// background would stop us again.
void give_back_terminal() {
    const pid_t foreground = tcgetpgrp(state.in_fd);
    if (foreground != -1 && foreground != getpgrp()) {
        return;
    }
    signals_pause_input_watch();
    write_all(state.out_fd, state.restore, state.restore_length);
    tcsetattr(state.in_fd, TCSANOW, &state.modes);
}

void die_by(int signal_number) {
    signal(signal_number, SIG_DFL);
    raise(signal_number); // delivered, with the default action, when the handler returns
}

void on_terminating(int signal_number) {
    const int saved_errno = errno;
    give_back_terminal();
    if (state.pending_output != nullptr &&
        !write_all(STDOUT_FILENO, state.pending_output->data(), state.pending_output->size())) {
        write_all(STDERR_FILENO, state.write_failed, state.write_failed_length);
    }
    die_by(signal_number);
    errno = saved_errno;
}

// A fault returns to the faulting instruction, which faults again, now
// with the default action.
void on_fault(int signal_number) {
    const int saved_errno = errno;
    give_back_terminal();
    die_by(signal_number);
    errno = saved_errno;
}

void note_resize(int signal_number) {
    const int saved_errno = errno;
    resized = 1;
    wake_key_loop(signal_number);
    errno = saved_errno;
}

void note_stop(int signal_number) {
    const int saved_errno = errno;
    stop_requested = 1;
    wake_key_loop(signal_number);
    errno = saved_errno;
}

void note_continue(int signal_number) {
    const int saved_errno = errno;
    continued = 1;
    wake_key_loop(signal_number);
    errno = saved_errno;
}

bool at_default(int signal_number) {
    struct sigaction current {};
    return sigaction(signal_number, nullptr, &current) == 0 &&
           (current.sa_flags & SA_SIGINFO) == 0 && current.sa_handler == SIG_DFL;
}

// Installs handler for signal_number (previous: where the action found goes).
void install(int signal_number, void (*handler)(int), struct sigaction *previous) {
    struct sigaction action {};
    action.sa_handler = handler;
    action.sa_flags = SA_ONSTACK;
    action.sa_mask = state.terminating; // one give-back at a time
    sigaction(signal_number, &action, previous);
}

void take(int signal_number, void (*handler)(int)) {
    if (!at_default(signal_number)) {
        return;
    }
    install(signal_number, handler, &found[signal_number]);
    taken[signal_number] = true;
    handler_of[signal_number] = handler;
}

void install_alternate_stack() {
    stack_t current{};
    alternate_stack_ours = false;
    if (sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE) == 0) {
        return; // the program has one of its own
    }
    stack_t ours{};
    ours.ss_sp = alternate_stack;
    ours.ss_size = sizeof alternate_stack;
    alternate_stack_ours = sigaltstack(&ours, nullptr) == 0;
}

void remove_alternate_stack() {
    if (!alternate_stack_ours) {
        return;
    }
    stack_t none{};
    none.ss_flags = SS_DISABLE;
    sigaltstack(&none, nullptr);
    alternate_stack_ours = false;
}

// Blocks set for the calling thread, keeping the mask it had in previous.
void block(const sigset_t &set, sigset_t *previous) {
    pthread_sigmask(SIG_BLOCK, &set, previous);
}

} // namespace

void signals_install(int in_fd, int out_fd, const termios &modes, int wake_fd) {
    state.in_fd = in_fd;
    state.out_fd = out_fd;
    state.wake_fd = wake_fd;
    state.modes = modes;
    state.restore = nullptr;
    state.restore_length = 0;
    state.pending_output = nullptr;
    const int length =
        std::snprintf(state.write_failed, sizeof state.write_failed,
                      "%s: cannot write standard output\n", program_invocation_short_name);
    state.write_failed_length =
        std::min(length > 0 ? static_cast<size_t>(length) : 0, sizeof state.write_failed - 1);
    resized = 0;
    stop_requested = 0;
    continued = 0;
    std::fill(std::begin(taken), std::end(taken), false);

    // Which terminating signals are ours decides each handler's mask, so it
    // comes first.
    sigemptyset(&state.terminating);
    const auto for_each_terminating = [](auto &&action) {
        for (const int signal_number : kTerminating) {
            action(signal_number);
        }
        for (int signal_number = SIGRTMIN; signal_number <= SIGRTMAX; ++signal_number) {
            action(signal_number);
        }
    };
    for_each_terminating([](int signal_number) {
        if (at_default(signal_number)) {
            sigaddset(&state.terminating, signal_number);
        }
    });

    install_alternate_stack();
    for_each_terminating([](int signal_number) { take(signal_number, on_terminating); });
    for (const int signal_number : kFault) {
        take(signal_number, on_fault);
    }
    install(SIGWINCH, note_resize, &found_resize);
    // The dispositions of the job control signals before the screen starts:
    // the ones to put back, and whether they are ours to take.
    for (const int signal_number : {SIGTSTP, SIGCONT}) {
        sigaction(signal_number, nullptr, &found[signal_number]);
    }
}

void signals_install_job_control() {
    const auto take_over = [](int signal_number, void (*handler)(int)) {
        const struct sigaction &before = found[signal_number];
        if ((before.sa_flags & SA_SIGINFO) != 0 || before.sa_handler != SIG_DFL) {
            return;
        }
        install(signal_number, handler, nullptr);
        taken[signal_number] = true;
        handler_of[signal_number] = handler;
    };
    take_over(SIGTSTP, note_stop);
    take_over(SIGCONT, note_continue);
}

void signals_set_restore_bytes(const std::string &bytes) {
    const TerminatingSignalsBlocked blocked;
    restore_bytes = bytes;
    state.restore = restore_bytes.data();
    state.restore_length = restore_bytes.size();
}

void signals_set_pending_output(const std::string *pending_output) {
    const TerminatingSignalsBlocked blocked;
    state.pending_output = pending_output;
}

void signals_remove() {
    for (int signal_number = 1; signal_number < NSIG; ++signal_number) {
        if (!taken[signal_number]) {
            continue;
        }
        struct sigaction current {};
        sigaction(signal_number, nullptr, &current);
        if ((current.sa_flags & SA_SIGINFO) == 0 &&
            current.sa_handler == handler_of[signal_number]) {
            sigaction(signal_number, &found[signal_number], nullptr);
        }
        taken[signal_number] = false;
    }
    sigaction(SIGWINCH, &found_resize, nullptr);
    remove_alternate_stack();
    sigemptyset(&state.terminating);
}

bool signals_take_resize() {
    if (resized == 0) {
        return false;
    }
    resized = 0;
    return true;
}

bool signals_take_stop_request() {
    if (stop_requested == 0) {
        return false;
    }
    stop_requested = 0;
    return true;
}

bool signals_take_continued() {
    if (continued == 0) {
        return false;
    }
    continued = 0;
    return true;
}

bool signals_watch_input(int fd) {
    if (watch_set != 0) {
        return signals_arm_input_watch();
    }
    const int flags = fcntl(fd, F_GETFL);
    f_owner_ex owner{};
    const int signal_number = fcntl(fd, F_GETSIG);
    if (flags < 0 || (flags & O_ASYNC) != 0 || signal_number < 0 ||
        fcntl(fd, F_GETOWN_EX, &owner) != 0) {
        return false; // someone else has the descriptor signal
    }
    watch.fd = fd;
    watch.flags_found = flags;
    watch.owner_found = owner;
    watch.signal_found = signal_number;
    watch.reader = gettid();
    if (!watch.handler_ours) {
        if (!at_default(SIGURG)) {
            return false;
        }
        struct sigaction action {};
        action.sa_handler = note_input;
        action.sa_flags = SA_RESTART; // the program's own calls go on
        sigemptyset(&action.sa_mask);
        sigaction(SIGURG, &action, &watch.found);
        watch.handler_ours = true;
    }
    const f_owner_ex reader{F_OWNER_TID, watch.reader};
    watch_set = 1;
    if (fcntl(fd, F_SETOWN_EX, &reader) != 0 || fcntl(fd, F_SETSIG, SIGURG) != 0 ||
        !signals_arm_input_watch()) {
        signals_pause_input_watch();
        return false;
    }
    return true;
}

bool signals_arm_input_watch() {
    input_noted = 1; // what came while it was off
    if (watch_armed != 0) {
        return true;
    }
    watch_armed = 1;
    if (fcntl(watch.fd, F_SETFL, watched_flags()) != 0) {
        watch_armed = 0;
        return false;
    }
    return true;
}

void signals_disarm_input_watch() {
    if (watch_armed != 0) {
        watch_armed = 0;
        fcntl(watch.fd, F_SETFL, watched_flags());
    }
}

bool signals_input_watch_armed() {
    return watch_armed != 0;
}

void signals_pause_input_watch() {
    if (watch_set == 0) {
        return;
    }
    watch_set = 0;
    watch_armed = 0;
    fcntl(watch.fd, F_SETFL, watch.flags_found);
    fcntl(watch.fd, F_SETSIG, watch.signal_found);
    fcntl(watch.fd, F_SETOWN_EX, &watch.owner_found);
}

void signals_unwatch_input() {
    signals_pause_input_watch();
    if (watch.handler_ours) {
        struct sigaction current {};
        sigaction(SIGURG, nullptr, &current);
        if ((current.sa_flags & SA_SIGINFO) == 0 && current.sa_handler == note_input) {
            sigaction(SIGURG, &watch.found, nullptr);
        }
        watch.handler_ours = false;
    }
    watch.fd = -1;
}

bool signals_input_noted() {
    return input_noted != 0;
}

void signals_clear_input_note() {
    input_noted = 0;
    std::atomic_signal_fence(std::memory_order_seq_cst);
}

void signals_note_input() {
    input_noted = 1;
}

bool signals_begin_blocking_read() {
    blocking_read.store(1);
    std::atomic_thread_fence(std::memory_order_seq_cst);
    if (resized != 0 || stop_requested != 0 || continued != 0) {
        blocking_read.store(0);
        return false;
    }
    return true;
}

void signals_end_blocking_read() {
    blocking_read.store(0);
    std::atomic_thread_fence(std::memory_order_seq_cst);
    if (read_cut != 0) {
        read_cut = 0;
        fcntl(watch.fd, F_SETFL, watched_flags());
    }
}

void signals_stop(bool whole_group) {
    struct sigaction stop {
    }, previous{};
    stop.sa_handler = SIG_DFL;
    sigemptyset(&stop.sa_mask);
    sigaction(SIGTSTP, &stop, &previous);
    sigset_t tstp, mask;
    sigemptyset(&tstp);
    sigaddset(&tstp, SIGTSTP);
    pthread_sigmask(SIG_UNBLOCK, &tstp, &mask);
    // Delivered to us before kill returns: we stop here until continued.
    if (whole_group) {
        kill(0, SIGTSTP);
    } else {
        raise(SIGTSTP);
    }
    pthread_sigmask(SIG_SETMASK, &mask, nullptr);
    sigaction(SIGTSTP, &previous, nullptr);
}

TerminatingSignalsBlocked::TerminatingSignalsBlocked() {
    block(state.terminating, &previous_);
}

TerminatingSignalsBlocked::~TerminatingSignalsBlocked() {
    pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}

SignalKeysHeld::SignalKeysHeld() {
    sigset_t keys;
    sigemptyset(&keys);
    sigaddset(&keys, SIGINT);
    sigaddset(&keys, SIGQUIT);
    block(keys, &previous_);
    // Only what was not held already is ours to sort out at the end.
    sigemptyset(&held_);
    for (const int signal_number : {SIGINT, SIGQUIT}) {
        if (sigismember(&previous_, signal_number) == 0) {
            sigaddset(&held_, signal_number);
        }
    }
}

SignalKeysHeld::~SignalKeysHeld() {
    int deliver[2];
    int count = 0;
    const timespec no_wait{0, 0};
    for (;;) {
        siginfo_t info{};
        const int signal_number = sigtimedwait(&held_, &info, &no_wait);
        if (signal_number < 0) {
            if (errno == EINTR) {
                continue;
            }
            break; // EAGAIN: none left
        }
        // SI_KERNEL: sent by the terminal for a key.
        if (info.si_code != SI_KERNEL && count < 2) {
            deliver[count++] = signal_number;
        }
    }
    pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
    for (int i = 0; i < count; ++i) {
        raise(deliver[i]);
    }
}

} // namespace textwin::detail
