// Stacked windows: raise, lower, hide, show and move at any depth, close in
// any order, output and edits into covered, hidden and off-screen windows,
// the window under a point, the hardware cursor, and the calls refused.
#include <functional>
#include <string>
#include <vector>

#include "window_fixture.h"

using namespace textwin;

namespace {

// A frame whose every cell is ch, so a picture names the window it shows.
BorderSet frame_of(char ch, uint16_t attr) {
    const auto cell = static_cast<Cell>(attr << 8 | static_cast<unsigned char>(ch));
    return {cell, cell, cell, cell, cell, cell};
}

// A at (1, 1) and B at (5, 2) over it, both 6 x 2, on a screen of dots.
class StackingTest : public DisplayTest {
  protected:
    void SetUp() override {
        DisplayTest::SetUp();
        for (int page = 0; page < 2; ++page) {
            for (int row = 0; row < kRows; ++row) {
                for (int col = 0; col < kColumns; ++col) {
                    display.set_cell(page, col, row, 0x072E);
                }
            }
        }
        int10_set_cursor_pos(20, 10, 0);
        before = snapshot(display);
        win_set_stacking(1);
        const BorderSet frame_a = frame_of('A', 0x1F);
        const BorderSet frame_b = frame_of('B', 0x2F);
        a = win_open(&frame_a, 1, 1, 6, 2, 0x1E);
        b = win_open(&frame_b, 5, 2, 6, 2, 0x2E);
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
    }
    void TearDown() override {
        close(b);
        close(a);
        win_set_stacking(0);
        DisplayTest::TearDown();
    }
    void close(Window *&w) {
        if (w != nullptr) {
            win_close(w);
            w = nullptr;
        }
    }
    std::string picture() const { return dump_chars(display, 0, 0, 0, 16, 7); }

    DisplaySnapshot before;
    Window *a = nullptr;
    Window *b = nullptr;
};

constexpr const char *kBothOpen = R"(................
.AAAAAAAA.......
.A   BBBBBBBB...
.A   B      B...
.AAAAB      B...
.....BBBBBBBB...
................
)";

constexpr const char *kAOnTop = R"(................
.AAAAAAAA.......
.A      ABBBB...
.A      A   B...
.AAAAAAAA   B...
.....BBBBBBBB...
................
)";

constexpr const char *kBAlone = R"(................
................
.....BBBBBBBB...
.....B      B...
.....B      B...
.....BBBBBBBB...
................
)";

struct PictureCase {
    const char *what;
    std::function<void(Window *&a, Window *&b)> act;
    const char *picture;
};

TEST_F(StackingTest, EachOperationGivesTheCompositionOfTheShownWindows) {
    const PictureCase cases[] = {
        {"opening puts the newest on top", [](Window *&, Window *&) {}, kBothOpen},
        {"raise brings the back window over the front",
         [](Window *&a, Window *&) { EXPECT_EQ(win_raise(a), 0); }, kAOnTop},
        {"lower sends the front window under the back",
         [](Window *&, Window *&b) { EXPECT_EQ(win_lower(b), 0); }, kAOnTop},
        {"raising the top window changes nothing",
         [](Window *&, Window *&b) { EXPECT_EQ(win_raise(b), 0); }, kBothOpen},
        {"hide uncovers what lay under the window",
         [](Window *&, Window *&b) { EXPECT_EQ(win_hide(b), 0); },
         R"(................
.AAAAAAAA.......
.A      A.......
.A      A.......
.AAAAAAAA.......
................
................
)"},
        {"hidden twice, shown once",
         [](Window *&a, Window *&) {
             EXPECT_EQ(win_hide(a), 0);
             EXPECT_EQ(win_hide(a), 0);
             EXPECT_EQ(win_show(a), 0);
             EXPECT_EQ(win_show(a), 0);
         },
         kAOnTop},
        {"writing into the covered window stays behind the front one",
         [](Window *&a, Window *&) { win_puts(a, "123456"); },
         R"(................
.AAAAAAAA.......
.A123BBBBBBBB...
.A   B      B...
.AAAAB      B...
.....BBBBBBBB...
................
)"},
        {"what was written while covered shows when uncovered",
         [](Window *&a, Window *&b) {
             win_puts(a, "123456");
             win_hide(b);
         },
         R"(................
.AAAAAAAA.......
.A123456A.......
.A      A.......
.AAAAAAAA.......
................
................
)"},
        {"a hidden window takes output and shows it when shown",
         [](Window *&, Window *&b) {
             win_hide(b);
             win_puts(b, "hidden");
             win_show(b);
         },
         R"(................
.AAAAAAAA.......
.A   BBBBBBBB...
.A   BhiddenB...
.AAAAB      B...
.....BBBBBBBB...
................
)"},
        {"moving the back window keeps it at the back",
         [](Window *&a, Window *&) { EXPECT_EQ(win_move(a, 3, 3), 0); },
         R"(................
................
.....BBBBBBBB...
...AAB      B...
...A B      B...
...A BBBBBBBB...
...AAAAAAAA.....
)"},
        {"a hidden window moves where it will show and stays hidden",
         [](Window *&a, Window *&) {
             win_hide(a);
             EXPECT_EQ(win_move(a, 3, 3), 0);
         },
         kBAlone},
        {"closing the back window leaves the front one whole",
         [](Window *&a, Window *&) {
             win_close(a);
             a = nullptr;
         },
         kBAlone},
        {"edits in the covered window move its own cells only",
         [](Window *&a, Window *&b) {
             win_puts(a, "123456\r\nabcdef");
             win_goto(a, 1, 1);
             EXPECT_EQ(win_insert_line(a), 0);
             win_goto(a, 2, 2);
             EXPECT_EQ(win_delete_char(a), 0);
             win_hide(b);
         },
         R"(................
.AAAAAAAA.......
.A      A.......
.A13456 A.......
.AAAAAAAA.......
................
................
)"},
        {"text written off the screen shows when moved on",
         [](Window *&a, Window *&b) {
             win_move(a, -3, 1);
             win_puts(a, "123456");
             win_move(a, 1, 1);
             win_hide(b);
         },
         R"(................
.AAAAAAAA.......
.A123456A.......
.A      A.......
.AAAAAAAA.......
................
................
)"},
        {"a cell written to the page counts as the window's that shows there",
         [this](Window *&, Window *&b) {
             scr_put_cell(11, 3, 0x0758);
             win_hide(b);
             EXPECT_EQ(display.cell(0, 11, 3), 0x072E);
             win_show(b);
         },
         R"(................
.AAAAAAAA.......
.A   BBBBBBBB...
.A   B     XB...
.AAAAB      B...
.....BBBBBBBB...
................
)"},
    };
    for (const PictureCase &c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        c.act(a, b);
        EXPECT_EQ(picture(), c.picture);
    }
}

TEST_F(StackingTest, ClosingInAnyOrderGivesTheScreenBack) {
    const BorderSet frame_c = frame_of('C', 0x3F);
    Window *c = win_open(&frame_c, 3, 0, 4, 4, 0x3E);
    ASSERT_NE(c, nullptr);
    win_puts(a, "under");
    win_hide(c);
    win_raise(a);
    win_puts(c, "hid");
    win_close(b);
    b = nullptr;
    win_close(c);
    win_close(a);
    a = nullptr;
    EXPECT_EQ(snapshot(display), before);
}

TEST_F(StackingTest, WindowAtIsTheTopmostShownFrameOnThePage) {
    static const struct {
        const char *what;
        int16_t col, row;
        char expected; // 'A', 'B' or 0 for none
    } cases[] = {
        {"A's corner", 1, 1, 'A'},
        {"under both", 6, 3, 'B'},
        {"B alone", 12, 5, 'B'},
        {"the screen", 0, 0, 0},
        {"past B", 13, 2, 0},
        {"off the screen", -1, 1, 0},
        {"off the screen right", 200, 1, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Window *const expected = c.expected == 'A' ? a : c.expected == 'B' ? b : nullptr;
        EXPECT_EQ(win_window_at(c.col, c.row), expected);
    }
    win_hide(b);
    EXPECT_EQ(win_window_at(6, 3), a);
    scr_page = 1;
    EXPECT_EQ(win_window_at(6, 3), nullptr);
}

TEST_F(StackingTest, TheHardwareCursorFollowsOnlyWhereTheWindowShows) {
    static const struct {
        const char *what;
        bool hide_b;
        int16_t col, row; // win_goto in A
        std::pair<int, int> expected;
    } cases[] = {
        {"shown cell of A", false, 1, 1, {2, 2}},
        {"A's cell under B", false, 5, 1, {20, 10}},
        {"A's frame outside B", false, 1, 3, {2, 4}},
        {"A hidden", true, 1, 1, {20, 10}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        Window *w = a;
        if (c.hide_b) {
            w = b;
            win_hide(b);
        }
        int10_set_cursor_pos(20, 10, 0);
        win_goto(w, c.col, c.row);
        EXPECT_EQ(cursor(), c.expected);
    }
    // The order's calls leave the cursor where it was.
    int10_set_cursor_pos(20, 10, 0);
    win_raise(a);
    win_hide(b);
    win_show(b);
    win_lower(b);
    EXPECT_EQ(cursor(), std::make_pair(20, 10));
}

TEST_F(StackingTest, AWindowKeepsToThePageItOpenedOn) {
    scr_page = 1;
    const BorderSet frame_c = frame_of('C', 0x3F);
    Window *c = win_open(&frame_c, 0, 0, 3, 1, 0x3E);
    ASSERT_NE(c, nullptr);
    scr_page = 0;
    win_puts(c, "one");
    EXPECT_EQ(dump_chars(display, 1, 0, 0, 6, 3), "CCCCC.\nConeC.\nCCCCC.\n");
    EXPECT_EQ(picture(), kBothOpen);
    win_close(c);
    EXPECT_EQ(dump_chars(display, 1, 0, 0, 6, 3), "......\n......\n......\n");
}

// A change of the mode number ends stacking for the page: its windows are
// unstacked from then on, a hidden one closing without drawing, a shown one
// putting back what lay under it; a window opened after the change is
// stacked anew.
TEST_F(StackingTest, AModeChangeEndsStackingForThePage) {
    win_hide(b);
    int10_set_mode(0x83); // mode 3 again, memory kept: still stacked
    EXPECT_EQ(win_window_at(2, 1), a);
    int10_set_mode(1);
    EXPECT_EQ(win_raise(a), WIN_NOT_STACKED);
    EXPECT_EQ(win_window_at(2, 1), nullptr);
    for (int16_t col = 0; col < 16; ++col) {
        scr_put_cell(col, 1, 0x0758); // written over A's top edge in the new mode
    }
    const std::vector<Cell> after_mode = snapshot(display).cells;
    win_close(b);
    b = nullptr;
    EXPECT_EQ(snapshot(display).cells, after_mode);
    win_close(a);
    a = nullptr;
    EXPECT_EQ(dump_chars(display, 0, 0, 0, 12, 3), "            \n"
                                                   "X........XXX\n"
                                                   " ........   \n");
    const BorderSet frame_c = frame_of('C', 0x3F);
    Window *c = win_open(&frame_c, 0, 0, 3, 1, 0x3E);
    EXPECT_EQ(win_window_at(1, 1), c);
    win_close(c);
}

// With the 8 x 8 font the screen has 50 rows, and a stacked window near the
// bottom shows there like any other.
TEST(StackingRowsTest, TheScreenHasTheRowsTheDisplayReports) {
    SimulatedDisplay display;
    display.install();
    scr_page = 0;
    int10_load_rom_font(0x12, 0);
    ASSERT_EQ(display.rows(), 50);
    win_set_stacking(1);
    const BorderSet frame_a = frame_of('A', 0x1F);
    Window *a = win_open(&frame_a, 2, 44, 6, 2, 0x1E);
    ASSERT_NE(a, nullptr);
    win_puts(a, "low");
    EXPECT_EQ(win_window_at(3, 46), a);
    EXPECT_EQ(dump_chars(display, 0, 2, 44, 8, 4), "AAAAAAAA\nAlow   A\nA      A\nAAAAAAAA\n");
    win_close(a);
    win_set_stacking(0);
    EXPECT_EQ(dump_chars(display, 0, 2, 44, 8, 1), "        \n");
    int10_set_provider(nullptr, nullptr);
}

// A display fitted to a terminal of 120 x 40: the screen is the display's
// grid, so a stacked window past column 80 and row 25 shows and goes again.
TEST(StackingRowsTest, TheScreenHasTheColumnsTheDisplayReports) {
    SimulatedDisplay display;
    display.install();
    scr_page = 0;
    display.set_text_size(120, 40);
    win_set_stacking(1);
    const BorderSet frame_a = frame_of('A', 0x1F);
    const BorderSet frame_b = frame_of('B', 0x2F);
    Window *a = win_open(&frame_a, 100, 30, 6, 2, 0x1E);
    Window *b = win_open(&frame_b, 104, 31, 6, 2, 0x2E);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    win_puts(a, "far");
    win_raise(a);
    EXPECT_EQ(win_window_at(110, 32), b);
    EXPECT_EQ(win_window_at(101, 31), a);
    EXPECT_EQ(dump_chars(display, 0, 100, 30, 12, 5),
              "AAAAAAAA    \nAfar   ABBBB\nA      A   B\nAAAAAAAA   B\n    BBBBBBBB\n");
    win_close(a);
    win_close(b);
    win_set_stacking(0);
    EXPECT_EQ(dump_chars(display, 0, 100, 30, 12, 1), "            \n");
    int10_set_provider(nullptr, nullptr);
}

// Windows whose interior runs past 32767 (or starts near -32768): their
// positions do not fit in 16 bits, and their cells stay in their own
// save-under wherever they lie off the screen. Every operation leaves the
// page as A and B alone make it, and the text written far out shows once
// the window moves onto the screen.
TEST_F(StackingTest, WindowsFarOutInThe16BitRangeKeepTheirCellsOffTheScreen) {
    static const struct {
        const char *what;
        int16_t left, top, width, height;
    } cases[] = {
        {"columns past 32767", 32760, 3, 12, 3},
        {"rows past 32767", 3, 32760, 6, 12},
        {"both past 32767", 32766, 32766, 6, 3},
        {"a right edge at 32767", 32760, 4, 6, 3},
        {"32767 columns wide from the far left", -32768, 32760, 32767, 3},
        {"the interior from 32767", 32766, 0, 6, 3},
    };
    const BorderSet frame_f = frame_of('F', 0x4F);
    const auto row_text = [](Window *f, int16_t row) {
        char text[8] = {};
        win_goto(f, 1, row);
        win_read_text(f, text, 6);
        return std::string(text);
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const DisplaySnapshot both = snapshot(display);
        Window *f = win_open(&frame_f, c.left, c.top, c.width, c.height, 0x4E);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(snapshot(display).cells, both.cells);
        win_puts(f, "far ou\r\nthere!");
        EXPECT_EQ(snapshot(display).cells, both.cells);
        EXPECT_EQ(row_text(f, 1), "far ou");
        EXPECT_EQ(row_text(f, 2), "there!");
        EXPECT_EQ(win_lower(f), 0);
        EXPECT_EQ(win_raise(f), 0);
        EXPECT_EQ(win_hide(f), 0);
        win_goto(f, 3, 1);
        EXPECT_EQ(win_insert_char(f, '_'), 0);
        EXPECT_EQ(win_show(f), 0);
        win_goto(f, 1, 1);
        EXPECT_EQ(win_insert_line(f), 0);
        EXPECT_EQ(snapshot(display).cells, both.cells);
        EXPECT_EQ(row_text(f, 1), "      ");
        EXPECT_EQ(row_text(f, 2), "fa_r o");
        EXPECT_EQ(row_text(f, 3), "there!");
        // Onto the screen from the bottom of the order, and back out again.
        EXPECT_EQ(win_lower(f), 0);
        EXPECT_EQ(win_move(f, 13, 4), 0);
        EXPECT_EQ(dump_chars(display, 0, 13, 4, 5, 4), "FFFFF\nF    \nFfa_r\nFther\n");
        EXPECT_EQ(win_move(f, c.left, c.top), 0);
        EXPECT_EQ(snapshot(display).cells, both.cells);
        win_putc(f, '\f');
        EXPECT_EQ(row_text(f, 2), "      ");
        EXPECT_EQ(row_text(f, 3), "      ");
        // Closed on top, it puts back the cursor it found.
        EXPECT_EQ(win_raise(f), 0);
        win_close(f);
        EXPECT_EQ(snapshot(display), both);
    }
    TearDown();
    SetUp();
}

TEST_F(StackingTest, StackingCallsRefuseWindowsOutsideTheStacks) {
    win_set_stacking(0);
    const BorderSet frame_c = frame_of('C', 0x3F);
    Window *c = win_open(&frame_c, 14, 6, 3, 1, 0x3E);
    ASSERT_NE(c, nullptr);
    const DisplaySnapshot was = snapshot(display);
    for (Window *w : {c, static_cast<Window *>(nullptr)}) {
        EXPECT_EQ(win_raise(w), WIN_NOT_STACKED);
        EXPECT_EQ(win_lower(w), WIN_NOT_STACKED);
        EXPECT_EQ(win_hide(w), WIN_NOT_STACKED);
        EXPECT_EQ(win_show(w), WIN_NOT_STACKED);
    }
    EXPECT_EQ(win_window_at(15, 7), nullptr);
    EXPECT_EQ(snapshot(display), was);
    // An unstacked window keeps the rule of the window opened last.
    EXPECT_EQ(win_move(c, 15, 6), 0);
    win_close(c);
    // A stacked window moves even while stacking is off.
    EXPECT_EQ(win_move(a, 2, 1), 0);
}

} // namespace
