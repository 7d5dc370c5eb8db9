#include "terminal_console.h"

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <vector>

#include "terminal_signals.h"
#include <textwin/control_codes.h>
#include <textwin/cp437.h>
#include <textwin/keys.h>
#include <textwin/simulated_keyboard.h>

namespace textwin::detail {

namespace {

// The longest a present goes without looking at the terminal, noted or not.
constexpr std::chrono::milliseconds kLookInterval{250};

// Milliseconds from now until deadline, 0 when it has passed.
int milliseconds_until(std::chrono::steady_clock::time_point deadline) {
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    return static_cast<int>(std::clamp<long long>(left.count(), 0, 1 << 30));
}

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
                                 int wake_fd, void (*end_by_break)(), void (*end_by_hang_up)())
    : display_(display), screen_(screen), in_fd_(in_fd), wake_fd_(wake_fd),
      end_by_break_(end_by_break), end_by_hang_up_(end_by_hang_up),
      escape_delay_ms_(escape_delay_ms()), decoder_(screen.terminfo_keys()),
      mouse_(display, screen), watching_(signals_watch_input(in_fd)) {
    mouse_.install();
    previous_keyboard_ = int16_get_provider(&previous_keyboard_context_);
    int16_set_provider(provide_keystroke_queue, static_cast<KeystrokeQueue *>(this));
}

TerminalConsole::~TerminalConsole() {
    signals_unwatch_input();
    int16_set_provider(previous_keyboard_, previous_keyboard_context_);
}

uint8_t TerminalConsole::read_key() {
    if (half_read_ != 0) {
        const uint8_t scan = tw_key_scan(half_read_);
        half_read_ = 0;
        return scan;
    }
    const uint16_t keystroke = read_keystroke();
    if (tw_key_char(keystroke) == 0) {
        half_read_ = keystroke; // the scan code comes at the next read
    }
    return tw_key_char(keystroke);
}

uint16_t TerminalConsole::read_keystroke() {
    look_for_break();
    while (!key_waiting()) {
        draw();
        wait_for_input(-1);
    }
    return take_keystroke();
}

int TerminalConsole::wait_keystroke(int timeout_ms) {
    if (timeout_ms < 0) {
        return read_keystroke();
    }
    look_for_break();
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    while (!key_waiting()) {
        draw();
        const int left = milliseconds_until(deadline);
        wait_for_input(left);
        if (left == 0 && !key_waiting()) {
            return -1;
        }
    }
    return take_keystroke();
}

bool TerminalConsole::key_ready() {
    present();
    return key_waiting();
}

void TerminalConsole::present() {
    draw();
    if (watching_ && !signals_input_watch_armed()) {
        signals_arm_input_watch(); // from now on input is noted; what came before is looked for now
    }
    if (input_to_look_at()) {
        wait_for_input(0);
    }
}

uint16_t TerminalConsole::take_keystroke() {
    if (half_read_ != 0) {
        const uint16_t keystroke = half_read_; // handed over whole after all
        half_read_ = 0;
        return keystroke;
    }
    const uint16_t keystroke = keystrokes_.front();
    keystrokes_.pop_front();
    shift_flags_ = keystroke_shift_flags(keystroke);
    return keystroke;
}

bool TerminalConsole::peek_keystroke(uint16_t &keystroke) const {
    if (half_read_ != 0) {
        keystroke = half_read_;
        return true;
    }
    if (keystrokes_.empty()) {
        return false;
    }
    keystroke = keystrokes_.front();
    return true;
}

bool TerminalConsole::store_keystroke(uint16_t keystroke) {
    if (keystrokes_.size() >= INT16_BUFFER_WORDS) {
        return false;
    }
    keystrokes_.push_back(keystroke);
    return true;
}

int TerminalConsole::wait_input(int timeout_ms) {
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    const auto waiting = [&] {
        return key_waiting()     ? TW_INPUT_KEY
               : mouse_.unread() ? TW_INPUT_MOUSE
               : resized_        ? TW_INPUT_RESIZE
                                 : TW_INPUT_TIMEOUT;
    };
    look_for_break();
    while (true) {
        draw();
        if (const int what = waiting(); what != TW_INPUT_TIMEOUT) {
            return what;
        }
        const int left = timeout_ms < 0 ? -1 : milliseconds_until(deadline);
        wait_for_input(left);
        if (left == 0) {
            draw();
            return waiting();
        }
    }
}

TerminalSize TerminalConsole::terminal_size() {
    if (signals_take_resize()) {
        screen_.follow_resize();
    }
    resized_ = false;
    return {screen_.columns(), screen_.rows()};
}

void TerminalConsole::draw() {
    if (signals_take_resize()) {
        screen_.follow_resize();
        resized_ = true;
    }
    follow_job_control();
    mouse_.show_pointer();
    screen_.draw(display_);
}

void TerminalConsole::look_for_break() {
    // With the queue empty the read waits at the terminal anyway; with keys
    // queued a look without waiting, where input may have come since the
    // last one, lets a Ctrl-C typed behind them end the program now.
    if (ctrl_c_ == CtrlC::kEndsProgram && !keystrokes_.empty() && input_to_look_at()) {
        wait_for_input(0);
    }
}

bool TerminalConsole::input_to_look_at() const {
    return !watching_ || !signals_input_watch_armed() || signals_input_noted() ||
           decoder_.waiting() || Clock::now() - last_look_ >= kLookInterval;
}

void TerminalConsole::wait_for_input(int timeout_ms) {
    int wait = timeout_ms;
    if (decoder_.waiting()) {
        const int left = milliseconds_until(sequence_deadline_);
        wait = wait < 0 ? left : std::min(wait, left);
    }
    char bytes[256];
    ssize_t count = 0;
    last_look_ = Clock::now();
    if (wait < 0 && watching_) {
        // Nothing but input or a signal ends the wait: the read itself waits,
        // cut short by a resize, stop or continue. Waiting here, the program
        // needs no note of input (which would signal at every key) until it
        // presents again.
        signals_disarm_input_watch();
        if (!signals_begin_blocking_read()) {
            return; // one is pending: the caller looks at the flags
        }
        signals_clear_input_note();
        count = read(in_fd_, bytes, sizeof bytes);
        signals_end_blocking_read();
    } else {
        // Input that arrives from here on is noted; what came before is
        // there for the poll to see.
        signals_clear_input_note();
        pollfd fds[2] = {{in_fd_, POLLIN, 0}, {wake_fd_, POLLIN, 0}};
        const int ready = poll(fds, 2, wait);
        if (ready < 0) {
            return; // interrupted by a signal: the caller looks at the flags again
        }
        if (fds[1].revents & POLLIN) {
            char drained[64];
            if (read(wake_fd_, drained, sizeof drained) < 0) {
                // Nothing to drain after all.
            }
        }
        if ((fds[0].revents & (POLLIN | POLLHUP | POLLERR)) == 0) {
            std::vector<KeyEvent> keys;
            if (decoder_.waiting() && milliseconds_until(sequence_deadline_) == 0) {
                decoder_.flush(keys);
            }
            take(keys);
            return;
        }
        signals_clear_input_note(); // the read takes what was noted so far
        if ((fds[0].revents & (POLLHUP | POLLERR)) != 0) {
            signals_note_input(); // an end that the read's data may come ahead of
        }
        count = read(in_fd_, bytes, sizeof bytes);
    }
    if (count <= 0) {
        if (count < 0 && (errno == EINTR || errno == EAGAIN)) {
            return;
        }
        // The terminal is gone. SIGHUP at its default (or with our
        // handler) ends the process; a program that handles it has now
        // seen it, and one that ignores it would read here for ever:
        // the session ends either way.
        raise(SIGHUP);
        end_by_hang_up_(); // does not return
    }
    if (static_cast<size_t>(count) == sizeof bytes) {
        signals_note_input(); // more may wait
    }
    std::vector<KeyEvent> keys;
    decoder_.feed(std::string_view(bytes, static_cast<size_t>(count)), keys);
    sequence_deadline_ = Clock::now() + std::chrono::milliseconds(escape_delay_ms_);
    take(keys);
}

void TerminalConsole::take(const std::vector<KeyEvent> &keys) {
    for (const KeyEvent &key : keys) {
        if (key.mouse) {
            shift_flags_ = mouse_.take(*key.mouse);
            continue;
        }
        if (key.unmapped) {
            screen_.bell();
        }
        if (key.keystroke == TW_KEY_CTRL_C && ctrl_c_ == CtrlC::kEndsProgram) {
            end_by_break_(); // does not return
        }
        if (key.keystroke == TW_KEY_CTRL_Z) {
            suspend(true);
            continue;
        }
        if (key.keystroke != 0) {
            keystrokes_.push_back(key.keystroke);
        }
    }
}

void TerminalConsole::suspend(bool whole_group) {
    // A suspend key pressed while the shell's modes are on stops the rest of
    // the process group: it is noted, and we follow at the next key read.
    const SignalKeysHeld held;
    signals_pause_input_watch();
    screen_.give_back();
    signals_stop(whole_group);
    take_terminal_again();
}

void TerminalConsole::resume() {
    const SignalKeysHeld held;
    signals_pause_input_watch();
    screen_.give_back();
    take_terminal_again();
}

void TerminalConsole::take_terminal_again() {
    screen_.take_again();
    watching_ = signals_watch_input(in_fd_);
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
    if (code == TW_BEL) {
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
