#include "terminal/terminal_console.h"

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "terminal/terminal_signals.h"
#include <textwin/cp437.h>

namespace textwin::detail {

namespace {

constexpr uint8_t kBreak = 0x03;   // Ctrl-C
constexpr uint8_t kSuspend = 0x1A; // Ctrl-Z
constexpr uint8_t kBell = 0x07;

} // namespace

int escape_delay_ms() {
    if (const char *text = std::getenv("ESCDELAY"); text != nullptr) {
        char *end = nullptr;
        const long value = std::strtol(text, &end, 10);
        if (end != text && *end == '\0' && value >= 0 && value <= 10000) {
            return static_cast<int>(value);
        }
    }
    return 25;
}

TerminalConsole::TerminalConsole(SimulatedDisplay &display, TerminalScreen &screen, int in_fd,
                                 int wake_fd)
    : display_(display), screen_(screen), in_fd_(in_fd), wake_fd_(wake_fd),
      escape_delay_ms_(escape_delay_ms()), decoder_(screen.terminfo_keys()) {}

uint8_t TerminalConsole::read_key() {
    while (codes_.empty()) {
        if (signals_take_resize()) {
            screen_.follow_resize();
        }
        follow_job_control();
        screen_.draw(display_);
        wait_for_input();
    }
    const uint8_t code = codes_.front();
    codes_.pop_front();
    return code;
}

void TerminalConsole::wait_for_input() {
    pollfd fds[2] = {{in_fd_, POLLIN, 0}, {wake_fd_, POLLIN, 0}};
    const int ready = poll(fds, 2, decoder_.waiting() ? escape_delay_ms_ : -1);
    if (ready < 0) {
        return; // interrupted by a signal: the caller looks at the flags again
    }
    if (fds[1].revents & POLLIN) {
        char drained[64];
        if (read(wake_fd_, drained, sizeof drained) < 0) {
            // Nothing to drain after all.
        }
    }
    std::vector<KeyEvent> keys;
    if (ready == 0) {
        decoder_.flush(keys);
    } else if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
        char bytes[256];
        const ssize_t count = read(in_fd_, bytes, sizeof bytes);
        if (count <= 0) {
            if (count < 0 && (errno == EINTR || errno == EAGAIN)) {
                return;
            }
            raise(SIGHUP); // the terminal is gone
            return;
        }
        decoder_.feed(std::string_view(bytes, static_cast<size_t>(count)), keys);
    }
    for (const KeyEvent &key : keys) {
        if (key.unmapped) {
            screen_.bell();
        }
        if (key.codes.size() == 1 && key.codes[0] == kBreak) {
            throw BreakKeyPressed{};
        }
        if (key.codes.size() == 1 && key.codes[0] == kSuspend) {
            suspend(true);
            continue;
        }
        codes_.insert(codes_.end(), key.codes.begin(), key.codes.end());
    }
}

void TerminalConsole::suspend(bool whole_group) {
    // A suspend key pressed while the shell's modes are on stops the rest of
    // the process group: it is noted, and we follow at the next key read.
    const SignalKeysHeld held;
    screen_.give_back();
    signals_stop(whole_group);
    take_terminal_again();
}

void TerminalConsole::resume() {
    const SignalKeysHeld held;
    screen_.give_back();
    take_terminal_again();
}

void TerminalConsole::take_terminal_again() {
    screen_.take_again();
    // Drawn at once, so that the terminal is ours again (raw, no echo) before
    // anything else runs, and the continue that ended our stop is done with.
    screen_.draw(display_);
    signals_take_continued();
}

void TerminalConsole::follow_job_control() {
    if (signals_take_stop_request()) {
        suspend(false); // the sender chose whom to stop
    } else if (signals_take_continued()) {
        resume();
    }
}

void TerminalConsole::put_char(uint8_t code) {
    if (code == kBell) {
        screen_.bell();
        return;
    }
    const TerminatingSignalsBlocked blocked;
    pending_output_ += code < 0x80 ? std::string(1, static_cast<char>(code)) : cp437_to_utf8(code);
}

void TerminalConsole::print(const char *text) {
    const TerminatingSignalsBlocked blocked;
    pending_output_ += text;
}

} // namespace textwin::detail
