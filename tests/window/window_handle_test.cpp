// WindowHandle: windows close at the end of their scope in the reverse order
// of opening, move with the handle, and close when the handle takes another.
#include <type_traits>
#include <utility>

#include "window_fixture.h"
#include <textwin/window_handle.h>

using namespace textwin;

namespace {

static_assert(!std::is_copy_constructible_v<WindowHandle>);
static_assert(!std::is_copy_assignable_v<WindowHandle>);
static_assert(std::is_nothrow_move_constructible_v<WindowHandle>);
static_assert(std::is_nothrow_move_assignable_v<WindowHandle>);

class WindowHandleTest : public DisplayTest {
  protected:
    void SetUp() override {
        DisplayTest::SetUp();
        fill_pattern(display, 0);
        int10_set_cursor_pos(20, 10, 0);
    }
};

TEST_F(WindowHandleTest, HandlesOfAScopeCloseInReverseOrder) {
    const DisplaySnapshot before = snapshot(display);
    {
        WindowHandle back(kTestBorder, 1, 1, 12, 6, 0x1E);
        ASSERT_TRUE(back);
        win_puts(back.get(), "back window");
        WindowHandle front(kTestBorder, 6, 3, 10, 5, 0x2F);
        ASSERT_TRUE(front);
        win_puts(front.get(), "front window over the back one");
        EXPECT_EQ(front->left, 6);
        EXPECT_FALSE(snapshot(display) == before);
    }
    EXPECT_TRUE(snapshot(display) == before);
}

TEST_F(WindowHandleTest, MovingTheHandleMovesTheWindowNotItsClose) {
    const DisplaySnapshot before = snapshot(display);
    WindowHandle outer;
    EXPECT_FALSE(outer);
    {
        WindowHandle inner(kTestBorder, 2, 2, 5, 3, 0x1E);
        Window *const w = inner.get();
        outer = std::move(inner);
        EXPECT_FALSE(inner);
        EXPECT_EQ(outer.get(), w);
    }
    // Still open after the inner scope ended.
    EXPECT_EQ(display.cell(0, 2, 2), kTestBorder.top_left);
    WindowHandle taken(std::move(outer));
    EXPECT_FALSE(outer);
    taken.reset();
    EXPECT_FALSE(taken);
    EXPECT_TRUE(snapshot(display) == before);
}

TEST_F(WindowHandleTest, AssigningClosesTheWindowHeldFirst) {
    const DisplaySnapshot before = snapshot(display);
    WindowHandle h(kTestBorder, 2, 2, 5, 3, 0x1E);
    const DisplaySnapshot with_first = snapshot(display);
    h = WindowHandle(kTestBorder, 10, 6, 4, 2, 0x2F);
    // The second window opens before h takes it, clear of the first, and
    // the first closes as h takes the second.
    EXPECT_EQ(display.cell(0, 2, 2), before.cells[2 * kColumns + 2]);
    EXPECT_EQ(display.cell(0, 10, 6), kTestBorder.top_left);
    EXPECT_FALSE(snapshot(display) == with_first);
    h = WindowHandle();
    // Every cell is back; the cursor goes where the second window found it,
    // on the first one's corner, since the two closed out of order.
    EXPECT_EQ(snapshot(display).cells, before.cells);
    EXPECT_EQ(cursor(), std::make_pair(8, 6));
}

TEST_F(WindowHandleTest, ReleaseGivesTheWindowUpAndAFailedOpenHoldsNone) {
    Window *w = nullptr;
    {
        WindowHandle h(kTestBorder, 2, 2, 5, 3, 0x1E);
        w = h.release();
        EXPECT_FALSE(h);
    }
    EXPECT_EQ(display.cell(0, 2, 2), kTestBorder.top_left);
    win_close(w);

    win_set_allocator([](size_t, size_t) -> void * { return nullptr; }, nullptr);
    const DisplaySnapshot before = snapshot(display);
    {
        WindowHandle h(kTestBorder, 2, 2, 5, 3, 0x1E);
        EXPECT_FALSE(h);
    }
    win_set_allocator(nullptr, nullptr);
    EXPECT_TRUE(snapshot(display) == before);
}

TEST_F(WindowHandleTest, TheHandleOpenedLastMoves) {
    const DisplaySnapshot before = snapshot(display);
    {
        WindowHandle back(kTestBorder, 1, 1, 12, 6, 0x1E);
        WindowHandle front(kTestBorder, 6, 3, 10, 5, 0x2F);
        EXPECT_EQ(win_move(back.get(), 0, 0), WIN_MOVE_NOT_LAST);
        EXPECT_EQ(win_move(front.get(), 9, 4), 0);
    }
    EXPECT_TRUE(snapshot(display) == before);
}

// With stacking, a handle raises, hides, shows and moves its window, and
// handles may end in any order.
TEST_F(WindowHandleTest, StackedHandlesOrderTheirWindowsAndEndInAnyOrder) {
    const DisplaySnapshot before = snapshot(display);
    win_set_stacking(1);
    {
        WindowHandle back(kTestBorder, 1, 1, 8, 3, 0x1E);
        WindowHandle front(kTestBorder, 4, 2, 8, 3, 0x2F);
        ASSERT_TRUE(back);
        ASSERT_TRUE(front);
        EXPECT_EQ(back.raise(), 0);
        EXPECT_EQ(win_window_at(5, 3), back.get());
        EXPECT_EQ(back.lower(), 0);
        EXPECT_EQ(win_window_at(5, 3), front.get());
        EXPECT_EQ(front.hide(), 0);
        EXPECT_EQ(win_window_at(5, 3), back.get());
        EXPECT_EQ(front.show(), 0);
        EXPECT_EQ(back.move(2, 4), 0);
        EXPECT_EQ(win_window_at(2, 4), back.get());
        WindowHandle last = std::move(back); // the back window now ends last
    }
    win_set_stacking(0);
    EXPECT_TRUE(snapshot(display) == before);
    const WindowHandle empty;
    EXPECT_EQ(empty.raise(), WIN_NOT_STACKED);
    EXPECT_EQ(empty.hide(), WIN_NOT_STACKED);
    EXPECT_EQ(empty.move(1, 1), WIN_MOVE_NOT_LAST);
}

} // namespace
