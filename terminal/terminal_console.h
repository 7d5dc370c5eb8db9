// The console services of a program on a terminal: keys decoded into PC
// codes, the bell, and standard output kept until the terminal is given back.
#ifndef TEXTWIN_TERMINAL_TERMINAL_CONSOLE_H
#define TEXTWIN_TERMINAL_TERMINAL_CONSOLE_H

#include <deque>
#include <string>

#include "terminal/key_decoder.h"
#include "terminal/terminal_screen.h"
#include <textwin/simulated_display.h>
#include <textwin/terminal.h>

namespace textwin::detail {

// How long, in milliseconds, the start of an escape sequence waits for its
// end before a lone Esc counts as the Esc key: ESCDELAY when the user set
// it, as for other ncurses programs, else 25.
int escape_delay_ms();

// Thrown out of read_key when the user presses the break key (Ctrl-C).
struct BreakKeyPressed {};

class TerminalConsole : public Console {
  public:
    // Reads keys from in_fd; wake_fd is readable when a signal wants the key
    // loop to look at the resize flag.
    TerminalConsole(SimulatedDisplay &display, TerminalScreen &screen, int in_fd, int wake_fd);

    // Draws the display, then waits for a key. Ctrl-C throws
    // BreakKeyPressed; Ctrl-Z suspends the program; a character that code
    // page 437 lacks rings the bell and is dropped.
    uint8_t read_key() override;
    // 7 rings the bell; any other code is kept for standard output.
    void put_char(uint8_t code) override;
    // Keeps text for standard output.
    void print(const char *text) override;

    // The text kept for standard output (signal handlers read it too).
    const std::string &pending_output() const { return pending_output_; }

  private:
    void wait_for_input();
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
    int escape_delay_ms_;
    KeyDecoder decoder_;
    std::deque<uint8_t> codes_;
    std::string pending_output_;
};

} // namespace textwin::detail

#endif
