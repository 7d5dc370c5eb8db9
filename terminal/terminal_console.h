// The console services of a program on a terminal: keys decoded into PC
// keystrokes, the bell, and standard output kept until the terminal is
// given back.
//
// Owns: the key decoder and the keystrokes waiting, the kept output (which
// the signal handlers read). Reads the input descriptor; draws through the
// screen it is given.
#ifndef TEXTWIN_TERMINAL_TERMINAL_CONSOLE_H
#define TEXTWIN_TERMINAL_TERMINAL_CONSOLE_H

#include <chrono>
#include <deque>
#include <string>
#include <vector>

#include "key_decoder.h"
#include "terminal_mouse.h"
#include "terminal_screen.h"
#include <textwin/int16.h>
#include <textwin/simulated_display.h>
#include <textwin/simulated_keyboard.h>
#include <textwin/terminal.h>

namespace textwin::detail {

// How long, in milliseconds, the start of an escape sequence waits for its
// end before a lone Esc counts as the Esc key: ESCDELAY when the user set
// it, as for other ncurses programs, else 25.
int escape_delay_ms();

class TerminalConsole : public Console, public KeystrokeQueue {
  public:
    // Reads keys from in_fd; wake_fd is readable when a signal wants the key
    // loop to look at the resize flag. end_by_break ends the process when
    // Ctrl-C is the break key, end_by_hang_up when the terminal has gone
    // away and SIGHUP, raised first, did not end it (the program ignores or
    // handles it); neither returns. While it lives, it provides the keyboard
    // services (from its queue) and the mouse services (from the terminal's
    // reports).
    TerminalConsole(SimulatedDisplay &display, TerminalScreen &screen, int in_fd, int wake_fd,
                    void (*end_by_break)(), void (*end_by_hang_up)());
    ~TerminalConsole() override;
    TerminalConsole(const TerminalConsole &) = delete;
    TerminalConsole &operator=(const TerminalConsole &) = delete;

    // The key reads draw the display when they have to wait. Ctrl-C calls
    // end_by_break (or is a keystroke, by set_ctrl_c); Ctrl-Z suspends the
    // program; a character that code page 437 lacks rings the bell and is
    // dropped.
    uint8_t read_key() override;
    // Draws, then takes the input that waits (so that Ctrl-C and Ctrl-Z
    // act in a program that never reads keys); with no input arriving, the
    // draw's write is all it costs.
    void present() override;
    bool key_ready() override;
    uint16_t read_keystroke() override;
    int wait_keystroke(int timeout_ms) override;
    void set_ctrl_c(CtrlC what) override { ctrl_c_ = what; }
    // 7 rings the bell; any other code is kept for standard output.
    void put_char(uint8_t code) override;
    // Keeps text for standard output.
    void print(const char *text) override;
    int wait_input(int timeout_ms) override;
    TerminalSize terminal_size() override;

    // For the keyboard services: the next keystroke without taking it
    // (false: none waits; nothing is read from the terminal), a keystroke
    // stored at the end of the queue (false: 15 wait already, as the PC's
    // buffer holds), and the shift flags of the last key read or mouse
    // report (as 12h's AX).
    bool peek_keystroke(uint16_t &keystroke) const override;
    bool store_keystroke(uint16_t keystroke) override;
    uint16_t shift_flags() const override { return shift_flags_; }

    // The text kept for standard output (signal handlers read it too).
    const std::string &pending_output() const { return pending_output_; }

  private:
    using Clock = std::chrono::steady_clock;

    // Follows a resize, then brings the terminal up to date.
    void draw();
    // Waits at most timeout_ms (-1: no limit, the read itself waits; 0:
    // only looks) for input and decodes what came; an open escape sequence
    // whose Esc delay has passed is ended. Returns early after a signal.
    void wait_for_input(int timeout_ms);
    // Before a queued key is handed out: takes what the terminal holds, so
    // that a Ctrl-C behind the queued keys ends the program (they go with it).
    void look_for_break();
    // Whether input may wait at the terminal: noted since the last look,
    // an escape sequence open, no note to be had, or the last look a while
    // ago (what no signal tells, such as the hang-up of a terminal whose
    // program ignores SIGHUP, or the note held back by the program's mask).
    bool input_to_look_at() const;
    // Queues the keys, acting on Ctrl-C, Ctrl-Z and unmapped characters.
    void take(const std::vector<KeyEvent> &keys);
    bool key_waiting() const { return half_read_ != 0 || !keystrokes_.empty(); }
    // The next keystroke; one must be waiting.
    uint16_t take_keystroke();
    // Ctrl-Z (whole_group: as a shell's suspend key stops the job) or a
    // SIGTSTP (this process alone): the terminal is given back, the process
    // stopped and, once continued, the terminal taken again and repainted.
    // The terminal's interrupt and quit keys end nothing meanwhile.
    void suspend(bool whole_group);
    // After a stop we did not ask for (SIGSTOP): whoever held the terminal
    // meanwhile may have reset its modes, so it is set up again and repainted.
    void resume();
    void take_terminal_again();
    // Suspends or resumes as the signals noted since the last look ask.
    void follow_job_control();

    SimulatedDisplay &display_;
    TerminalScreen &screen_;
    int in_fd_;
    int wake_fd_;
    void (*end_by_break_)();
    void (*end_by_hang_up_)();
    int escape_delay_ms_;
    KeyDecoder decoder_;
    Clock::time_point sequence_deadline_; // when an open escape sequence ends
    Clock::time_point last_look_;         // when the terminal was last looked at
    std::deque<uint16_t> keystrokes_;
    uint16_t half_read_ = 0; // the extended key whose 0 read_key has returned
    CtrlC ctrl_c_ = CtrlC::kEndsProgram;
    std::string pending_output_;
    TerminalMouse mouse_;
    bool resized_ = false; // since the program last asked terminal_size()
    uint16_t shift_flags_ = 0;
    bool watching_; // input arriving is noted (signals_watch_input)
    KeyboardProvider previous_keyboard_ = nullptr;
    void *previous_keyboard_context_ = nullptr;
};

} // namespace textwin::detail

#endif
