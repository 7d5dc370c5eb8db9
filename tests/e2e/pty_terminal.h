// PtyTerminal: runs a program behind a pseudo-terminal and reads what it
// writes with a real terminal emulator (libvterm), for end-to-end tests.
//
//     PtyTerminal term({TEXTWIN_DEMO_PATH}, {.columns = 80, .rows = 25});
//     ASSERT_TRUE(term.wait_for([&] { return term.row_text(2).find("Mail") != std::string::npos;
//     }))
//         << term.screen_dump();
//     term.type("\x1b[A");                 // the Up key as xterm sends it
//     term.send_signal(SIGTERM);
//     const auto status = term.wait_for_exit();
//
// The program starts with TERM (xterm-256color unless Options says
// otherwise), LANG and LC_ALL=C.UTF-8 set, COLUMNS and LINES unset, and the
// pseudo-terminal as its controlling terminal and standard input, output and
// error, every signal at its default action and unblocked, and no core file. Nothing is read until
// a wait_for... call pumps the output into the emulator: every query of the screen shows the state
// at the last pump. Waits end at a deadline, never after a fixed sleep.
#ifndef TEXTWIN_TESTS_E2E_PTY_TERMINAL_H
#define TEXTWIN_TESTS_E2E_PTY_TERMINAL_H

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vterm_screen.h"

// How the terminal is set up for the program.
struct PtyTerminalOptions {
    int columns = 80;
    int rows = 25;
    std::string term = "xterm-256color";
    std::vector<std::string> environment; // extra NAME=value settings
};

// How the program's process starts, where a test needs it otherwise.
struct PtyTerminalProcess {
    std::vector<int> ignored_signals; // as nohup or a background job inherits them
    // False: the program starts without a controlling terminal, free to make
    // the pseudo-terminal the controlling terminal of a session of its own
    // (setsid --ctty).
    bool controlling_terminal = true;
};

class PtyTerminal {
  public:
    using Options = PtyTerminalOptions;
    using Process = PtyTerminalProcess;

    // A colour, a cell and the cursor's shape as the terminal shows them.
    using Color = ShownColour;
    using Cell = ShownCell;
    using CursorShape = ::CursorShape;

    struct ExitStatus {
        bool exited = false; // exited with code, else killed by signal
        int code = 0;
        int signal = 0;
    };

    // Starts argv[0] (a path) with the arguments argv[1...]. A program
    // that cannot be started exits with code 127.
    explicit PtyTerminal(const std::vector<std::string> &argv, const Options &options = {},
                         const Process &process = {});
    // Kills the program if it still runs.
    ~PtyTerminal();
    PtyTerminal(const PtyTerminal &) = delete;
    PtyTerminal &operator=(const PtyTerminal &) = delete;

    // Input, as a user would type it: the bytes go to the program as the
    // terminal would send them.
    void type(std::string_view bytes);
    // Gives the terminal a new size; the program gets SIGWINCH.
    void resize(int columns, int rows);
    void send_signal(int signal_number);

    // Pumps output until condition() holds (checked after every read) or
    // the deadline passes; false on the deadline.
    bool wait_for(const std::function<bool()> &condition,
                  std::chrono::milliseconds deadline = std::chrono::seconds(10));
    // Pumps output until the program has ended and its output is read;
    // nothing when the deadline passes first.
    std::optional<ExitStatus>
    wait_for_exit(std::chrono::milliseconds deadline = std::chrono::seconds(10));
    bool running() const { return !status_.has_value(); }

    // The screen as last pumped. Positions are 0-based; off-screen reads
    // give a blank cell.
    Cell cell(int col, int row) const { return screen_.cell(col, row); }
    // One row as UTF-8 text, one character per cell.
    std::string row_text(int row) const;
    // All rows, one per line, for failure messages.
    std::string screen_dump() const;
    const VtermScreen &screen() const { return screen_; }
    int columns() const { return screen_.columns(); }
    int rows() const { return screen_.rows(); }
    int cursor_col() const { return screen_.cursor_col(); }
    int cursor_row() const { return screen_.cursor_row(); }
    bool cursor_visible() const { return screen_.cursor_visible(); }
    CursorShape cursor_shape() const { return screen_.cursor_shape(); }
    bool cursor_blinks() const { return screen_.cursor_blinks(); }
    bool alternate_screen() const { return screen_.alternate_screen(); }
    // The terminal's modes now, as the program set them (a pseudo-terminal
    // has one set, read from either side).
    termios modes() const;
    int bells() const { return screen_.bells(); }
    // The terminal type the program runs with (its TERM).
    const std::string &term_type() const { return term_type_; }

    // Every byte the program wrote so far, and how many.
    const std::string &output() const { return output_; }
    size_t bytes_received() const { return output_.size(); }

  private:
    // Reads what the program wrote, waiting at most timeout for the first
    // byte; notes the program's end.
    void pump(std::chrono::milliseconds timeout);
    void reap();

    pid_t pid_ = -1;
    int master_ = -1;
    bool output_closed_ = false;
    std::optional<ExitStatus> status_;
    VtermScreen screen_;
    std::string term_type_;
    std::string output_;
};

#endif
