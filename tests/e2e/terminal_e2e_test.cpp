// The front end end to end: the test program runs behind a pseudo-terminal
// and libvterm shows what a user's terminal would.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "prepared_screen.h"
#include "pty_terminal.h"
#include "terminal/cell_style.h"
#include <textwin/cp437.h>

using namespace textwin;
using namespace textwin::detail;

namespace {

bool contains(const std::string &text, const std::string &part) {
    return text.find(part) != std::string::npos;
}

// Runs the test program behind a pseudo-terminal held in term_. A test calls start() before
// anything that uses term(), which dereferences a pointer that is null until then. It then types
// keys and polls with wait_for() until the emulated screen shows the effect, because the program
// draws in its own time.
class TerminalE2eTest : public ::testing::Test {
  protected:
    // Starts the program and waits until ready() holds; by default until
    // the first screen is drawn: ncurses draws from the top down, so with
    // the one-cell row out and the cursor back in its place it is complete,
    // and the cursor style (shape 6..7, an underline) comes last.
    void start(PtyTerminal::Options options = {}, std::function<bool()> ready = {}) {
        // The new terminal is built first, then the assignment destroys the one from an earlier
        // start(). That lets a test call start() again in a loop, once per terminal type or
        // signal.
        term_ =
            std::make_unique<PtyTerminal>(std::vector<std::string>{TERMINAL_E2E_PROGRAM}, options);
        if (!ready) {
            ready = [&] {
                return cells_drawn() &&
                       term().cursor_shape() == PtyTerminal::CursorShape::kUnderline;
            };
        }
        // A failure here returns from start() alone: the calling test goes on and its own checks
        // then run against an unready screen.
        ASSERT_TRUE(term_->wait_for(ready)) << term().screen_dump();
    }
    PtyTerminal &term() { return *term_; }

    // The prepared cells are out and the cursor is back in its place.
    bool cells_drawn() {
        return term().cell(kOneCellCol, kOneCellRow).ch == U'X' &&
               cursor_at(kCursorCol, kCursorRow);
    }

    // Types a key the program logs and waits for its log entry, so that
    // everything typed before it has been handled.
    void sync() {
        ++syncs_;
        term().type("z");
        // One "7a " (the code of z) per sync() so far, side by side: the second call waits for "7a
        // 7a ". Another logged key typed between two calls would split that run, and the wait
        // would fail.
        const std::string expected = [&] {
            std::string log;
            for (int i = 0; i < syncs_; ++i) {
                log += "7a ";
            }
            return log;
        }();
        ASSERT_TRUE(term().wait_for([&] {
            return contains(term().row_text(kKeyLogRow), expected);
        })) << term().screen_dump();
    }

    bool cursor_at(int col, int row) {
        return term().cursor_col() == col && term().cursor_row() == row;
    }

    std::unique_ptr<PtyTerminal> term_;
    // Counts the z keys typed into the current program, so it has to go back to 0 when a test that
    // uses sync() starts another one.
    int syncs_ = 0;
};

TEST_F(TerminalE2eTest, PreparedScreenAppearsCellForCell) {
    start();
    // prepare_screen() fills a display in memory, whose cells then serve as the expected picture.
    SimulatedDisplay expected;
    prepare_screen(expected);
    for (int row = 0; row < expected.rows(); ++row) {
        for (int col = 0; col < expected.columns(); ++col) {
            SCOPED_TRACE(testing::Message() << "cell " << col << "," << row);
            // A cell holds the attribute in its high byte and the CP437 character in its low byte:
            // 0x1E41 is 'A' (0x41) in attribute 0x1E. The terminal shows Unicode and palette
            // indexes, so both halves are converted before they are compared.
            const Cell cell = expected.cell(0, col, row);
            const PtyTerminal::Cell shown = term().cell(col, row);
            const CellStyle style =
                cell_style(static_cast<uint8_t>(cell >> 8), ColorTier::k256, true, false);
            EXPECT_EQ(shown.ch, cp437_to_unicode(cell & 0xFF));
            EXPECT_EQ(shown.foreground.index, style.foreground);
            EXPECT_EQ(shown.background.index, style.background);
            EXPECT_EQ(shown.blink, style.blink);
            // Stops at the first cell that differs; otherwise a shifted screen would print its
            // dump up to 2000 times.
            ASSERT_FALSE(testing::Test::HasFailure()) << term().screen_dump();
        }
    }
    // Yellow on blue in the 256-colour palette, brown as #af5f00.
    EXPECT_EQ(term().cell(2, kAttributeRow).foreground.index, 227);
    EXPECT_EQ(term().cell(2, kAttributeRow).background.index, 19);
    EXPECT_EQ(term().cell(8, kAttributeRow).background.index, 130);
    EXPECT_TRUE(term().cell(20, kAttributeRow).blink) << "attribute 0xF4 blinks";

    EXPECT_TRUE(term().alternate_screen());
    EXPECT_TRUE(cursor_at(kCursorCol, kCursorRow));
    EXPECT_TRUE(term().cursor_visible());
    EXPECT_EQ(term().cursor_shape(), PtyTerminal::CursorShape::kUnderline) << "shape 6..7";
}

// In 0x1E the foreground is 14 (6 plus the bright bit 8) and the background is 1. With 8 colours
// the PC's 6 becomes the terminal's colour 3, its 1 becomes 4, and bold stands in for the bright
// bit. With 256 colours the palette has its own entry for the bright shade, so bold stays off.
TEST_F(TerminalE2eTest, ColourTierFollowsTheTerminalType) {
    // Attribute 0x1E, yellow on blue, at column 2 of the attribute row.
    static const struct {
        const char *what;
        const char *term;
        int foreground, background;
        bool bold;
    } kCases[] = {
        {"256 colours", "xterm-256color", 227, 19, false},
        {"tmux with 256 colours", "tmux-256color", 227, 19, false},
        {"8 colours: bold for bright", "xterm", 3, 4, true},
        {"Linux console", "linux", 3, 4, true},
    };
    for (const auto &c : kCases) {
        SCOPED_TRACE(c.what);
        // Not every terminal has a cursor style to wait for.
        start({.columns = 80, .rows = 25, .term = c.term, .environment = {}},
              [&] { return cells_drawn(); });
        const PtyTerminal::Cell cell = term().cell(2, kAttributeRow);
        EXPECT_EQ(cell.ch, U'A');
        EXPECT_EQ(cell.foreground.index, c.foreground);
        EXPECT_EQ(cell.background.index, c.background);
        EXPECT_EQ(cell.bold, c.bold);
    }
}

TEST_F(TerminalE2eTest, WithoutUnicodeBoxDrawingUsesTheLineDrawingSet) {
    start({.columns = 80, .rows = 25, .term = "xterm-256color", .environment = {"LC_ALL=C"}});
    // Under LC_ALL=C the characters come out as the nearest thing at hand: double lines turn
    // single, an accented letter loses its accent.
    static const struct {
        const char *what;
        uint8_t code;
        char32_t shown;
    } kCases[] = {
        {"horizontal line", 0xC4, U'─'}, {"double horizontal", 0xCD, U'─'}, {"corner", 0xDA, U'┌'},
        {"accented letter", 0x82, U'e'}, {"smiling face", 0x01, U'@'},      {"letter", 'A', U'A'},
    };
    for (const auto &c : kCases) {
        SCOPED_TRACE(c.what);
        // The prepared screen shows the character set from the top left, 32 codes to a row: 0xC4
        // is 196, so it stands at column 196 % 32 = 4 in row 196 / 32 = 6.
        EXPECT_EQ(term().cell(c.code % 32, c.code / 32).ch, c.shown) << term().screen_dump();
    }
}

TEST_F(TerminalE2eTest, CursorFollowsTheShape) {
    start();
    // The order of the cases matters, since they share one program: the last one checks that the
    // cursor comes back after the third has hidden it.
    static const struct {
        const char *what;
        const char *key;
        bool visible;
        PtyTerminal::CursorShape shape;
    } kCases[] = {
        {"insert shape 0..11", "1", true, PtyTerminal::CursorShape::kBlock},
        {"overwrite shape 10..11", "2", true, PtyTerminal::CursorShape::kUnderline},
        {"off 15..14", "3", false, PtyTerminal::CursorShape::kUnderline},
        {"on again as a block", "1", true, PtyTerminal::CursorShape::kBlock},
    };
    for (const auto &c : kCases) {
        SCOPED_TRACE(c.what);
        term().type(c.key);
        EXPECT_TRUE(term().wait_for([&] {
            // The shape counts only while the cursor is visible, so the one given for the hidden
            // case is ignored.
            return term().cursor_visible() == c.visible &&
                   (!c.visible || term().cursor_shape() == c.shape);
        })) << term().screen_dump();
    }
}

TEST_F(TerminalE2eTest, OneCellChangeCostsFarFewerBytesThanAFullScreen) {
    start();
    // Each cost is the difference of two readings of the byte count, the first taken before the
    // key is typed. The waits ask for the cursor's return besides the changed cells, so that the
    // second reading isn't taken halfway through the update.
    const size_t before_cell = term().bytes_received();
    term().type("c");
    ASSERT_TRUE(term().wait_for([&] {
        return term().cell(kOneCellCol, kOneCellRow).ch == U'Y' &&
               cursor_at(kCursorCol, kCursorRow);
    })) << term().screen_dump();
    const size_t one_cell = term().bytes_received() - before_cell;

    const size_t before_line = term().bytes_received();
    term().type("l");
    ASSERT_TRUE(term().wait_for([&] {
        return term().cell(79, kOneLineRow).ch == U'a' && cursor_at(kCursorCol, kCursorRow);
    })) << term().screen_dump();
    const size_t one_line = term().bytes_received() - before_line;

    const size_t before_full = term().bytes_received();
    term().type("f");
    ASSERT_TRUE(term().wait_for([&] {
        return term().cell(0, 0).ch == U'A' && term().cell(79, 24).ch == U'A' &&
               cursor_at(kCursorCol, kCursorRow);
    })) << term().screen_dump();
    const size_t full = term().bytes_received() - before_full;

    // One cell: a move there, its colours, the character, the move back to
    // the cursor and the way back to the terminal's default colours, which
    // ncurses takes after every update (51 bytes here; 61 when pair 0 was
    // white on black). A row of equal cells may go out as one character and
    // a repeat count.
    EXPECT_LE(one_cell, 52u);
    EXPECT_LT(one_line, 256u);
    // At the 52 bytes allowed above, this asks for more than 1560 bytes for the full screen; the
    // next check sets a floor that doesn't depend on the cost of one cell.
    EXPECT_LT(one_cell * 30, full);
    EXPECT_GT(full, 2000u) << "every one of the 2000 cells changed";
}

TEST_F(TerminalE2eTest, SmallTerminalKeepsTheCursorInViewAndSaysWhatIsHidden) {
    // One row short: the bottom row carries the message, which leaves 23 rows for the display. The
    // wait is for that message, as it is what this test reads first.
    start({.columns = 80, .rows = 24, .term = "xterm-256color", .environment = {}}, [&] {
        return contains(term().row_text(23), "Showing") && cursor_at(kCursorCol, kCursorRow);
    });
    EXPECT_TRUE(contains(term().row_text(23), "Showing rows 1-23 of 25")) << term().screen_dump();
    EXPECT_TRUE(contains(term().row_text(23), "80x25")) << term().screen_dump();

    term().type("j"); // cursor to the display's last cell
    ASSERT_TRUE(term().wait_for([&] { return contains(term().row_text(23), "rows 3-25"); }))
        << term().screen_dump();
    // The view has moved down by two rows to keep the cursor in sight, so display row 24 appears
    // at 24 - 2 = 22. The two checks below follow the same shift: row 2 (codes from 64, '@') is at
    // 0 and row 9 at 7.
    EXPECT_TRUE(cursor_at(79, 22));
    EXPECT_EQ(term().row_text(0).substr(0, 4), "@ABC") << "display row 2 at the top";
    EXPECT_EQ(term().cell(0, 7).ch, U'A') << "display row 9, the attribute samples";

    // With all 25 rows in view the message must go, and the cursor shows at its true place again.
    term().resize(80, 25);
    ASSERT_TRUE(term().wait_for([&] {
        return term().cell(1, 0).ch == U'☺' && cursor_at(79, 24) &&
               !contains(term().row_text(24), "Showing");
    })) << term().screen_dump();
    EXPECT_EQ(term().cell(0, kAttributeRow).ch, U'A') << "nothing was lost";

    term().resize(60, 25);
    ASSERT_TRUE(term().wait_for([&] { return contains(term().row_text(24), "columns 21-80"); }))
        << term().screen_dump();
    // The message takes the bottom row again, this time because columns are hidden. The view is 60
    // by 24 and starts at column 20 and row 1 (counted from 0), so the cursor at 79,24 appears at
    // 79 - 20 = 59 and 24 - 1 = 23.
    EXPECT_TRUE(cursor_at(59, 23));
}

TEST_F(TerminalE2eTest, KeysArriveAsPcCodes) {
    start();
    static const struct {
        const char *what;
        // A std::string and not a pointer, because Ctrl-Space sends a zero byte, which would end a
        // C string at length 0.
        std::string bytes;
        const char *logged;
    } kCases[] = {
        {"Up", "\x1b[A", "00 48 "},
        {"application-mode Home", "\x1bOH", "00 47 "},
        {"F1", "\x1bOP", "00 3b "},
        {"Ctrl-Left", "\x1b[1;5D", "00 73 "},
        {"Backspace", "\x7f", "08 "},
        {"u umlaut", "\xc3\xbc", "81 "},
        {"Alt-x", "\x1bx", "00 2d "},
        {"Esc alone", "\x1b", "1b "},
        {"Ctrl-S, Ctrl-Q, Ctrl-Y arrive: no flow control, no suspend", "\x13\x11\x19", "13 11 19 "},
        {"Ctrl-Space", std::string("\0", 1), "00 03 "},
    };
    std::string log;
    for (const auto &c : kCases) {
        SCOPED_TRACE(c.what);
        // The log grows with each case and is compared as a whole, so an extra or missing code
        // between two keys shows up too. Waiting for it before the next case also keeps a lone Esc
        // apart from the bytes that follow, with which it could be read as one key.
        log += c.logged;
        term().type(c.bytes);
        EXPECT_TRUE(term().wait_for([&] { return contains(term().row_text(kKeyLogRow), log); }))
            << term().screen_dump();
    }
}

TEST_F(TerminalE2eTest, BellAndPageSwitch) {
    start();
    term().type("b");
    EXPECT_TRUE(term().wait_for([&] { return term().bells() == 1; }));
    term().type("w");
    EXPECT_TRUE(term().wait_for([&] { return contains(term().row_text(0), "PAGE ONE"); }))
        << term().screen_dump();
}

TEST_F(TerminalE2eTest, ReturnGivesTheTerminalBackThenWritesTheOutput) {
    start();
    term().type("pe");
    const auto status = term().wait_for_exit();
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(status->exited);
    EXPECT_EQ(status->code, 3);
    EXPECT_FALSE(term().alternate_screen());
    EXPECT_TRUE(term().cursor_visible());
    // The alternate screen is already left, so finding the text here means it was written to the
    // main screen.
    EXPECT_TRUE(contains(term().screen_dump(), "kept for standard output")) << term().screen_dump();
}

TEST_F(TerminalE2eTest, CtrlCIsTheBreakKey) {
    start();
    term().type("p");
    // Makes sure that p has been handled, and there is output to keep, before the break key
    // arrives.
    sync();
    term().type("\x03");
    const auto status = term().wait_for_exit();
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(status->exited);
    // 128 + 2, the shell's way of reporting SIGINT, but as a normal exit: the key reaches the
    // program as a byte and no signal ends it.
    EXPECT_EQ(status->code, 130);
    EXPECT_FALSE(term().alternate_screen());
    EXPECT_TRUE(term().cursor_visible());
    EXPECT_TRUE(contains(term().screen_dump(), "kept for standard output")) << term().screen_dump();
}

TEST_F(TerminalE2eTest, SignalsGiveTheTerminalBack) {
    static const struct {
        int signal_number;
        bool output_written; // a fatal signal leaves the kept output alone
    } kCases[] = {
        {SIGTERM, true}, {SIGHUP, true}, {SIGINT, true}, {SIGSEGV, false}, {SIGABRT, false},
    };
    for (const auto &c : kCases) {
        SCOPED_TRACE(strsignal(c.signal_number));
        // The new program's log is empty. Without the reset, the second round would wait for "7a
        // 7a " after typing a single z.
        syncs_ = 0;
        start({.columns = 80,
               .rows = 25,
               .term = "xterm-256color",
               .environment = {"ASAN_OPTIONS=handle_segv=0:handle_abort=0"}});
        term().type("3p"); // cursor off and output kept: both must be undone
        sync();
        term().send_signal(c.signal_number);
        const auto status = term().wait_for_exit();
        ASSERT_TRUE(status.has_value());
        // After the clean-up the program must still die of the same signal, so that whoever waits
        // for it sees the real cause.
        EXPECT_FALSE(status->exited);
        EXPECT_EQ(status->signal, c.signal_number);
        EXPECT_FALSE(term().alternate_screen());
        EXPECT_TRUE(term().cursor_visible());
        EXPECT_EQ(contains(term().screen_dump(), "kept for standard output"), c.output_written)
            << term().screen_dump();
    }
}

TEST_F(TerminalE2eTest, UnknownTerminalType) {
    // Not through start(), which would wait for a first screen that this terminal type never gets.
    term_ = std::make_unique<PtyTerminal>(
        std::vector<std::string>{TERMINAL_E2E_PROGRAM},
        PtyTerminal::Options{
            .columns = 80, .rows = 25, .term = "no-such-terminal", .environment = {}});
    const auto status = term().wait_for_exit();
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(status->exited);
    EXPECT_EQ(status->code, 2);
    EXPECT_TRUE(contains(term().screen_dump(), "check TERM")) << term().screen_dump();
}

TEST(TextwinKeysTest, ShowsBytesAndCodesUntilEscTwice) {
    PtyTerminal term({TEXTWIN_KEYS_PROGRAM});
    ASSERT_TRUE(term.wait_for([&] { return contains(term.screen_dump(), "Esc twice"); }))
        << term.screen_dump();
    static const struct {
        const char *what;
        const char *bytes;
        // Bytes, codes and name in fixed columns; the padding is part of the comparison. The euro
        // sign has no place in CP437, hence no code.
        const char *line;
    } kCases[] = {
        {"Up", "\x1b[A", "1b 5b 41                       -> 00 48  Up"},
        {"F12", "\x1b[24~", "1b 5b 32 34 7e                 -> 00 86  F12"},
        {"Backspace", "\x7f", "7f                             -> 08     Backspace"},
        {"euro sign", "\xe2\x82\xac", "e2 82 ac                       ->        (dropped) (not in"},
    };
    for (const auto &c : kCases) {
        SCOPED_TRACE(c.what);
        term.type(c.bytes);
        EXPECT_TRUE(term.wait_for([&] { return contains(term.screen_dump(), c.line); }))
            << term.screen_dump();
    }
    // The first Esc has to be shown before the second is typed, so that the check between them
    // sees the program after exactly one.
    term.type("\x1b");
    ASSERT_TRUE(term.wait_for([&] { return contains(term.screen_dump(), "-> 1b     Esc"); }))
        << term.screen_dump();
    EXPECT_TRUE(term.running()) << "one Esc does not end it";
    term.type("\x1b");
    const auto status = term.wait_for_exit();
    ASSERT_TRUE(status.has_value()) << term.screen_dump();
    EXPECT_TRUE(status->exited);
    EXPECT_EQ(status->code, 0);
}

TEST(TerminalRunTest, StandardInputNotATerminal) {
    // Spawned directly, since PtyTerminal would give the program a terminal as its standard input.
    // The message is collected through a pipe on standard error.
    int error_pipe[2];
    ASSERT_EQ(pipe(error_pipe), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, error_pipe[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, error_pipe[0]);
    char program[] = TERMINAL_E2E_PROGRAM;
    char *argv[] = {program, nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, program, &actions, nullptr, argv, environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    // The read loop ends only when no write end is left open; with the parent's copy still open it
    // would wait forever after the program has ended.
    close(error_pipe[1]);
    std::string error;
    char buffer[256];
    // Read to the end before waitpid(): a program blocked on a full pipe would never exit.
    for (ssize_t n; (n = read(error_pipe[0], buffer, sizeof buffer)) > 0;) {
        error.append(buffer, static_cast<size_t>(n));
    }
    close(error_pipe[0]);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_TRUE(contains(error, "standard input is not a terminal")) << error;
    // The first newline is also the last character.
    EXPECT_EQ(error.find('\n'), error.size() - 1) << "one line: " << error;
}

} // namespace
