// Opening with frame and save-under, closing with the restore, clearing,
// and what a failed open leaves behind.
#include <cstdlib>
#include <string>
#include <vector>

#include "recording_provider.h"
#include "window_fixture.h"

using namespace textwin;

namespace {

using OpenCloseTest = DisplayTest;

TEST_F(OpenCloseTest, OneByOneWindowIsAThreeByThreeBlock) {
    Window *w = win_open(&kTestBorder, 2, 1, 1, 1, 0x47);
    ASSERT_NE(w, nullptr);

    EXPECT_EQ(chars(1, 0, 5, 5), R"(     
 +-* 
 | | 
 #-% 
     
)");
    EXPECT_EQ(attrs(1, 0, 5, 5), R"(0707070707
071f6a2e07
075b475b07
073d6a4c07
0707070707
)");
    win_close(w);
}

TEST_F(OpenCloseTest, FrameTakesBorderAttributesInteriorTakesAttrLowByte) {
    fill_pattern(display, 0);
    const DisplaySnapshot before = snapshot(display);

    Window *w = win_open(&kTestBorder, 5, 3, 3, 2, 0xAB47);
    ASSERT_NE(w, nullptr);

    EXPECT_EQ(chars(5, 3, 5, 4), R"(+---*
|   |
|   |
#---%
)");
    EXPECT_EQ(attrs(5, 3, 5, 4), R"(1f6a6a6a2e
5b4747475b
5b4747475b
3d6a6a6a4c
)");
    // Nothing outside the frame rectangle changed.
    const DisplaySnapshot after = snapshot(display);
    for (int row = 0; row < kRows; ++row) {
        for (int col = 0; col < kColumns; ++col) {
            if (col >= 5 && col <= 9 && row >= 3 && row <= 6) {
                continue;
            }
            const size_t i = static_cast<size_t>(row * kColumns + col);
            EXPECT_EQ(after.cells[i], before.cells[i]) << "at " << col << "," << row;
        }
    }
    // Hardware cursor on the bottom-right corner, window cursor home.
    EXPECT_EQ(cursor(), std::make_pair(9, 6));
    EXPECT_EQ(w->col, 1);
    EXPECT_EQ(w->row, 1);
    EXPECT_EQ(w->hoffset, 0);
    win_close(w);
}

// The order of the calls is the behaviour: save row by row, the frame in
// its fixed order with each horizontal edge as one repeated write, the
// interior in one scroll; the restore in the order of the save, then the
// cursor.
TEST_F(OpenCloseTest, OpenAndCloseMakeTheirCallsInOrder) {
    for (int k = 0; k < 12; ++k) {
        display.set_cell(0, 2 + k % 4, 1 + k / 4,
                         static_cast<Cell>(((k + 1) * 0x10 + 1) << 8 | ('a' + k)));
    }
    int10_set_cursor_pos(7, 5, 0);
    RecordingProvider recorder(display);
    recorder.install();

    Window *w = win_open(&kTestBorder, 2, 1, 2, 1, 0x47);
    ASSERT_NE(w, nullptr);
    // clang-format off
    const std::vector<std::string> open_calls = {
        "get_cursor p0",
        "set_cursor p0 2,1", "read_cell p0", "set_cursor p0 3,1", "read_cell p0",
        "set_cursor p0 4,1", "read_cell p0", "set_cursor p0 5,1", "read_cell p0",
        "set_cursor p0 2,2", "read_cell p0", "set_cursor p0 3,2", "read_cell p0",
        "set_cursor p0 4,2", "read_cell p0", "set_cursor p0 5,2", "read_cell p0",
        "set_cursor p0 2,3", "read_cell p0", "set_cursor p0 3,3", "read_cell p0",
        "set_cursor p0 4,3", "read_cell p0", "set_cursor p0 5,3", "read_cell p0",
        "set_cursor p0 2,1", "write_cell p0 1f2b x1",  // top_left
        "set_cursor p0 3,1", "write_cell p0 6a2d x2",  // top edge
        "set_cursor p0 5,1", "write_cell p0 2e2a x1",  // top_right
        "set_cursor p0 2,2", "write_cell p0 5b7c x1",  // left edge
        "set_cursor p0 5,2", "write_cell p0 5b7c x1",  // right edge
        "set_cursor p0 2,3", "write_cell p0 3d23 x1",  // bottom_left
        "set_cursor p0 3,3", "write_cell p0 6a2d x2",  // bottom edge
        "set_cursor p0 5,3", "write_cell p0 4c25 x1",  // bottom_right
        "scroll_up 3,2-4,2 n0 a47",
    };
    // clang-format on
    EXPECT_EQ(recorder.take(), open_calls);

    win_close(w);
    const std::vector<std::string> close_calls = {
        "set_cursor p0 2,1", "write_cell p0 1161 x1", "set_cursor p0 3,1", "write_cell p0 2162 x1",
        "set_cursor p0 4,1", "write_cell p0 3163 x1", "set_cursor p0 5,1", "write_cell p0 4164 x1",
        "set_cursor p0 2,2", "write_cell p0 5165 x1", "set_cursor p0 3,2", "write_cell p0 6166 x1",
        "set_cursor p0 4,2", "write_cell p0 7167 x1", "set_cursor p0 5,2", "write_cell p0 8168 x1",
        "set_cursor p0 2,3", "write_cell p0 9169 x1", "set_cursor p0 3,3", "write_cell p0 a16a x1",
        "set_cursor p0 4,3", "write_cell p0 b16b x1", "set_cursor p0 5,3", "write_cell p0 c16c x1",
        "set_cursor p0 7,5",
    };
    EXPECT_EQ(recorder.take(), close_calls);
}

// Service calls of open and close: two per cell of the frame rectangle for
// the save and for the restore, two per single frame cell and per
// horizontal edge, one scroll, one cursor read at open and one cursor set
// at close.
TEST_F(OpenCloseTest, OpenAndCloseCostTheirServiceCalls) {
    static const struct {
        const char *what;
        int16_t left, top, width, height;
        size_t open_calls, close_calls;
    } cases[] = {
        {"1 x 1", 4, 4, 1, 1, 36, 19},
        {"8 x 4", 3, 2, 8, 4, 150, 121},
        {"frame fills the screen", 0, 0, 22, 10, 630, 577},
    };
    RecordingProvider recorder(display);
    recorder.install();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Window *w = win_open(&kTestBorder, c.left, c.top, c.width, c.height, 0x1E);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(recorder.take().size(), c.open_calls);
        win_close(w);
        EXPECT_EQ(recorder.take().size(), c.close_calls);
    }
}

// Output, clearing and editing of every kind inside the window, ending with
// the cursor far outside it.
void work_in(Window *w) {
    win_puts(w, "Hello\tworld\r\n\x7f\bxy");
    w->hoffset = 2;
    win_puts(w, "\rabcdefghijklmnopqrstuvwxyz\n\n\n\n\n\n\n\n\n\n\n\n\n\n\t\t\t");
    win_put_text(w, "\r\n\t\x7f\f");
    win_printf_at(2, 1, w, "%d|%s", 42, "printf");
    win_goto(w, 1, 1);
    win_insert_line(w);
    win_putc(w, 0x0C);
    win_puts(w, "after clear\n\x01\x02\xff");
    win_clear(w);
    win_puts(w, "line one\r\nline two");
    win_goto(w, 2, 1);
    win_insert_char(w, 'Z');
    win_insert_char(w, '\n');
    win_delete_char(w);
    win_erase_eol(w);
    win_cursor_key(w, 0x50);
    win_delete_line(w);
    win_scroll_up(w);
    win_goto(w, -5, 40);
    win_puts(w, "outside");
}

// Every cell of every page and every page cursor come back after a window
// has been used, whatever the geometry and the page.
TEST_F(OpenCloseTest, CloseGivesBackEveryCellAndTheCursor) {
    static const struct {
        const char *what;
        int16_t page, left, top, width, height;
    } cases[] = {
        {"1 x 1 in the top-left corner", 0, 0, 0, 1, 1},
        {"8 x 4 in the middle", 0, 5, 3, 8, 4},
        {"frame fills the screen", 0, 0, 0, 22, 10},
        {"frame on the right and bottom edges", 0, 13, 5, 9, 5},
        {"one column, tall", 0, 10, 0, 1, 10},
        {"one row, wide", 0, 1, 8, 20, 1},
        {"on page 1", 1, 4, 2, 10, 6},
        {"on page 3", 3, 2, 2, 5, 3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        for (int page = 0; page < display.pages(); ++page) {
            fill_pattern(display, page);
            int10_set_cursor_pos(static_cast<int16_t>(17 - page), static_cast<int16_t>(9 - page),
                                 static_cast<int16_t>(page));
        }
        ASSERT_EQ(scr_select_page(c.page), c.page);
        const DisplaySnapshot before = snapshot(display);

        Window *w = win_open(&kTestBorder, c.left, c.top, c.width, c.height, 0x1E);
        ASSERT_NE(w, nullptr);
        EXPECT_FALSE(snapshot(display) == before);
        work_in(w);
        win_close(w);

        EXPECT_TRUE(snapshot(display) == before);
    }
    scr_select_page(0);
}

// Three windows, each overlapping the ones before, closed in reverse order:
// each close brings back the screen as the window found it. The cursor
// shape is left as it was last set.
TEST_F(OpenCloseTest, OverlappingWindowsClosedInReverseRestoreEachOther) {
    fill_pattern(display, 0);
    int10_set_cursor_pos(17, 9, 0);
    const DisplaySnapshot before_a = snapshot(display);

    Window *a = win_open(&kTestBorder, 1, 1, 12, 6, 0x1E);
    ASSERT_NE(a, nullptr);
    win_puts(a, "window A\r\nsecond line of A");
    const DisplaySnapshot before_b = snapshot(display);

    Window *b = win_open(&kTestBorder, 6, 3, 14, 7, 0x2F);
    ASSERT_NE(b, nullptr);
    win_puts(b, "window B over A");
    // Output to the covered window draws over the one on top.
    win_printf_at(7, 3, a, "%s", "AAAA");
    EXPECT_EQ(chars(6, 4, 8, 1), "|wAAAAw \n");
    const DisplaySnapshot before_c = snapshot(display);

    Window *c = win_open(&kTestBorder, 0, 5, 8, 4, 0x4E);
    ASSERT_NE(c, nullptr);
    win_puts(c, "window C\tover A and B");
    int10_set_cursor_type(0, 7);

    win_close(c);
    DisplaySnapshot expected = before_c;
    expected.cursors[expected.cursors.size() - 2] = 0;
    expected.cursors[expected.cursors.size() - 1] = 7;
    EXPECT_TRUE(snapshot(display) == expected);

    win_close(b);
    expected = before_b;
    expected.cursors[expected.cursors.size() - 2] = 0;
    expected.cursors[expected.cursors.size() - 1] = 7;
    EXPECT_TRUE(snapshot(display) == expected);

    win_close(a);
    expected = before_a;
    expected.cursors[expected.cursors.size() - 2] = 0;
    expected.cursors[expected.cursors.size() - 1] = 7;
    EXPECT_TRUE(snapshot(display) == expected);
}

// Below 1 x 1 the frame rectangle shrinks with the size, down to no cells
// at all; whatever is drawn lies in the rectangle saved, so the close
// gives back every cell.
TEST_F(OpenCloseTest, SizesBelowOneByOneLeaveTheScreenAsItWas) {
    static const struct {
        const char *what;
        int16_t width, height;
        bool draws;
    } cases[] = {
        {"no interior columns: the frame's two sides", 0, 3, true},
        {"height -1: the frame folds onto one row", 4, -1, true},
        {"width -1: the frame folds onto one column", -1, 4, true},
        {"height -2: no rows at all", 4, -2, false},
        {"width -2: no columns at all", -2, 4, false},
        {"both far below zero", -300, -7, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        fill_pattern(display, 0);
        int10_set_cursor_pos(17, 9, 0);
        const DisplaySnapshot before = snapshot(display);

        Window *w = win_open(&kTestBorder, 6, 4, c.width, c.height, 0x1E);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(snapshot(display).cells != before.cells, c.draws);
        work_in(w);
        win_close(w);

        EXPECT_TRUE(snapshot(display) == before);
    }
}

using ClearTest = WindowTest;

TEST_F(ClearTest, BlanksInteriorInCurrentAttrKeepingCursorAndOffset) {
    const DisplaySnapshot before = snapshot(display);
    w->col = 5;
    w->row = 3;
    w->hoffset = 3;
    w->attr = 0x2A;
    RecordingProvider recorder(display);
    recorder.install();

    win_clear(w);

    // One scroll over the interior and nothing else: the hardware cursor
    // stays.
    EXPECT_EQ(recorder.take(), std::vector<std::string>{"scroll_up 4,3-11,6 n0 a2a"});
    EXPECT_EQ(cursor(), kParked);
    EXPECT_EQ(interior_chars(), "        \n        \n        \n        \n");
    EXPECT_EQ(interior_attrs(), R"(2a2a2a2a2a2a2a2a
2a2a2a2a2a2a2a2a
2a2a2a2a2a2a2a2a
2a2a2a2a2a2a2a2a
)");
    EXPECT_EQ(changes_outside_interior(before), "");
    EXPECT_EQ(window_cursor(), std::make_pair(1, 1));
    EXPECT_EQ(w->hoffset, 3);

    EXPECT_EQ(win_goto(w, 0, 0), 0);
    EXPECT_EQ(cursor(), std::make_pair(kLeft + 1, kTop + 1));
}

// An allocator that counts, and fails the nth request when asked to.
struct AllocationLog {
    int fail_at = 0;
    int requests = 0;
    int held = 0;
    std::vector<size_t> bytes;
    std::vector<void *> freed;
};
AllocationLog allocations;

void *counting_alloc(size_t count, size_t size) {
    ++allocations.requests;
    allocations.bytes.push_back(count * size);
    if (allocations.requests == allocations.fail_at) {
        return nullptr;
    }
    void *block = std::calloc(count, size);
    if (block != nullptr) {
        ++allocations.held;
    }
    return block;
}

void counting_free(void *block) {
    if (block != nullptr) {
        --allocations.held;
    }
    allocations.freed.push_back(block);
    std::free(block);
}

class AllocationTest : public DisplayTest {
  protected:
    void SetUp() override {
        DisplayTest::SetUp();
        allocations = AllocationLog{};
        win_set_allocator(counting_alloc, counting_free);
    }
    void TearDown() override {
        win_set_allocator(nullptr, nullptr);
        DisplayTest::TearDown();
    }
};

TEST_F(AllocationTest, FailedOpenTouchesNothingAndHoldsNothing) {
    static const struct {
        const char *what;
        int fail_at;
    } cases[] = {
        {"record allocation fails", 1},
        {"save buffer allocation fails", 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        allocations = AllocationLog{};
        allocations.fail_at = c.fail_at;
        fill_pattern(display, 0);
        int10_set_cursor_pos(17, 9, 0);
        const DisplaySnapshot before = snapshot(display);
        RecordingProvider recorder(display);
        recorder.install();

        EXPECT_EQ(win_open(&kTestBorder, 2, 2, 8, 4, 0x1E), nullptr);

        EXPECT_EQ(recorder.take(), std::vector<std::string>{});
        EXPECT_TRUE(snapshot(display) == before);
        EXPECT_EQ(allocations.requests, c.fail_at);
        EXPECT_EQ(allocations.held, 0);
    }
}

// A frame rectangle of more cells than WIN_MAX_FRAME_CELLS is refused as a
// failed allocation, before any is asked for; up to the bound, and at no
// cells at all however tall, the window opens and closes as any other.
TEST_F(AllocationTest, FrameBeyondVideoMemoryIsRefusedBeforeAnyAllocation) {
    static_assert(WIN_MAX_FRAME_CELLS == 2048 * 256);
    static const struct {
        const char *what;
        int16_t width, height;
        bool opens;
    } cases[] = {
        {"32767 x 32767: 2 GiB of save-under", 32767, 32767, false},
        {"32767 x 14: 16 cells past the bound", 32767, 14, false},
        {"a frame of 2048 x 257: a row past the bound", 2046, 255, false},
        {"32767 x -1: a frame folded onto one row, 32769 cells", 32767, -1, true},
        {"a frame of 2048 x 256: the bound", 2046, 254, true},
        {"no columns, 32767 rows: no cells", -2, 32767, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        allocations = AllocationLog{};
        fill_pattern(display, 0);
        int10_set_cursor_pos(17, 9, 0);
        const DisplaySnapshot before = snapshot(display);
        if (!c.opens) {
            RecordingProvider recorder(display);
            recorder.install();
            EXPECT_EQ(win_open(&kTestBorder, 0, 0, c.width, c.height, 0x1E), nullptr);
            EXPECT_EQ(recorder.take(), std::vector<std::string>{});
            EXPECT_EQ(allocations.requests, 0);
        } else {
            Window *w = win_open(&kTestBorder, 0, 0, c.width, c.height, 0x1E);
            ASSERT_NE(w, nullptr);
            EXPECT_EQ(allocations.requests, 2);
            win_close(w);
        }
        EXPECT_TRUE(snapshot(display) == before);
        EXPECT_EQ(allocations.held, 0);
    }
}

TEST_F(AllocationTest, OpenTakesRecordAndBufferCloseFreesBufferThenRecord) {
    Window *w = win_open(&kTestBorder, 2, 2, 8, 4, 0x1E);
    ASSERT_NE(w, nullptr);
    // The record, then (8 + 2) x (4 + 2) cells of two bytes.
    EXPECT_EQ(allocations.bytes, (std::vector<size_t>{sizeof(Window), 120}));
    EXPECT_EQ(allocations.held, 2);
    const void *buffer = w->save;
    const void *record = w;

    win_close(w);
    EXPECT_EQ(allocations.freed,
              (std::vector<void *>{const_cast<void *>(buffer), const_cast<void *>(record)}));
    EXPECT_EQ(allocations.held, 0);
}

TEST_F(AllocationTest, NullAllocatorGivesCallocBack) {
    win_set_allocator(nullptr, nullptr);
    Window *w = win_open(&kTestBorder, 2, 2, 8, 4, 0x1E);
    ASSERT_NE(w, nullptr);
    win_close(w);
    EXPECT_EQ(allocations.requests, 0);
    EXPECT_EQ(allocations.freed.size(), 0u);
}

// The record keeps no note of its allocator: the release set at the time
// of the close is the one that frees the window's blocks.
TEST_F(AllocationTest, CloseFreesWithTheAllocatorSetAtTheClose) {
    Window *w = win_open(&kTestBorder, 2, 2, 8, 4, 0x1E);
    ASSERT_NE(w, nullptr);
    const void *buffer = w->save;
    const void *record = w;

    static std::vector<void *> freed_by_free;
    freed_by_free.clear();
    win_set_allocator(std::calloc, [](void *block) {
        freed_by_free.push_back(block);
        std::free(block);
    });
    win_close(w);

    EXPECT_EQ(allocations.freed, std::vector<void *>{});
    EXPECT_EQ(freed_by_free,
              (std::vector<void *>{const_cast<void *>(buffer), const_cast<void *>(record)}));
}

} // namespace
