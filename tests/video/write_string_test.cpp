// Write string (13h): its four forms, the controls as teletype output has
// them, wrap and scroll on the page it names.
#include <gtest/gtest.h>

#include <string>

#include "display_fixture.h"
#include <textwin/int10.h>

using namespace textwin;

namespace {

class WriteStringTest : public DisplayTest {};

struct WriteCase {
    const char *what;
    int16_t form, attr, col, row;
    std::string text; // forms 2 and 3: character and attribute pairs
    // Counts characters, not bytes: in forms 2 and 3 each character brings its attribute, so a
    // count of 2 reads four bytes of text.
    int count;
    const char *chars; // rows 0-2, columns 0-7 of page 0
    const char *attrs; // the same cells
    int cursor_col, cursor_row;
};

// Form 3 traced: A lands on column 2, CR returns to column 0 where B is written, LF goes down on
// column 1, BS steps back to 0, C is written there, BEL takes no cell and D follows. The cursor
// ends at 2,1.
TEST_F(WriteStringTest, EachFormWritesItsAttributesAndLeavesTheCursorItsWay) {
    // The form 3 string is split into pieces because a hex escape takes in every hex digit after
    // it: the B after \x4f would become part of the number.
    static const WriteCase cases[] = {
        {"form 0: BL for every character, the cursor stays", 0, 0x1E, 1, 0, "AB", 2,
         " AB     \n        \n        \n", "071e1e0707070707\n0707070707070707\n0707070707070707\n",
         4, 2},
        {"form 1: the cursor after the string", 1, 0x1E, 1, 0, "AB", 2,
         " AB     \n        \n        \n", "071e1e0707070707\n0707070707070707\n0707070707070707\n",
         3, 0},
        {"form 2: each character in its own attribute", 2, 0, 0, 1, "P\x1fQ\x2e", 2,
         "        \nPQ      \n        \n", "0707070707070707\n1f2e070707070707\n0707070707070707\n",
         4, 2},
        {"form 3: CR, LF, BS and BEL act, their attributes unused", 3, 0, 2, 0,
         "A\x1f\r\x4f"
         "B\x2e\n\x5a\b\x6f"
         "C\x3c\a\x11"
         "D\x4d",
         8, "B A     \nCD      \n        \n",
         "2e071f0707070707\n3c4d070707070707\n0707070707070707\n", 2, 1},
        {"a count of 0 writes nothing, form 1 still moves the cursor", 1, 0x1E, 5, 1, "AB", 0,
         "        \n        \n        \n", "0707070707070707\n0707070707070707\n0707070707070707\n",
         5, 1},
        {"a form above 3 does nothing", 4, 0x1E, 1, 0, "AB", 2, "        \n        \n        \n",
         "0707070707070707\n0707070707070707\n0707070707070707\n", 4, 2},
    };
    for (const WriteCase &c : cases) {
        SCOPED_TRACE(c.what);
        const ScrollRect all{0, 0, kColumns - 1, kRows - 1};
        // A scroll by 0 lines blanks the whole rectangle in attribute 07, so no row sees what the
        // one before it wrote.
        int10_scroll_up(&all, 0, 0x07);
        // Parks the cursor away from every start position in the table, so an end at 4,2 means
        // that the call left it alone.
        int10_set_cursor_pos(4, 2, 0);
        int10_write_string(c.form, 0, static_cast<uint16_t>(c.attr), c.col, c.row, c.text.data(),
                           static_cast<int16_t>(c.count));
        EXPECT_EQ(dump_chars(display, 0, 0, 0, 8, 3), c.chars);
        EXPECT_EQ(dump_attrs(display, 0, 0, 0, 8, 3), c.attrs);
        EXPECT_EQ(display.cursor_col(0), c.cursor_col);
        EXPECT_EQ(display.cursor_row(0), c.cursor_row);
    }
}

TEST_F(WriteStringTest, BelCountsABell) {
    const long before = display.bells();
    int10_write_string(1, 0, 0x07, 0, 0, "\a\a", 2);
    // Form 1 leaves the cursor after what it wrote, so 0,0 shows that neither BEL took a cell.
    EXPECT_EQ(display.bells(), before + 2);
    EXPECT_EQ(cursor(), std::make_pair(0, 0));
}

TEST_F(WriteStringTest, WrapsAtTheLastColumnAndScrollsItsOwnPageAtTheLastRow) {
    // Page 2, not the shown one: the string wraps into the last row and
    // scrolls page 2 alone.
    display.set_cell(2, 0, 1, 0x0758);
    // The Y is a marker on page 0's last row, which would move up if the scroll touched the shown
    // page. The X on page 2 must move from row 1 to row 0.
    display.set_cell(0, 0, kRows - 1, 0x0759);
    // The string starts two cells before the end of the page: a and b fill the last row, the wrap
    // scrolls them up one row, and c and d start the new last row, leaving the cursor on column 2.
    int10_write_string(1, 2, 0x4E, kColumns - 2, kRows - 1, "abcd", 4);
    EXPECT_EQ(dump_chars(display, 2, kColumns - 2, kRows - 2, 2, 2), "ab\n  \n");
    EXPECT_EQ(dump_chars(display, 2, 0, kRows - 1, 3, 1), "cd \n");
    EXPECT_EQ(dump_attrs(display, 2, 0, kRows - 1, 3, 1), "4e4e07\n");
    EXPECT_EQ(dump_chars(display, 2, 0, 0, 1, 1), "X\n") << "page 2 scrolled up by one line";
    EXPECT_EQ(dump_chars(display, 0, 0, kRows - 1, 1, 1), "Y\n") << "page 0 untouched";
    EXPECT_EQ(display.cursor_col(2), 2);
    EXPECT_EQ(display.cursor_row(2), kRows - 1);
    EXPECT_EQ(display.active_page(), 0);
}

TEST_F(WriteStringTest, NoStringOrNoPageDoesNothing) {
    const DisplaySnapshot before = snapshot(display);
    // The count of 5 is deliberate: a null string must be refused even when the count asks for
    // characters.
    int10_write_string(1, 0, 0x1E, 3, 3, nullptr, 5);
    int10_write_string(1, 8, 0x1E, 3, 3, "abc", 3);
    EXPECT_EQ(snapshot(display), before);
}

TEST(WriteStringPacking, LoadsEveryRegisterAndTheStringAsTheBuffer) {
    SimulatedDisplay display;
    VideoRegisters seen{};
    struct Seen {
        SimulatedDisplay *display;
        VideoRegisters *regs;
    } context{&display, &seen};
    // The provider is a plain function pointer, so the lambda captures nothing and reaches the
    // test's locals through the context. It copies the registers before the service runs, so the
    // record shows them as the call loaded them.
    int10_set_provider(
        [](VideoRegisters *regs, void *c) {
            auto *s = static_cast<Seen *>(c);
            *s->regs = *regs;
            s->display->service(*regs);
        },
        &context);
    const char text[] = "hi";
    // Form, page, attribute, column and row each carry a high byte that must be dropped. Row
    // 0x0206 and column 0x0105 pack to DX 0x0605, and page 0x0102 with attribute 0x1E4F to BX
    // 0x024F.
    int10_write_string(0x0101, 0x0102, 0x1E4F, 0x0105, 0x0206, text, 2);
    // The context points at locals of this test, so the provider is replaced before they go out of
    // scope.
    int10_set_provider(nullptr, nullptr);
    EXPECT_EQ(seen.ax, 0x1301);
    EXPECT_EQ(seen.bx, 0x024F);
    EXPECT_EQ(seen.cx, 2);
    EXPECT_EQ(seen.dx, 0x0605);
    EXPECT_EQ(seen.buffer, static_cast<const void *>(text));
}

} // namespace
