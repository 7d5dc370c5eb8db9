// Moving the newest open window: its frame and contents move, the screen
// under its old place comes back, and its save-under is true at the new
// place; any other window is refused with nothing changed.
#include <cstdlib>
#include <string>

#include "window_fixture.h"

using namespace textwin;

namespace {

class MoveTest : public DisplayTest {
  protected:
    void SetUp() override {
        DisplayTest::SetUp();
        for (int row = 0; row < kRows; ++row) {
            for (int col = 0; col < kColumns; ++col) {
                display.set_cell(0, col, row, 0x072E);
            }
        }
    }
    void TearDown() override {
        win_set_allocator(nullptr, nullptr);
        DisplayTest::TearDown();
    }
    std::string picture() const { return chars(0, 0, 15, 9); }
};

TEST_F(MoveTest, TheWindowMovesWithItsContentsAndUncoversWhatLayUnder) {
    Window *a = win_open(&kTestBorder, 1, 1, 6, 3, 0x1E);
    ASSERT_NE(a, nullptr);
    win_puts(a, "AAAA");
    const DisplaySnapshot before_b = snapshot(display);
    Window *b = win_open(&kTestBorder, 4, 2, 5, 2, 0x2F);
    ASSERT_NE(b, nullptr);
    win_puts(b, "hello");
    EXPECT_EQ(picture(), R"(...............
.+------*......
.|AA+-----*....
.|  |hello|....
.|  |     |....
.#--#-----%....
...............
...............
...............
)");

    EXPECT_EQ(win_move(b, 7, 4), 0);

    EXPECT_EQ(picture(), R"(...............
.+------*......
.|AAAA  |......
.|      |......
.|     +-----*.
.#-----|hello|.
.......|     |.
.......#-----%.
...............
)");
    // The frame keeps its own attributes and the text the window's.
    EXPECT_EQ(attrs(7, 4, 7, 2), "1f6a6a6a6a6a2e\n5b2f2f2f2f2f5b\n");
    EXPECT_EQ(b->left, 7);
    EXPECT_EQ(b->top, 4);
    EXPECT_EQ(b->col, 6);
    EXPECT_EQ(b->row, 1);
    EXPECT_EQ(cursor(), std::make_pair(13, 5)); // on the window cursor

    // Output goes to the new place; the close puts back what the new place
    // showed before the move, and the cursor from before the open.
    win_puts(b, "\r\nok");
    EXPECT_EQ(chars(8, 6, 5, 1), "ok   \n");
    win_close(b);
    EXPECT_TRUE(snapshot(display) == before_b);
    win_close(a);
}

// A move gives the screen that closing the window and opening it again at
// the new place with the same contents gives: every cell and every cursor.
TEST_F(MoveTest, MovingIsClosingHereAndOpeningThereWithTheSameContents) {
    static const struct {
        const char *what;
        int16_t left, top;
    } cases[] = {
        {"the same place", 6, 3},
        {"one column right, over its old place", 7, 3},
        {"up and left, over the window below", 3, 1},
        {"away from everything", 14, 6},
        {"into the bottom-right corner", 15, 7},
        {"into the top-left corner", 0, 0},
    };
    const auto fill = [](Window *w) {
        win_puts(w, "front\r\n\x01\x02\xb3 line");
        w->col = 3;
        w->row = 2;
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        fill_pattern(display, 0);
        int10_set_cursor_pos(20, 11, 0);
        const DisplaySnapshot start = snapshot(display);
        Window *below = win_open(&kTestBorder, 2, 2, 10, 5, 0x1E);
        ASSERT_NE(below, nullptr);
        win_puts(below, "the window below\r\nsecond line");

        Window *w = win_open(&kTestBorder, 6, 3, 7, 3, 0x4F);
        ASSERT_NE(w, nullptr);
        fill(w);
        EXPECT_EQ(win_move(w, c.left, c.top), 0);
        const DisplaySnapshot moved = snapshot(display);
        win_close(w);
        const DisplaySnapshot moved_then_closed = snapshot(display);

        Window *again = win_open(&kTestBorder, c.left, c.top, 7, 3, 0x4F);
        ASSERT_NE(again, nullptr);
        fill(again);
        win_goto(again, 0, 0);
        EXPECT_TRUE(snapshot(display) == moved);
        win_close(again);
        EXPECT_TRUE(snapshot(display) == moved_then_closed);

        win_close(below);
        EXPECT_TRUE(snapshot(display) == start);
    }
}

TEST_F(MoveTest, OnlyTheNewestOpenWindowMoves) {
    fill_pattern(display, 0);
    Window *a = win_open(&kTestBorder, 1, 1, 6, 3, 0x1E);
    ASSERT_NE(a, nullptr);
    Window *b = win_open(&kTestBorder, 4, 2, 5, 2, 0x2F);
    ASSERT_NE(b, nullptr);
    int10_set_cursor_pos(20, 10, 0);
    const DisplaySnapshot before = snapshot(display);

    EXPECT_EQ(win_move(a, 10, 5), WIN_MOVE_NOT_LAST);
    EXPECT_EQ(win_move(nullptr, 10, 5), WIN_MOVE_NOT_LAST);
    EXPECT_TRUE(snapshot(display) == before);
    EXPECT_EQ(a->left, 1);
    EXPECT_EQ(a->top, 1);

    Window *c = win_open(&kTestBorder, 12, 6, 3, 2, 0x2F);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(win_move(b, 5, 3), WIN_MOVE_NOT_LAST);
    EXPECT_EQ(win_move(c, 13, 7), 0);
    win_close(c);
    win_close(b);
    win_close(a);
}

// Closing the windows opened after one makes it the newest open window, so
// it moves as if the others had never opened, and they open again over it.
TEST_F(MoveTest, ACoveredWindowMovesOnceTheWindowsAboveItClose) {
    fill_pattern(display, 0);
    const DisplaySnapshot start = snapshot(display);
    Window *a = win_open(&kTestBorder, 1, 1, 6, 3, 0x1E);
    ASSERT_NE(a, nullptr);
    win_puts(a, "AAAA");
    Window *b = win_open(&kTestBorder, 4, 2, 5, 2, 0x2F);
    ASSERT_NE(b, nullptr);
    Window *c = win_open(&kTestBorder, 6, 3, 3, 2, 0x3F);
    ASSERT_NE(c, nullptr);

    win_close(c);
    EXPECT_EQ(win_move(a, 8, 5), WIN_MOVE_NOT_LAST);
    win_close(b);
    EXPECT_EQ(win_move(a, 8, 5), 0);
    EXPECT_EQ(a->left, 8);
    EXPECT_EQ(a->top, 5);
    EXPECT_EQ(chars(9, 6, 6, 1), "AAAA  \n");

    b = win_open(&kTestBorder, 4, 2, 5, 2, 0x2F);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(win_move(a, 1, 1), WIN_MOVE_NOT_LAST);
    win_close(b);
    win_close(a);
    EXPECT_TRUE(snapshot(display) == start);
}

// A window closed out of turn (with no frame over another) leaves the newest
// of those still open as the one that moves, whichever order they close in.
TEST_F(MoveTest, TheNewestStillOpenMovesWhateverClosedBetween) {
    fill_pattern(display, 0);
    Window *a = win_open(&kTestBorder, 0, 0, 3, 2, 0x1E);
    Window *b = win_open(&kTestBorder, 10, 0, 3, 2, 0x2F);
    Window *c = win_open(&kTestBorder, 20, 0, 3, 2, 0x3F);
    ASSERT_TRUE(a != nullptr && b != nullptr && c != nullptr);

    win_close(b);
    EXPECT_EQ(win_move(a, 0, 5), WIN_MOVE_NOT_LAST);
    EXPECT_EQ(win_move(c, 20, 5), 0);
    win_close(c);
    EXPECT_EQ(win_move(a, 0, 5), 0);
    win_close(a);
}

int blocks_held = 0;
int allocations_until_failure = 0;

void *failing_alloc(size_t count, size_t size) {
    if (allocations_until_failure > 0 && --allocations_until_failure == 0) {
        return nullptr;
    }
    ++blocks_held;
    return std::calloc(count, size);
}

void counted_free(void *block) {
    blocks_held -= block != nullptr;
    std::free(block);
}

TEST_F(MoveTest, ShortOfMemoryNothingMoves) {
    win_set_allocator(failing_alloc, counted_free);
    blocks_held = 0;
    fill_pattern(display, 0);
    Window *w = win_open(&kTestBorder, 4, 2, 5, 2, 0x2F);
    ASSERT_NE(w, nullptr);
    win_puts(w, "hello");
    const DisplaySnapshot before = snapshot(display);

    allocations_until_failure = 1;
    EXPECT_EQ(win_move(w, 10, 5), WIN_MOVE_NO_MEMORY);
    EXPECT_TRUE(snapshot(display) == before);
    EXPECT_EQ(w->left, 4);
    EXPECT_EQ(w->top, 2);
    EXPECT_EQ(blocks_held, 2);

    // A failed open leaves the window opened last as it was.
    allocations_until_failure = 1;
    EXPECT_EQ(win_open(&kTestBorder, 0, 0, 3, 3, 0x1E), nullptr);
    EXPECT_EQ(win_move(w, 10, 5), 0);
    EXPECT_EQ(blocks_held, 2); // the working copy is given back
    win_close(w);
    EXPECT_EQ(blocks_held, 0);
}

} // namespace
