// The terminal front end's set-up on a pseudo-terminal: the modes it takes
// and gives back, the signals it leaves alone, and what it sends when it
// takes a terminal over.
#include "terminal/terminal_screen.h"

#include <pty.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "terminal/display_renderer.h"

using namespace textwin;
using namespace textwin::detail;

namespace {

class Pty {
  public:
    Pty() {
        winsize size{};
        size.ws_col = 80;
        size.ws_row = 25;
        openpty(&master_, &slave_, nullptr, nullptr, &size);
        termios modes{};
        tcgetattr(slave_, &modes);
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

  private:
    int master_ = -1, slave_ = -1;
};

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
    EXPECT_EQ(taken.c_cc[VMIN], 1);

    screen.give_back();
    termios after{};
    ASSERT_EQ(tcgetattr(pty.slave(), &after), 0);
    EXPECT_TRUE(same_modes(before, after));

    screen.take_again();
    termios again{};
    ASSERT_EQ(tcgetattr(pty.slave(), &again), 0);
    EXPECT_TRUE(same_modes(taken, again));
}

TEST(TerminalScreenTest, InstallsNoSignalHandlers) {
    struct sigaction defaults {};
    defaults.sa_handler = SIG_DFL;
    sigemptyset(&defaults.sa_mask);
    struct sigaction saved_stop {
    }, saved_resize{};
    sigaction(SIGTSTP, &defaults, &saved_stop);
    sigaction(SIGWINCH, &defaults, &saved_resize);
    {
        Pty pty;
        TerminalScreen screen(pty.slave(), pty.slave(), "xterm-256color");
        ASSERT_TRUE(screen.ok());
        SimulatedDisplay display;
        screen.draw(display);
        for (const int signal_number : {SIGTSTP, SIGWINCH, SIGINT, SIGTERM}) {
            SCOPED_TRACE(strsignal(signal_number));
            struct sigaction now {};
            sigaction(signal_number, nullptr, &now);
            EXPECT_EQ(now.sa_handler, SIG_DFL);
        }
    }
    sigaction(SIGTSTP, &saved_stop, nullptr);
    sigaction(SIGWINCH, &saved_resize, nullptr);
}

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
            return bytes.find("\033[?1036") != std::string::npos;
        };
        EXPECT_EQ(sends_mode(take_over_bytes(caps)), c.knows);
        EXPECT_EQ(sends_mode(give_back_bytes(caps)), c.knows);
    }
}

} // namespace
