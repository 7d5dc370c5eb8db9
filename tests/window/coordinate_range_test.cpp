// Windows whose edges lie at the top of the 16-bit coordinate range. The
// video services take only the low byte of a position, so a window 32512
// (127 x 256) columns or rows further on must act exactly as the same window
// at the small position; and no loop over a window's columns or rows may
// wrap its 16-bit bound and run forever or not at all.
#include <functional>
#include <stdexcept>
#include <string>

#include "display_fixture.h"
#include "window_fixture.h"

using namespace textwin;

namespace {

// Performs the services on a display and throws once a call budget is
// spent, so that a runaway loop fails its test instead of hanging it.
class CallBudget {
  public:
    CallBudget(SimulatedDisplay &display, long limit) : display_(display), limit_(limit) {
        int10_set_provider(&CallBudget::provide, this);
    }
    ~CallBudget() { display_.install(); }
    CallBudget(const CallBudget &) = delete;
    CallBudget &operator=(const CallBudget &) = delete;

    long calls() const { return calls_; }

  private:
    static void provide(VideoRegisters *regs, void *context) {
        auto *self = static_cast<CallBudget *>(context);
        if (++self->calls_ > self->limit_) {
            throw std::runtime_error("the video call budget ran out: a loop does not end");
        }
        self->display_.service(*regs);
    }

    SimulatedDisplay &display_;
    long limit_;
    long calls_ = 0;
};

constexpr int16_t kFar = 127 * 256; // positions this far on have the same low byte

struct Outcome {
    std::string results; // what the calls returned and where the cursor went
    DisplaySnapshot open, closed;
};

// Opens a window at (left, top) on a fresh 256 x 256 display, runs the
// script and closes the window, under a call budget.
Outcome run(int16_t left, int16_t top, int16_t width, int16_t height,
            const std::function<std::string(Window *)> &script) {
    SimulatedDisplay display(3, 256, 256);
    display.install();
    scr_page = 0;
    fill_pattern(display, 0);
    Outcome outcome;
    CallBudget budget(display, 200000);
    Window *w = win_open(&kTestBorder, left, top, width, height, 0x1E);
    if (w == nullptr) {
        ADD_FAILURE() << "win_open failed";
        return outcome;
    }
    outcome.results = script(w);
    outcome.results += " cursor " + std::to_string(w->col) + "," + std::to_string(w->row);
    outcome.open = snapshot(display);
    win_close(w);
    outcome.closed = snapshot(display);
    return outcome;
}

std::string status(WinStatus s) {
    return std::to_string(s);
}

// The interior's rows as win_read_text reads them, each ended by '/'.
std::string rows_text(Window *w) {
    std::string text;
    for (int16_t row = 1; row <= w->height; ++row) {
        char line[64] = {};
        win_goto(w, 1, row);
        win_read_text(w, line, 60);
        text += std::string(line) + "/";
    }
    return text;
}

TEST(CoordinateRange, WindowAtTheTopOfTheRangeActsAsTheSameWindowNearZero) {
    static const struct {
        const char *what;
        int16_t left, top, width, height; // the small position
        std::string (*script)(Window *);
    } cases[] = {
        {"insert pushes the line to a right edge at column 32767", 248, 3, 7, 2,
         [](Window *w) {
             win_puts(w, "abcdefg");
             win_goto(w, 2, 1);
             return status(win_insert_char(w, 'X')) + " " + status(win_insert_char(w, 'Y'));
         }},
        {"delete closes the line up to a right edge past column 32767", 249, 3, 7, 2,
         [](Window *w) {
             win_puts(w, "abcdefg");
             win_goto(w, 2, 1);
             return status(win_delete_char(w));
         }},
        {"read back runs to a right edge past column 32767", 249, 3, 7, 2,
         [](Window *w) {
             win_puts(w, "abcdefg");
             win_goto(w, 2, 1);
             char text[16] = "untouched";
             const int16_t count = win_read_text(w, text, 100);
             return std::to_string(count) + " " + text;
         }},
        {"the line split moves the text beside a right edge past 32767", 249, 3, 7, 2,
         [](Window *w) {
             win_puts(w, "abcdefg");
             win_goto(w, 3, 1);
             return status(win_insert_char(w, '\n'));
         }},
        {"the line edits and the clear scroll an interior past column 32767", 249, 3, 7, 3,
         [](Window *w) {
             win_puts(w, "abcdefg\r\nhijklmn\r\nopqrstu");
             win_goto(w, 1, 2);
             std::string results = status(win_insert_line(w));
             win_goto(w, 1, 1);
             results += " " + status(win_delete_line(w));
             win_scroll_up(w);
             win_goto(w, 3, 1);
             results += " " + status(win_erase_eol(w));
             return results;
         }},
        {"the clear blanks an interior past column 32767", 249, 3, 7, 2,
         [](Window *w) {
             win_puts(w, "abcdefg\r\nhijklmn");
             return status(win_putc(w, '\f'));
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome near = run(c.left, c.top, c.width, c.height, c.script);
        Outcome far;
        EXPECT_NO_THROW(
            far = run(static_cast<int16_t>(c.left + kFar), c.top, c.width, c.height, c.script));
        EXPECT_EQ(far.results, near.results);
        EXPECT_TRUE(far.open == near.open);
        EXPECT_TRUE(far.closed == near.closed);
    }
}

TEST(CoordinateRange, LineEditsAndTheClearReachRowsPast32767) {
    const auto script = [](Window *w) {
        win_puts(w, "ab\r\ncd\r\nef\r\ngh\r\nij\r\nkl\r\nmn");
        win_goto(w, 1, 3);
        std::string results = status(win_insert_line(w));
        win_goto(w, 1, 6);
        results += " " + status(win_delete_line(w));
        win_scroll_up(w);
        const std::string before_clear = results + " " + rows_text(w);
        return before_clear + " " + status(win_putc(w, '\f')) + " " + rows_text(w);
    };
    const Outcome near = run(3, 249, 4, 7, script);
    const Outcome far = run(3, static_cast<int16_t>(249 + kFar), 4, 7, script);
    EXPECT_EQ(far.results, near.results);
    EXPECT_TRUE(far.open == near.open);
    EXPECT_TRUE(far.closed == near.closed);
}

TEST(CoordinateRange, FrameReachesABottomEdgePastRow32767) {
    const auto script = [](Window *w) { return status(win_puts(w, "ab\r\ncd")); };
    const Outcome near = run(3, 249, 4, 7, script);
    const Outcome far = run(3, static_cast<int16_t>(249 + kFar), 4, 7, script);
    EXPECT_EQ(far.results, near.results);
    EXPECT_TRUE(far.open == near.open);
    EXPECT_TRUE(far.closed == near.closed);
}

// A column is 16 bits, so it cannot pass a width of 32767: the line split
// must count the cells it moves instead of waiting for the column to pass
// the edge.
TEST(CoordinateRange, LineSplitInAWindow32767ColumnsWideEnds) {
    SimulatedDisplay display(3, 256, 8);
    display.install();
    scr_page = 0;
    Window *w = win_open(&kTestBorder, 0, 1, 32767, 3, 0x1E);
    ASSERT_NE(w, nullptr);
    win_puts(w, "abc");
    win_goto(w, 2, 1);
    {
        // About six services for each of the 32766 cells moved.
        CallBudget budget(display, 400000);
        EXPECT_EQ(win_insert_char(w, '\n'), 0);
        EXPECT_EQ(w->col, 2);
        EXPECT_EQ(w->row, 2);
    }
    win_close(w);
}

} // namespace
