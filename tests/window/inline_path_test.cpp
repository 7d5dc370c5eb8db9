// The same window work on a simulated display the services reach inline
// (which takes rows and strings a run at a time) and behind a recording
// provider (which sees every call) leaves the two displays alike in every
// cell of memory, every page's cursor and every damaged span; and the
// recorder sees a string's output as the calls of its characters one by
// one.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "display_fixture.h"
#include "recording_provider.h"
#include "window_fixture.h"
#include <textwin/window.h>

using namespace textwin;

namespace {

// Runs each entry of a table of window jobs twice, once on a display installed directly and once
// on one wrapped by a recorder, and compares the states taken along the way. A run goes through
// prepare, then run_on, which points the shared working_display at the display under test; the job
// calls checkpoint, which appends to the shared checkpoints list, and run_on hands that list back.
// The display or recorder must be installed before prepare, since both prepare and the jobs reach
// it through global calls. The last two tests compare the recorded call lists themselves.
struct State {
    std::vector<Cell> memory;
    std::vector<int> cursors;
    std::vector<std::pair<int, int>> damage; // per page and row; (0, -1) when clean
    int active_page;
    bool operator==(const State &) const = default;
};

State state_of(const SimulatedDisplay &display) {
    State s{{display.memory().begin(), display.memory().end()}, {}, {}, display.active_page()};
    for (int page = 0; page < SimulatedDisplay::kPages; ++page) {
        // Row and column share one int, so row 3, column 15 is stored as 0x030F.
        s.cursors.push_back(display.cursor_row(page) << 8 | display.cursor_col(page));
        for (const SimulatedDisplay::DirtySpan &span : display.damage(page)) {
            // Empty spans are all stored as (0, -1), so two clean rows compare equal whatever
            // bounds their empty spans hold.
            s.damage.emplace_back(span.empty() ? 0 : span.first, span.empty() ? -1 : span.last);
        }
    }
    return s;
}

// The display the work runs on, and its state at each checkpoint: the
// closes put back what the work wrote, so the work takes a picture before
// each.
const SimulatedDisplay *working_display = nullptr;
std::vector<State> checkpoints;

// Works only inside run_on; outside it working_display is null.
void checkpoint() {
    checkpoints.push_back(state_of(*working_display));
}

// Every page patterned, the cursors apart, no damage.
void prepare(SimulatedDisplay &display) {
    // The damage is cleared after the fill, so that only what the work itself touches is compared.
    for (int page = 0; page < display.pages(); ++page) {
        fill_pattern(display, page);
        display.clear_damage(page);
    }
    for (int page = 0; page < SimulatedDisplay::kPages; ++page) {
        // Goes to whichever provider is installed, not to the display argument, so the two must
        // belong together. Page 3 gets column 15, row 3.
        int10_set_cursor_pos(static_cast<int16_t>(page * 5), static_cast<int16_t>(page), page);
    }
}

// Uses EXPECT because gtest's ASSERT macros need a function returning void; a null window is
// reported and still returned.
Window *open_or_fail(int16_t left, int16_t top, int16_t width, int16_t height, uint16_t attr) {
    Window *w = win_open(&kTestBorder, left, top, width, height, attr);
    EXPECT_NE(w, nullptr);
    return w;
}

const char *const kListing[] = {
    "  1  Ada Lovelace      Re: the analytical engine   12 Dec\r\n",
    "  2  Charles Babbage   Difference engine, part 2   13 Dec\r\n",
    "  3  Grace Hopper      Compilers and bugs          14 Dec\r\n",
    "  4  Alan Turing       On computable numbers       15 Dec\r\n",
};

// Output of every kind: controls, clipping at each edge, a string longer
// than a row, a clear in the middle of one, output from outside inwards.
void write_everything(Window *w) {
    win_puts(w, "before\r\nthe clear\fafter, a line\nfeed");
    win_puts(w, "Tab\tstop\tand on\r\nDEL\x7f\x7f back\bspace\n\rnext");
    // The home column is 1, so this starts three columns to the left of it.
    w->col = -2;
    win_puts(w, "from the left of the interior, past its right edge and on");
    w->col = 1;
    // Row 0 is the one above the first interior row; the line feed in the string then leads into
    // the interior.
    w->row = 0;
    win_puts(w, "above\r\n\x7f\x7finside");
    w->hoffset = 3;
    win_puts(w, "\rshifted\r\nrows\f after the clear");
    w->col = 0;
    win_puts(w, "\x7f");
    // 300 characters are more than the widest interior in the table, 200 columns, and a tab at
    // every 17th place breaks up the plain runs.
    std::string long_text(300, 'x');
    for (size_t i = 0; i < long_text.size(); i += 17) {
        long_text[i] = '\t';
    }
    win_puts(w, long_text.c_str());
    w->row = 2;
    win_put_text(w, "\r\nglyphs \t\x7f\f of controls");
    win_printf(w, "\r\n%s %d", "formatted", 42);
    // Empty strings go through both calls, so any difference in what they do to cursor or damage
    // would show in the checkpoint.
    win_puts(w, "");
    win_put_text(w, "");
    checkpoint();
}

// The work is run twice per test and other cases follow it, so it must close its windows and put
// back the globals it sets, scr_page and the stacking switch.
struct WorkCase {
    const char *what;
    std::function<void()> work;
};

const WorkCase kWork[] = {
    {"the popup: open, the listing, close",
     [] {
         Window *w = open_or_fail(2, 2, 64, 18, 0x0E);
         for (const char *line : kListing) {
             win_puts(w, line);
         }
         checkpoint();
         win_close(w);
     }},
    {"a frame over the whole screen",
     [] {
         // The frame adds a cell on each side, so 78 x 23 covers 80 x 25.
         Window *w = open_or_fail(0, 0, 78, 23, 0x1E);
         write_everything(w);
         win_close(w);
     }},
    {"a column that wraps in 16 bits and comes round into the interior",
     [] {
         Window *w = open_or_fail(0, 0, 78, 23, 0x1E);
         // Eight characters fill columns 32760 to 32767; the rest of the 24 come after the wrap to
         // -32768.
         w->col = 32760;
         win_puts(w, "up to the top of 16 bits");
         checkpoint();
         // 64 characters more than the 65536 columns of a full turn. From column 32700, 68
         // characters reach the top and 32769 more pass the negative columns and 0, so the
         // character at index 32837 is the first in the interior.
         std::string round(65600, 'r');
         for (size_t i = 0; i < round.size(); i += 7) {
             // The steps of 7 go through all 26 letters before repeating, a pattern 182 characters
             // long, so text shifted within the 78 columns would show.
             round[i] = static_cast<char>('a' + i % 26);
         }
         w->col = 32700;
         w->row = 3;
         win_puts(w, round.c_str());
         checkpoint();
         // Starting 18 columns below the wrap, the same string passes the top of the range twice
         // and ends in the negative columns.
         w->col = 32750;
         w->row = 5;
         win_put_text(w, round.c_str());
         checkpoint();
         win_close(w);
     }},
    {"a frame hanging off the left and top, moved off the right and bottom",
     [] {
         Window *w = open_or_fail(-1, -1, 10, 4, 0x2F);
         write_everything(w);
         // The frame now spans columns 74 to 85 and rows 22 to 27, which leaves five interior
         // columns and two interior rows on an 80 x 25 screen.
         EXPECT_EQ(win_move(w, 74, 22), 0);
         write_everything(w);
         win_close(w);
     }},
    {"a window wider than the screen",
     [] {
         // The interior runs from column -19 to 180, so rows are cut at both sides of the screen
         // at once.
         Window *w = open_or_fail(-20, 1, 200, 5, 0x1E);
         write_everything(w);
         win_puts(w, std::string(250, 'w').c_str());
         checkpoint();
         win_close(w);
     }},
    {"columns past 255",
     [] {
         // The frame spans columns 250 to 263, so it crosses the point where a column no longer
         // fits in a byte.
         Window *w = open_or_fail(250, 3, 12, 3, 0x3F);
         write_everything(w);
         win_close(w);
     }},
    {"another page than the one shown",
     [] {
         scr_page = 3;
         Window *w = open_or_fail(5, 5, 20, 6, 0x4E);
         write_everything(w);
         EXPECT_EQ(win_move(w, 7, 6), 0);
         checkpoint();
         win_close(w);
         // scr_page is global; left at 3, it would carry over into the second run and the cases
         // after it.
         scr_page = 0;
     }},
    {"the last page, past the end of memory",
     [] {
         scr_page = 7;
         Window *w = open_or_fail(30, 20, 40, 10, 0x5E);
         write_everything(w);
         win_close(w);
         scr_page = 0;
     }},
    {"no such page",
     [] {
         scr_page = 9;
         Window *w = open_or_fail(5, 5, 20, 6, 0x4E);
         write_everything(w);
         win_close(w);
         scr_page = 0;
     }},
    {"windows over windows, the newest moved once those above it closed",
     [] {
         Window *a = open_or_fail(4, 3, 30, 10, 0x1E);
         win_puts(a, "the first window");
         Window *b = open_or_fail(10, 6, 30, 10, 0x2F);
         win_puts(b, "the second window");
         checkpoint();
         Window *c = open_or_fail(20, 8, 20, 5, 0x3F);
         write_everything(c);
         win_close(c);
         // Only the newest open window may move, so b has to wait for c to close, and a for b.
         EXPECT_EQ(win_move(b, 12, 7), 0);
         checkpoint();
         win_close(b);
         EXPECT_EQ(win_move(a, 40, 12), 0);
         write_everything(a);
         win_close(a);
     }},
    {"stacked windows, covered, hidden, raised and moved",
     [] {
         win_set_stacking(1);
         Window *a = open_or_fail(4, 3, 30, 10, 0x1E);
         Window *b = open_or_fail(10, 6, 30, 10, 0x2F);
         Window *c = open_or_fail(-2, 20, 20, 8, 0x3F);
         // Stacking matters when a window is opened: the three stay stacked after this, and
         // windows of later cases open unstacked.
         win_set_stacking(0);
         write_everything(a); // covered by b
         EXPECT_EQ(win_hide(b), 0);
         write_everything(b); // hidden
         EXPECT_EQ(win_show(b), 0);
         EXPECT_EQ(win_raise(a), 0);
         // b is not the newest window, yet the move is expected to succeed, as these windows are
         // stacked. Its frame reaches column 91, past the right edge.
         EXPECT_EQ(win_move(b, 60, 1), 0);
         write_everything(c);
         win_close(a);
         EXPECT_EQ(win_lower(c), 0);
         checkpoint();
         win_close(b);
         win_close(c);
     }},
};

// The checkpoints of work on display, installed by install, and the state
// at its end.
std::vector<State> run_on(const SimulatedDisplay &display, const std::function<void()> &work) {
    working_display = &display;
    // The previous run moved the list out, which leaves its contents unspecified until cleared.
    checkpoints.clear();
    work();
    // Taken after the closes, so what they restore is compared too.
    checkpoint();
    working_display = nullptr;
    // The list is a global, so a plain return would copy every saved screen.
    return std::move(checkpoints);
}

void expect_alike(const std::vector<State> &inline_states,
                  const std::vector<State> &recorded_states) {
    // Stops here on a mismatch, as the loop indexes both lists by the length of the first.
    ASSERT_EQ(inline_states.size(), recorded_states.size());
    for (size_t i = 0; i < inline_states.size(); ++i) {
        SCOPED_TRACE("checkpoint " + std::to_string(i));
        EXPECT_TRUE(inline_states[i].memory == recorded_states[i].memory);
        EXPECT_EQ(inline_states[i].cursors, recorded_states[i].cursors);
        EXPECT_EQ(inline_states[i].damage, recorded_states[i].damage);
        EXPECT_EQ(inline_states[i].active_page, recorded_states[i].active_page);
    }
}

TEST(InlinePathTest, TheDisplayEndsAsTheCallsOneByOneLeaveIt) {
    for (const WorkCase &c : kWork) {
        SCOPED_TRACE(c.what);
        SimulatedDisplay inline_display;
        inline_display.install();
        prepare(inline_display);
        const std::vector<State> inline_states = run_on(inline_display, c.work);

        SimulatedDisplay recorded_display;
        RecordingProvider recorder(recorded_display);
        recorder.install();
        prepare(recorded_display);
        const std::vector<State> recorded_states = run_on(recorded_display, c.work);
        EXPECT_FALSE(recorder.take().empty());
        // The recorder and its display are locals of this loop, so the provider is reset before
        // they go out of scope.
        int10_set_provider(nullptr, nullptr);
        expect_alike(inline_states, recorded_states);
    }
}

// The default display is reached inline too.
TEST(InlinePathTest, TheDefaultDisplayEndsAsTheCallsOneByOneLeaveIt) {
    for (const WorkCase &c : kWork) {
        SCOPED_TRACE(c.what);
        int10_set_provider(nullptr, nullptr);
        SimulatedDisplay &default_display = default_simulated_display();
        // This display outlives the case, unlike the local ones, so the mode is set anew before
        // each.
        int10_set_mode(3);
        prepare(default_display);
        const std::vector<State> inline_states = run_on(default_display, c.work);

        SimulatedDisplay recorded_display;
        RecordingProvider recorder(recorded_display);
        recorder.install();
        prepare(recorded_display);
        const std::vector<State> recorded_states = run_on(recorded_display, c.work);
        int10_set_provider(nullptr, nullptr);
        expect_alike(inline_states, recorded_states);
    }
}

// What a recording provider sees of a string is what it sees of its
// characters written one by one, with the hardware cursor after each.
TEST(InlinePathTest, ARecorderSeesAStringAsItsCharactersOneByOne) {
    static const char *const texts[] = {
        "plain text",
        "Tab\tstop\r\nDEL\x7f\x7f back\bspace\n\rnext\f after the clear",
        "\x7f\x7f\x7f",
        "past the right edge of the interior and on",
        "",
    };
    for (const char *text : texts) {
        // The interior is 8 columns wide: 1 is its first column, 9 the first past it, 0 and -1 lie
        // to its left.
        for (const int16_t from_col : {1, -1, 0, 9}) {
            SCOPED_TRACE(std::string(text) + " from column " + std::to_string(from_col));
            std::vector<std::string> calls[2];
            for (int one_by_one = 0; one_by_one < 2; ++one_by_one) {
                SimulatedDisplay display(3, 24, 12);
                RecordingProvider recorder(display);
                recorder.install();
                Window *w = open_or_fail(3, 2, 8, 4, 0x1E);
                w->col = from_col;
                // Drops the calls made by opening the window, so that only the output is compared.
                recorder.take();
                if (one_by_one == 1) {
                    for (const char *s = text; *s != '\0'; ++s) {
                        win_putc(w, static_cast<unsigned char>(*s));
                    }
                } else {
                    win_puts(w, text);
                }
                // Taken before the close, whose restore would add its own calls. For the empty
                // string the loop makes no call, so win_puts must make none either.
                calls[one_by_one] = recorder.take();
                win_close(w);
                int10_set_provider(nullptr, nullptr);
            }
            EXPECT_EQ(calls[0], calls[1]);
        }
    }
}

// win_put_text is win_put_glyph for each character, then the placement of
// the hardware cursor on the window cursor, as a recorder sees it.
TEST(InlinePathTest, ARecorderSeesPutTextAsItsGlyphsThenTheCursor) {
    // The text has ten characters for eight columns: from 1 the last two fall past the right edge,
    // from -1 the first two fall to the left, and from 6 only three fit.
    for (const int16_t from_col : {1, -1, 6}) {
        SCOPED_TRACE(from_col);
        std::vector<std::string> calls[2];
        for (int one_by_one = 0; one_by_one < 2; ++one_by_one) {
            SimulatedDisplay display(3, 24, 12);
            RecordingProvider recorder(display);
            recorder.install();
            Window *w = open_or_fail(3, 2, 8, 4, 0x1E);
            w->col = from_col;
            recorder.take();
            const char *text = "glyphs\t\x7f\r\n";
            if (one_by_one == 1) {
                for (const char *s = text; *s != '\0'; ++s) {
                    win_put_glyph(w, static_cast<unsigned char>(*s));
                }
                // Zero for column and row keeps the window cursor where it is and only places the
                // hardware cursor on it, the step win_put_text ends with.
                win_goto(w, 0, 0);
            } else {
                win_put_text(w, text);
            }
            calls[one_by_one] = recorder.take();
            win_close(w);
            int10_set_provider(nullptr, nullptr);
        }
        EXPECT_EQ(calls[0], calls[1]);
    }
}

} // namespace
