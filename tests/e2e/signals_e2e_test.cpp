// Signals against the front end, end to end: every way of being killed
// leaves the terminal as it was, signals the program ignores stay ignored,
// and a suspend that nothing can stop (no job control) never leaves the
// terminal in the shell's modes nor lets its signal keys end the program.
#include <pty.h>
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "prepared_screen.h"
#include "pty_terminal.h"

namespace {

bool contains(const std::string &text, const std::string &part) {
    return text.find(part) != std::string::npos;
}

// The modes a pseudo-terminal starts with, as the program found them.
termios fresh_modes() {
    int master = -1, slave = -1;
    termios modes{};
    if (openpty(&master, &slave, nullptr, nullptr, nullptr) == 0) {
        tcgetattr(slave, &modes);
        close(slave);
        close(master);
    }
    return modes;
}

std::string describe(const termios &modes) {
    char text[96];
    std::snprintf(text, sizeof text, "iflag %o oflag %o cflag %o lflag %o", modes.c_iflag,
                  modes.c_oflag, modes.c_cflag, modes.c_lflag);
    return text;
}

bool same_modes(const termios &a, const termios &b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
           a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

bool raw(const termios &modes) {
    return (modes.c_lflag & (ICANON | ECHO | ISIG)) == 0;
}

// No sanitizer handler in the way of ours, and no core file.
const std::vector<std::string> kNoSanitizerHandlers = {
    "ASAN_OPTIONS=handle_segv=0:handle_sigbus=0:handle_sigfpe=0:handle_sigill=0:"
    "handle_abort=0:handle_sigtrap=0:detect_leaks=0"};

class SignalsE2eTest : public ::testing::Test {
  protected:
    void start(std::vector<std::string> argv = {TERMINAL_E2E_PROGRAM},
               const PtyTerminal::Process &process = {}) {
        syncs_ = 0;
        term_ =
            std::make_unique<PtyTerminal>(argv,
                                          PtyTerminal::Options{.columns = 80,
                                                               .rows = 25,
                                                               .term = "xterm-256color",
                                                               .environment = kNoSanitizerHandlers},
                                          process);
        ASSERT_TRUE(term().wait_for([&] {
            return term().cell(kOneCellCol, kOneCellRow).ch == U'X' &&
                   term().cursor_col() == kCursorCol && term().cursor_row() == kCursorRow;
        })) << term().screen_dump();
    }
    PtyTerminal &term() { return *term_; }

    // Types a key the program logs and waits for its log entry, so that
    // everything typed before it has been handled.
    void sync() {
        ++syncs_;
        term().type("z");
        std::string expected;
        for (int i = 0; i < syncs_; ++i) {
            expected += "7a ";
        }
        ASSERT_TRUE(term().wait_for([&] {
            return contains(term().row_text(kKeyLogRow), expected);
        })) << term().screen_dump();
    }

    // The terminal is as the program found it: main screen, cursor shown,
    // the modes it started with.
    void expect_given_back() {
        EXPECT_FALSE(term().alternate_screen()) << term().screen_dump();
        EXPECT_TRUE(term().cursor_visible());
        const termios now = term().modes();
        EXPECT_TRUE(same_modes(now, fresh_modes()))
            << describe(now) << ", not " << describe(fresh_modes());
    }

    std::unique_ptr<PtyTerminal> term_;
    int syncs_ = 0;
};

TEST_F(SignalsE2eTest, EverySignalThatEndsTheProgramGivesTheTerminalBackFirst) {
    // Not SIGRTMAX itself: valgrind keeps it for its own use, blocked in
    // what it starts, when this test runs under memcheck.
    const struct {
        int signal_number;
        bool output_written; // a fault leaves the kept output alone
    } kCases[] = {
        {SIGTERM, true},      {SIGHUP, true},    {SIGINT, true},    {SIGQUIT, true},
        {SIGUSR1, true},      {SIGUSR2, true},   {SIGALRM, true},   {SIGPIPE, true},
        {SIGPOLL, true},      {SIGVTALRM, true}, {SIGPROF, true},   {SIGXCPU, true},
        {SIGXFSZ, true},      {SIGPWR, true},    {SIGSTKFLT, true}, {SIGRTMIN, true},
        {SIGRTMAX - 1, true}, {SIGSEGV, false},  {SIGBUS, false},   {SIGILL, false},
        {SIGFPE, false},      {SIGABRT, false},  {SIGTRAP, false},  {SIGSYS, false},
    };
    for (const auto &c : kCases) {
        SCOPED_TRACE(strsignal(c.signal_number));
        start();
        term().type("3p"); // cursor off and output kept: both must be undone
        sync();
        term().send_signal(c.signal_number);
        const auto status = term().wait_for_exit();
        ASSERT_TRUE(status.has_value());
        EXPECT_FALSE(status->exited);
        EXPECT_EQ(status->signal, c.signal_number);
        expect_given_back();
        EXPECT_EQ(contains(term().screen_dump(), "kept for standard output"), c.output_written)
            << term().screen_dump();
    }
}

TEST_F(SignalsE2eTest, AStackOverflowGivesTheTerminalBack) {
    start();
    term().type("3");
    sync();
    term().type("o");
    const auto status = term().wait_for_exit();
    ASSERT_TRUE(status.has_value());
    EXPECT_FALSE(status->exited);
    EXPECT_EQ(status->signal, SIGSEGV);
    expect_given_back();
}

TEST_F(SignalsE2eTest, SignalsTheProgramIgnoresStayIgnored) {
    static const int kIgnored[] = {SIGHUP, SIGINT, SIGQUIT, SIGPIPE, SIGUSR1};
    start({TERMINAL_E2E_PROGRAM}, {.ignored_signals = {std::begin(kIgnored), std::end(kIgnored)}});
    for (const int signal_number : kIgnored) {
        SCOPED_TRACE(strsignal(signal_number));
        term().send_signal(signal_number);
        sync();
        EXPECT_TRUE(term().running());
    }
    term().type("q");
    const auto status = term().wait_for_exit();
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(status->exited);
    EXPECT_EQ(status->code, 0);
    expect_given_back();
}

// Where nothing stops the process (an orphaned process group: a session of
// its own), Ctrl-Z gives the terminal back and takes it again at once. Each
// Ctrl-\ goes out as soon as the program answers the Ctrl-Z before it, so
// that many arrive while the shell's modes are on, when the terminal would
// turn them into SIGQUIT.
TEST_F(SignalsE2eTest, CtrlZWithoutJobControlKeepsTheTerminalAndItsSignalKeysHarmless) {
    const struct {
        const char *what;
        std::vector<std::string> argv;
        PtyTerminal::Process process;
    } kCases[] = {
        {"the leader of a session of its own", {TERMINAL_E2E_PROGRAM}, {}},
        {"setsid: a new session without a controlling terminal",
         {"/usr/bin/setsid", "--wait", TERMINAL_E2E_PROGRAM},
         {.ignored_signals = {}, .controlling_terminal = false}},
        {"setsid --ctty: a new session that takes the terminal",
         {"/usr/bin/setsid", "--wait", "--ctty", TERMINAL_E2E_PROGRAM},
         {.ignored_signals = {}, .controlling_terminal = false}},
    };
    ASSERT_EQ(access("/usr/bin/setsid", X_OK), 0) << "util-linux's setsid is needed";
    for (const auto &c : kCases) {
        SCOPED_TRACE(c.what);
        start(c.argv, c.process);
        for (int i = 0; i < 200 && term().running(); ++i) {
            const size_t before = term().bytes_received();
            term().type("\x1a");
            ASSERT_TRUE(term().wait_for([&] { return term().bytes_received() > before; }))
                << term().screen_dump();
            term().type("\x1c");
        }
        if (!term().running()) {
            const auto status = term().wait_for_exit();
            FAIL() << "ended by "
                   << (status->exited ? "exit " + std::to_string(status->code)
                                      : std::string(strsignal(status->signal)))
                   << "\n"
                   << term().screen_dump();
        }
        EXPECT_TRUE(term().wait_for([&] { return raw(term().modes()); }))
            << describe(term().modes());
        sync();
        term().type("q");
        const auto status = term().wait_for_exit();
        ASSERT_TRUE(status.has_value());
        EXPECT_TRUE(status->exited);
        EXPECT_EQ(status->code, 0) << "setsid --wait gives the program's status";
        expect_given_back();
    }
}

} // namespace
