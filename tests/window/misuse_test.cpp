// Misuse the contract leaves open: a NULL window, border, string or format
// does nothing and returns the call's "nothing done" value; a window closed
// twice is caught in the debug build.
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "null_calls.h"
#include "recording_provider.h"
#include "window_fixture.h"

using namespace textwin;
using namespace textwin::test;

namespace {

// The arguments besides the window each call is given: places in and out
// of the window, the corner, and sizes.
constexpr struct { int16_t a, b; } kArguments[] = {{2, 2}, {0, 0}, {8, 3}, {-1, 300}};

// What a call could change besides the display: the window's record and
// the formatting buffer.
std::string record_of(const Window *w) {
    return std::to_string(w->left) + "," + std::to_string(w->top) + " " + std::to_string(w->width) +
           "x" + std::to_string(w->height) + " cursor " + std::to_string(w->col) + "," +
           std::to_string(w->row) + " hoffset " + std::to_string(w->hoffset) + " attr " +
           std::to_string(w->attr);
}

class MisuseTest : public WindowTest {
  protected:
    // Runs each case on w, checking that it makes no video call, changes
    // no cell, cursor or page, leaves the window's record and the
    // formatting buffer alone, and returns its "nothing done" value.
    void expect_nothing_done(std::span<const NullCall> calls) {
        fill_pattern(display, 1);
        std::strcpy(win_format_buffer, "kept");
        const std::string record = record_of(w);
        const DisplaySnapshot before = snapshot(display);
        RecordingProvider recorder(display);
        recorder.install();
        for (const NullCall &c : calls) {
            for (const auto &args : kArguments) {
                SCOPED_TRACE(std::string(c.what) + " given " + std::to_string(args.a) + ", " +
                             std::to_string(args.b));
                EXPECT_EQ(c.call(w, args.a, args.b), c.expected);
                EXPECT_EQ(recorder.take(), std::vector<std::string>{});
                EXPECT_TRUE(snapshot(display) == before);
                EXPECT_EQ(record_of(w), record);
                EXPECT_STREQ(win_format_buffer, "kept");
            }
        }
    }
};

TEST_F(MisuseTest, NullWindowDoesNothing) {
    expect_nothing_done(null_window_calls());
}

// With a stacked window open, the calls that look a window up among the
// stacks must still take NULL for none.
TEST_F(MisuseTest, NullWindowDoesNothingBesideAStackedWindow) {
    win_set_stacking(1);
    Window *stacked = win_open(&kTestBorder, 12, 1, 6, 3, 0x2F);
    win_set_stacking(0);
    ASSERT_NE(stacked, nullptr);
    expect_nothing_done(null_window_calls());
    win_close(stacked);
}

TEST_F(MisuseTest, NullStringFormatOrBufferDoesNothing) {
    w->col = 3;
    w->row = 2;
    expect_nothing_done(null_text_calls());
}

// A NULL buffer is written nothing, and the length of the text is still
// told, as snprintf does.
TEST_F(MisuseTest, ReadTextUtf8IntoNoBufferTellsTheLength) {
    show_row(1, "abc");
    w->col = 2;
    EXPECT_EQ(win_read_text_utf8(w, nullptr, 8), 7u); // "bc" and five '.'
}

TEST_F(MisuseTest, OpenWithoutBorderDrawsAndHoldsNothing) {
    const DisplaySnapshot before = snapshot(display);
    RecordingProvider recorder(display);
    recorder.install();
    for (const int stacking : {0, 1}) {
        SCOPED_TRACE(stacking != 0 ? "stacking on" : "stacking off");
        win_set_stacking(stacking);
        EXPECT_EQ(win_open(nullptr, 1, 1, 4, 2, 0x1E), nullptr);
        win_set_stacking(0);
        EXPECT_EQ(recorder.take(), std::vector<std::string>{});
        EXPECT_TRUE(snapshot(display) == before);
    }
    // The window opened last is still the one that moves.
    EXPECT_EQ(win_move(w, kLeft, kTop), 0);
}

// The debug build keeps the open windows and ends the program when
// win_close is given one that is not open; without it the call is
// undefined and nothing is checked.
TEST(MisuseDeathTest, CloseOfAWindowNotOpenEndsTheDebugBuild) {
#ifdef NDEBUG
    GTEST_SKIP() << "the check is in the debug build only";
#else
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    SimulatedDisplay display(3, 24, 12);
    display.install();
    static const struct {
        const char *what;
        int stacking;
    } cases[] = {
        {"closed twice", 0},
        {"stacked, closed twice", 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        win_set_stacking(c.stacking);
        Window *w = win_open(&kTestBorder, 2, 2, 5, 3, 0x1E);
        win_set_stacking(0);
        ASSERT_NE(w, nullptr);
        win_close(w);
        EXPECT_DEATH(win_close(w), "win_close\\(.*\\): not an open window");
    }
    Window never_opened{};
    EXPECT_DEATH(win_close(&never_opened), "not an open window");
#endif
}

} // namespace
