// The mouse and keyboard services, the wait for any input and the
// terminal's size, end to end: the test program runs behind a
// pseudo-terminal read by libvterm and is sent the bytes a real terminal
// sends (xterm's SGR mouse reports, keys, resizes).
#include <gtest/gtest.h>

#include <signal.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "pty_terminal.h"

namespace {

// Setting private mode 1006 ends in h and resetting it in l. The tests look for these in the raw
// output, as the mode leaves no mark on the screen's text.
constexpr const char *kSgrOn = "\x1b[?1006h";
constexpr const char *kSgrOff = "\x1b[?1006l";

bool contains(const std::string &text, const std::string &part) {
    return text.find(part) != std::string::npos;
}

// Whether the program's output leaves the terminal's SGR mouse reporting on.
bool reporting_on(const std::string &output) {
    // Only the last of each sequence counts, since reporting may go on and off several times in
    // one run.
    const size_t on = output.rfind(kSgrOn);
    const size_t off = output.rfind(kSgrOff);
    // The case with no off sequence needs its own test: npos is the largest size_t, so off < on
    // would be false.
    return on != std::string::npos && (off == std::string::npos || off < on);
}

// Runs the input program and reads its answers from fixed rows. A test calls start() first, as
// term_ is null until then, and reset_mouse() before it sends any report that should count.
class InputE2eTest : public ::testing::Test {
  protected:
    // A test may call this again: the assignment replaces the previous terminal with one running a
    // new program.
    void start(PtyTerminal::Options options = {}) {
        term_ = std::make_unique<PtyTerminal>(std::vector<std::string>{INPUT_E2E_PROGRAM}, options);
        ASSERT_TRUE(wait_row(0, "ready")) << term_->screen_dump();
    }
    // Resets the mouse; reporting is on after it.
    void reset_mouse() {
        term().type("r");
        // ffff says that a mouse driver is there and 3 is its number of buttons.
        ASSERT_TRUE(wait_row(4, "reset ffff 3")) << term().screen_dump();
        // The row and the mode are waited for separately, so nothing here depends on which reaches
        // the terminal first.
        ASSERT_TRUE(term().wait_for([&] { return reporting_on(term().output()); }));
    }
    PtyTerminal &term() { return *term_; }
    std::string row(int r) const {
        std::string text = term_->row_text(r);
        // On a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole text
        // is erased and the result is empty.
        return text.erase(text.find_last_not_of(' ') + 1);
    }
    bool wait_row(int r, const std::string &part) {
        return term_->wait_for([&] { return contains(row(r), part); });
    }

    std::unique_ptr<PtyTerminal> term_;
};

TEST_F(InputE2eTest, ReportingGoesOnAtTheFirstResetAndOffWhenTheTerminalIsGivenBack) {
    start();
    term().type("x");
    // The scan code is in the high byte and the character in the low one: 2d is the X key, 78 is
    // 'x'. Once this shows, the program has handled input without touching the mouse.
    ASSERT_TRUE(wait_row(1, "key 2d78"));
    EXPECT_FALSE(contains(term().output(), kSgrOn)) << "no reporting before the program asks";
    reset_mouse();
    // Mode 1002 reports buttons and drags only; motion with no button held needs 1003, which is
    // expected once the pointer is shown.
    EXPECT_TRUE(contains(term().output(), "\x1b[?1006h\x1b[?1002h"));
    term().type("s");
    ASSERT_TRUE(wait_row(4, "shown"));
    ASSERT_TRUE(term().wait_for([&] { return contains(term().output(), "\x1b[?1003h"); }))
        << "any-motion tracking while the pointer shows";
    term().type("q");
    const auto status = term().wait_for_exit();
    ASSERT_TRUE(status.has_value());
    EXPECT_FALSE(reporting_on(term().output()));
    // Looking from the last off sequence onwards catches any-motion tracking being turned on again
    // during the shutdown.
    EXPECT_FALSE(contains(term().output().substr(term().output().rfind(kSgrOff)), "\x1b[?1003h"));
}

TEST_F(InputE2eTest, ReportingIsOffWhicheverWayTheProgramEnds) {
    const struct {
        const char *what;
        std::string keys;
        // 0 means that the case ends the program by typing its keys instead of by a signal.
        int signal_number;
    } ways[] = {
        {"SIGTERM", "", SIGTERM},
        {"SIGHUP", "", SIGHUP},
        {"the break key", "\x03", 0},
    };
    for (const auto &way : ways) {
        SCOPED_TRACE(way.what);
        start();
        reset_mouse();
        if (way.signal_number != 0) {
            term().send_signal(way.signal_number);
        } else {
            term().type(way.keys);
        }
        // Only the end itself is required here, as a signal and the break key need not give the
        // same status.
        ASSERT_TRUE(term().wait_for_exit().has_value());
        EXPECT_FALSE(reporting_on(term().output()));
    }
}

TEST_F(InputE2eTest, ASuspendTurnsReportingOffAndTheResumeOnAgain) {
    start();
    reset_mouse();
    // The reset has already put an on sequence into the output, so the search must start after it
    // to see the one sent on resuming.
    const size_t before = term().output().size();
    term().type("\x1a"); // Ctrl-Z: nothing does job control here, so it resumes at once
    ASSERT_TRUE(term().wait_for([&] {
        const std::string since = term().output().substr(before);
        const size_t off = since.find(kSgrOff);
        return off != std::string::npos && since.find(kSgrOn, off) != std::string::npos;
    })) << "the suspend gives the terminal back with reporting off, the resume turns it on";
    // Press and release go in one write because reading the counts sets them back to 0, and the
    // row must show both as 1. Column 3, row 2 becomes (3 - 1) * 8 = 16 and (2 - 1) * 8 = 8.
    term().type("\x1b[<0;3;2M\x1b[<0;3;2m");
    EXPECT_TRUE(wait_row(2, "0:1@16,8/1@16,8")) << term().screen_dump();
}

TEST_F(InputE2eTest, WithoutReportingInTheDescriptionResetSaysThereIsNoMouse) {
    PtyTerminal::Options options;
    // The terminal description named here has no mouse reporting, so the reset must answer 0000
    // and send no mode sequence.
    options.term = "vt220";
    start(options);
    term().type("r");
    ASSERT_TRUE(wait_row(4, "reset 0000 0")) << term().screen_dump();
    EXPECT_FALSE(contains(term().output(), kSgrOn));
}

TEST_F(InputE2eTest, ReportsBecomePositionsCountsWheelAndMotionNeverKeys) {
    start();
    reset_mouse();
    struct Step {
        const char *what;
        std::vector<std::string> reads; // the report, in the pieces it arrives in
        const char *mouse;              // what row 2 must show
    };
    // A report holds button, column and row, the last two from 1, and ends in M for a press or m
    // for a release. To the button, 4 adds shift and 32 motion, so 34 is a drag with the right
    // button and 35 a move with none; 64 and 65 are the wheel. Column 11, row 6 gives 80,40.
    // Column 500, row 300 stops at 79 * 8 = 632 and 24 * 8 = 192.
    const Step steps[] = {
        {"a left press at column 11, row 6", {"\x1b[<0;11;6M"}, "pos 80,40 b1 0:1@80,40/0"},
        {"its release", {"\x1b[<0;11;6m"}, "pos 80,40 b0 0:0@80,40/1@80,40"},
        {"a right press, then held", {"\x1b[<2;2;2M"}, "pos 8,8 b2 0:0@80,40/0@80,40 1:1@8,8/0"},
        {"a drag with it", {"\x1b[<34;5;3M"}, "pos 32,16 b2"},
        {"its release", {"\x1b[<2;6;3m"}, "1:0@8,8/1@40,16"},
        {"the wheel up", {"\x1b[<64;6;3M"}, "w-1"},
        {"the wheel down", {"\x1b[<65;6;3M"}, "w1"},
        {"a shift-click counts as the button", {"\x1b[<4;1;1M"}, "pos 0,0 b1 0:1@0,0"},
        {"and its release", {"\x1b[<4;1;1m"}, "pos 0,0 b0 0:0@0,0/1@0,0"},
        {"a report in pieces", {"\x1b[<0;2", "0;1", "0M"}, "pos 152,72 b1"},
        {"past the screen: at its edge", {"\x1b[<0;500;300m"}, "pos 632,192 b0"},
        {"a move to the top left", {"\x1b[<35;1;1M"}, "pos 0,0 b0"},
        {"motion in mickeys: 2 down per unit", {"\x1b[<35;2;2M"}, "m8,16"},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.what);
        // Each piece is a write of its own, so the program may see the start of a report before
        // its end has come.
        for (const std::string &piece : step.reads) {
            term().type(piece);
        }
        // Waiting after each step keeps its reports out of the next step's counts, which start
        // again at 0 with every mouse line.
        EXPECT_TRUE(wait_row(2, step.mouse)) << term().screen_dump();
    }
    EXPECT_EQ(row(1), "key 1372 shifts 0000") << "no report became a key after the r";
    term().type("\x1b[<0;;1Mz"); // malformed, then a key
    ASSERT_TRUE(wait_row(1, "key 2c7a")) << term().screen_dump();
    // The two keys are r and z. The blank after k2 keeps a count such as k20 from matching.
    EXPECT_TRUE(contains(row(0), "key k2 ")) << "the malformed report was no key: " << row(0);
}

TEST_F(InputE2eTest, TheShiftFlagsFollowTheKeyAndTheClick) {
    start();
    reset_mouse();
    // In the flags, 0002 is shift, 0104 is ctrl with left ctrl, and 0208 is alt with left alt. The
    // mouse button carries them as 4 for shift, 8 for alt and 16 for ctrl: 47 is 32 + 3 + 4 + 8, a
    // motion with shift and alt, hence 020a.
    const struct {
        const char *what;
        std::string bytes;
        int row;
        const char *shown;
    } cases[] = {
        {"A: Shift", "A", 1, "key 1e41 shifts 0002"},
        {"a: none", "a", 1, "key 1e61 shifts 0000"},
        {"Ctrl-Left", "\x1b[1;5D", 1, "key 7300 shifts 0104"},
        {"Alt-x", "\x1bx", 1, "key 2d00 shifts 0208"},
        {"a ctrl-click", "\x1b[<16;3;3M", 2, "b1 "},
        {"its release with ctrl", "\x1b[<16;3;3m", 2, "s0104"},
        {"a shift-alt motion", "\x1b[<47;4;4M", 2, "s020a"},
        {"a plain motion", "\x1b[<35;5;5M", 2, "s0000"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        term().type(c.bytes);
        EXPECT_TRUE(wait_row(c.row, c.shown)) << term().screen_dump();
    }
}

TEST_F(InputE2eTest, TheKeyboardServicesShareTheConsolesQueue) {
    start();
    term().type("f");
    // The program stores words until the service refuses one; the classic keyboard buffer has 16
    // slots and holds 15 words.
    ASSERT_TRUE(wait_row(4, "stored 15")) << term().screen_dump();
    ASSERT_TRUE(wait_row(1, "key 1e41")) << "the stored words are read as keys";
    term().type("c");
    term().type("\x1b[A");
    // The 15 stored words come first, then c; the Console's read then takes
    // Up, which the keyboard services never see.
    ASSERT_TRUE(wait_row(4, "console 4800")) << term().screen_dump();
    // 1 + 15 + 1 = 17. Up is missing from the count because the Console takes it inside the
    // handling of c, not through the main loop's wait.
    EXPECT_TRUE(contains(row(0), "key k17 ")) << "f, 15 stored words and c: " << row(0);
}

TEST_F(InputE2eTest, TheWaitSaysWhatCameAndTimesOut) {
    start();
    term().type("t");
    // The number is what the 50 ms wait returned, and 0 is the value for a timeout.
    ASSERT_TRUE(wait_row(4, "timeout 0")) << term().screen_dump();
    term().resize(100, 30);
    ASSERT_TRUE(wait_row(3, "size 100x30")) << term().screen_dump();
    // The single key is the t. The inner wait's timeout is not in these counts, since only the
    // main loop adds to them.
    EXPECT_TRUE(contains(row(0), "resize k1 m0 r1")) << row(0);
}

TEST_F(InputE2eTest, TheDisplayFitsTheTerminalAndTheMouseItsGrid) {
    PtyTerminal::Options options;
    options.columns = 90;
    options.rows = 30;
    start(options);
    ASSERT_TRUE(wait_row(3, "size 90x30")) << "known before terminal_run";
    term().type("g");
    ASSERT_TRUE(wait_row(4, "fitted 90x30")) << term().screen_dump();
    reset_mouse();
    term().type("\x1b[<0;90;30M");
    // 89 * 8 = 712 and 29 * 8 = 232. On an unfitted 80 x 25 display the click would have stopped
    // at 632,192.
    EXPECT_TRUE(wait_row(2, "pos 712,232 b1")) << term().screen_dump();
}

TEST_F(InputE2eTest, ATerminalCellIsTheDisplayCellTheViewportShowsThere) {
    // The answers' rows go out of view: they are read from the log.
    const std::string log_path =
        ::testing::TempDir() + "input_e2e_view_" + std::to_string(getpid()) + ".log";
    // The program appends to the log, so lines left from an earlier run would satisfy the waits at
    // once.
    std::remove(log_path.c_str());
    const auto logged = [&](const std::string &text) {
        return term().wait_for([&] {
            // The file is opened anew on each poll to pick up what was added; while it does not
            // exist yet, the contents are just empty.
            std::ifstream file(log_path);
            std::stringstream contents;
            contents << file.rdbuf();
            return contains(contents.str(), text);
        });
    };
    PtyTerminal::Options options;
    options.rows = 20; // 19 of the display's 25 rows, and a status line
    options.environment = {"INPUT_E2E_LOG=" + log_path};
    start(options);
    term().type("r");
    // The leading digit is the row number that the program writes before each logged line.
    ASSERT_TRUE(logged("4 reset ffff 3"));
    term().type("v");
    ASSERT_TRUE(logged("4 cursor at the bottom"));
    // With 19 rows in view and the cursor on row 24, the view starts at 25 - 19 = 6. The click in
    // terminal row 0 is therefore at 6 * 8 = 48, and column 4 gives 24.
    term().type("\x1b[<0;4;1M");
    EXPECT_TRUE(logged("2 pos 24,48 b1")) << "terminal row 0 shows display row 6\n"
                                          << term().screen_dump();
    std::remove(log_path.c_str());
}

} // namespace
