// The terminal front end's set-up on a pseudo-terminal: the modes it takes
// and gives back, the signals it leaves alone, and what it sends when it
// takes a terminal over.
#include "terminal/terminal_screen.h"

#include <pty.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <fcntl.h>
#include <poll.h>

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <clocale>
#include <string>
#include <thread>

#include "terminal/display_renderer.h"
#include "terminal/handover.h"
#include "vterm_mirror.h"

using namespace textwin;
using namespace textwin::detail;

namespace {

// Checks a TerminalScreen from outside, on the slave side of a fresh pseudo-terminal: its termios
// modes before, during and after, the process's signal handlers while it is live, and the output
// that arrives at the master. One test needs no terminal and looks only at the bytes for taking
// over and giving back. Pty starts the slave in ordinary line-editing modes, and where a test uses
// both it is declared before the screen, so the screen is destroyed while the descriptors are
// still open.
class Pty {
  public:
    Pty() {
        winsize size{};
        size.ws_col = 80;
        size.ws_row = 25;
        openpty(&master_, &slave_, nullptr, nullptr, &size);
        termios modes{};
        tcgetattr(slave_, &modes);
        // The modes test expects these same bits to be cleared, so they are set here whatever the
        // pseudo-terminal starts with; a bit that was off already would pass there without proving
        // anything.
        modes.c_lflag |= ICANON | ECHO | ISIG | IEXTEN;
        modes.c_iflag |= ICRNL | IXON;
        modes.c_oflag |= OPOST;
        tcsetattr(slave_, TCSANOW, &modes);
    }
    ~Pty() {
        close(slave_);
        close(master_);
    }
    int slave() const { return slave_; }
    int master() const { return master_; }

  private:
    int master_ = -1, slave_ = -1;
};

// Compares the input, output and local flags and the VMIN and VTIME settings. Control flags, line
// speeds and the other control characters take no part in the result.
bool same_modes(const termios &a, const termios &b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_lflag == b.c_lflag &&
           a.c_cc[VMIN] == b.c_cc[VMIN] && a.c_cc[VTIME] == b.c_cc[VTIME];
}

TEST(TerminalScreenTest, TakesRawModesAndGivesTheOldOnesBack) {
    Pty pty;
    termios before{};
    ASSERT_EQ(tcgetattr(pty.slave(), &before), 0);
    TerminalScreen screen(pty.slave(), pty.slave(), "xterm-256color");
    ASSERT_TRUE(screen.ok());
    termios taken{};
    ASSERT_EQ(tcgetattr(pty.slave(), &taken), 0);
    static const struct {
        const char *what;
        // A pointer to member lets one table cover three flag words: the check reads
        // taken.*c.field, so each row names both the word and the bit in it.
        tcflag_t termios::*field;
        tcflag_t bits;
    } kOff[] = {
        {"no line editing", &termios::c_lflag, ICANON},
        {"no echo", &termios::c_lflag, ECHO},
        {"no signal keys: Ctrl-C, Ctrl-Z and Ctrl-\\ arrive as keys", &termios::c_lflag, ISIG},
        {"no extended keys (Ctrl-V)", &termios::c_lflag, IEXTEN},
        {"no flow control", &termios::c_iflag, IXON},
        {"Enter arrives as CR", &termios::c_iflag, ICRNL},
        {"no output processing: a line feed only moves down", &termios::c_oflag, OPOST},
    };
    for (const auto &c : kOff) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(taken.*c.field & c.bits, 0u);
    }
    // With VMIN at 1 a blocking read waits for a first byte instead of returning empty.
    EXPECT_EQ(taken.c_cc[VMIN], 1);

    screen.give_back();
    termios after{};
    ASSERT_EQ(tcgetattr(pty.slave(), &after), 0);
    EXPECT_TRUE(same_modes(before, after));

    // Taking the terminal a second time must lead to the same modes as the constructor did, not
    // just to some raw mode.
    screen.take_again();
    termios again{};
    ASSERT_EQ(tcgetattr(pty.slave(), &again), 0);
    EXPECT_TRUE(same_modes(taken, again));
}

using SignalHandler = decltype(sigaction::sa_handler);

// Every signal's handler as the process started with it, taken before any
// test runs: a program started as a background job or under nohup inherits
// SIGINT, SIGQUIT or SIGHUP ignored.
const std::array<SignalHandler, NSIG> kStartingHandlers = [] {
    std::array<SignalHandler, NSIG> handlers{};
    for (int signal_number = 1; signal_number < NSIG; ++signal_number) {
        struct sigaction now {};
        // A null new action makes this a pure query, so taking the snapshot changes no handler.
        // The array is indexed by signal number and entry 0 stays unused; a number that sigaction
        // refuses keeps the zeroed value.
        sigaction(signal_number, nullptr, &now);
        handlers[static_cast<size_t>(signal_number)] = now.sa_handler;
    }
    return handlers;
}();

TEST(TerminalScreenTest, InstallsNoSignalHandlers) {
    struct sigaction defaults {};
    defaults.sa_handler = SIG_DFL;
    sigemptyset(&defaults.sa_mask);
    struct sigaction saved_stop {
    }, saved_resize{};
    // Handlers belong to the whole process, so the earlier ones are saved here and put back at the
    // end, after the inner block has destroyed the screen.
    sigaction(SIGTSTP, &defaults, &saved_stop);
    sigaction(SIGWINCH, &defaults, &saved_resize);
    {
        Pty pty;
        TerminalScreen screen(pty.slave(), pty.slave(), "xterm-256color");
        ASSERT_TRUE(screen.ok());
        SimulatedDisplay display;
        // Drawing once before the check also catches a handler that would be installed only at the
        // first draw.
        screen.draw(display);
        // Stop and resize at their defaults as set above; the others as
        // the process started.
        const struct {
            int signal_number;
            SignalHandler handler;
        } kExpected[] = {
            {SIGTSTP, SIG_DFL},
            {SIGWINCH, SIG_DFL},
            {SIGINT, kStartingHandlers[SIGINT]},
            {SIGTERM, kStartingHandlers[SIGTERM]},
        };
        for (const auto &expected : kExpected) {
            SCOPED_TRACE(strsignal(expected.signal_number));
            struct sigaction now {};
            sigaction(expected.signal_number, nullptr, &now);
            EXPECT_EQ(now.sa_handler, expected.handler);
        }
    }
    sigaction(SIGTSTP, &saved_stop, nullptr);
    sigaction(SIGWINCH, &saved_resize, nullptr);
}

// The two names fail in different ways: the first has no description, while "dumb" has one that
// load_terminal_caps accepts, as the next test shows, and is still refused by the screen. In both
// cases the constructor must leave the modes as it found them.
TEST(TerminalScreenTest, UnusableTerminalChangesNothing) {
    for (const char *term : {"no-such-terminal", "dumb"}) {
        SCOPED_TRACE(term);
        Pty pty;
        termios before{};
        ASSERT_EQ(tcgetattr(pty.slave(), &before), 0);
        TerminalScreen screen(pty.slave(), pty.slave(), term);
        EXPECT_FALSE(screen.ok());
        termios after{};
        ASSERT_EQ(tcgetattr(pty.slave(), &after), 0);
        EXPECT_TRUE(same_modes(before, after));
    }
}

TEST(TerminalScreenTest, XtermMetaModeOnlyWhereTheTerminalKnowsIt) {
    static const struct {
        const char *term;
        bool knows;
    } kCases[] = {
        {"xterm-256color", true}, {"xterm", true},  {"screen-256color", false},
        {"tmux-256color", false}, {"linux", false}, {"vt220", false},
        {"vt52", false},          {"dumb", false},
    };
    for (const auto &c : kCases) {
        SCOPED_TRACE(c.term);
        TerminalCaps caps;
        ASSERT_TRUE(load_terminal_caps(c.term, -1, caps));
        const auto sends_mode = [](const std::string &bytes) {
            // The search stops short of the sequence's final letter, so the same test finds the
            // mode being set or reset, in either string.
            return bytes.find("\033[?1036") != std::string::npos;
        };
        EXPECT_EQ(sends_mode(take_over_bytes(caps)), c.knows);
        EXPECT_EQ(sends_mode(give_back_bytes(caps)), c.knows);
    }
}

TEST(TerminalScreenTest, NonBlockingTerminalStillGetsEveryByte) {
    Pty pty;
    // The flag is added to those already set. A write to a full pseudo-terminal now fails with
    // EAGAIN instead of waiting, so the screen has to carry on with the rest itself; lost bytes
    // would show up as a mismatch or a missing give-back.
    fcntl(pty.slave(), F_SETFL, fcntl(pty.slave(), F_GETFL) | O_NONBLOCK);
    TerminalCaps caps;
    ASSERT_TRUE(load_terminal_caps("xterm-256color", -1, caps));
    VtermMirror mirror(caps, true, 80, 25);
    SimulatedDisplay display;
    std::atomic<bool> drawn{false};
    // Full screens in many colours, far more than the pseudo-terminal
    // holds, while this thread reads what has arrived.
    std::thread program([&] {
        ASSERT_NE(std::setlocale(LC_ALL, "C.UTF-8"), nullptr);
        {
            TerminalScreen screen(pty.slave(), pty.slave(), "xterm-256color");
            ASSERT_TRUE(screen.ok());
            for (int update = 0; update < 12; ++update) {
                for (int row = 0; row < 25; ++row) {
                    for (int col = 0; col < 80; ++col) {
                        // Neighbours on a row differ in attribute, so colours change at each cell,
                        // and both attribute and letter change with every update. The largest
                        // value is 79 + 24 + 11 = 114, so the remainder never wraps. Cell (0, 0)
                        // of the last update is 0x0B6C: attribute 11 and the letter l.
                        const int attribute = (col + row + update) % 128;
                        display.set_cell(0, col, row,
                                         static_cast<Cell>(attribute << 8 | ('a' + update)));
                    }
                }
                screen.draw(display);
            }
        } // the screen is given back here
        std::setlocale(LC_ALL, "C");
        drawn = true;
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    std::string bytes;
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd fd{pty.master(), POLLIN, 0};
        if (poll(&fd, 1, 50) > 0) {
            char buffer[4096];
            const ssize_t count = read(pty.master(), buffer, sizeof buffer);
            if (count > 0) {
                bytes.append(buffer, static_cast<size_t>(count));
            }
        } else if (drawn) {
            // The flag is looked at only after 50 ms with nothing to read, because output may
            // still be queued in the pseudo-terminal when it is set.
            break; // everything written has arrived
        }
    }
    // The other thread writes to display, so it must have ended before mismatch reads it.
    program.join();
    // Up to the give-back (the alternate screen left), the emulator must
    // show the last screen drawn.
    const size_t given_back = bytes.find(give_back_bytes(caps));
    ASSERT_NE(given_back, std::string::npos);
    mirror.feed(bytes.substr(0, given_back));
    EXPECT_EQ(mirror.mismatch(display), "");
}

} // namespace
