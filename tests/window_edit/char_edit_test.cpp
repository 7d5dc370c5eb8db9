// Character insert and delete on the 8 x 4 window at (2, 1): interior
// screen columns 3 to 10, rows 2 to 5. Row 2 holds "ijklmnop" in the
// attributes 21 to 28; the window attribute is 1e.
#include <string>
#include <utility>

#include "edit_fixture.h"

using namespace textwin;

namespace {

using Calls = std::vector<std::string>;
using Position = std::pair<int, int>;

constexpr int16_t kBackspace = 0x08;
constexpr int16_t kTab = 0x09;
constexpr int16_t kLineFeed = 0x0A;
// Unlike BS, TAB, LF and CR, this code has no action of its own: inside the window 0x0C is
// inserted as a glyph, and outside it steps the column like any other character.
constexpr int16_t kFormFeed = 0x0C;
constexpr int16_t kCarriageReturn = 0x0D;

class CharEditTest : public EditTest {
  protected:
    // Clearing w matters as much as closing: TearDown closes whatever w still holds, so a pointer
    // left behind after the last case of a loop would be closed twice.
    void close() {
        win_close(w);
        w = nullptr;
    }
};

// Expected interior of the standard window with row 2 replaced.
struct Row2 {
    // One row without its newline, since with_row keeps the newline of the line it replaces.
    const char *text;
    // Two hex digits per cell, so eight columns take sixteen digits and column n starts at digit
    // 2n - 1.
    const char *colours;
};

// Cells move left together with their attributes, and just the blank takes the window's 1e. At
// column 4 the "l" in 24 goes, "mnop" moves to columns 4 to 7 still in 25 to 28, and column 8
// becomes a space in 1e. In the last column nothing is left to move, so the cell is simply
// blanked.
TEST_F(CharEditTest, DeleteCharClosesTheGapAndBlanksTheLastColumn) {
    static const struct {
        const char *what;
        int16_t col;
        Row2 row2;
    } cases[] = {
        {"column 1", 1, {"jklmnop ", "222324252627281e"}},
        {"middle column", 4, {"ijkmnop ", "212223252627281e"}},
        {"last column", 8, {"ijklmno ", "212223242526271e"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        open_standard();
        place(c.col, 2);
        // Taken before the call and compared after it, this catches a shift that runs into the
        // frame or past it, which the pictures of the interior can't show.
        const std::vector<Cell> around = outside_interior();

        EXPECT_EQ(win_delete_char(w), 0);

        EXPECT_EQ(text(), with_row(kStandardText, 2, c.row2.text));
        EXPECT_EQ(colours(), with_row(kStandardColours, 2, c.row2.colours));
        EXPECT_EQ(outside_interior(), around);
        EXPECT_EQ(w->col, c.col);
        EXPECT_EQ(w->row, 2);
        // Window column 1 lies at screen column kLeft + 1, so column 4 of row 2 is (6, 3). The
        // window was opened with the hardware cursor parked at (20, 10), so this also proves that
        // the delete placed it.
        EXPECT_EQ(cursor(), (Position{kLeft + c.col, kTop + 2}));
        close();
    }
}

// The new character takes the window attribute while the cells it pushes keep theirs. At column 4
// the "Z" lands in 1e, "lmno" moves to columns 5 to 8 in 24 to 27, and "p" is lost; nothing flows
// on to the next row.
TEST_F(CharEditTest, InsertCharPushesTheLineRightAndLosesTheLastCell) {
    static const struct {
        const char *what;
        int16_t col;
        Row2 row2;
        WinStatus status;
    } cases[] = {
        {"column 1", 1, {"Zijklmno", "1e21222324252627"}, 0},
        {"middle column", 4, {"ijkZlmno", "2122231e24252627"}, 0},
        {"last column", 8, {"ijklmnoZ", "212223242526271e"}, 0xA000},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        open_standard();
        place(c.col, 2);
        const std::vector<Cell> around = outside_interior();

        // An insert that draws returns the status of the position it ends on. From column 8 the
        // "Z" is written and the cursor steps to column 9, right of the window, hence 0xA000
        // although the insert took place.
        EXPECT_EQ(win_insert_char(w, 'Z'), c.status);

        EXPECT_EQ(text(), with_row(kStandardText, 2, c.row2.text));
        EXPECT_EQ(colours(), with_row(kStandardColours, 2, c.row2.colours));
        EXPECT_EQ(outside_interior(), around);
        EXPECT_EQ(w->col, c.col + 1);
        EXPECT_EQ(w->row, 2);
        EXPECT_EQ(cursor(), (Position{kLeft + c.col + 1, kTop + 2}));
        close();
    }
}

TEST_F(CharEditTest, ControlCodesOtherThanTheFourAreInsertedAsGlyphs) {
    static const struct {
        const char *what;
        // Wide enough to hold 0xFF as the positive value 255, so that case is a character code and
        // not a negative number.
        int16_t ch;
    } cases[] = {
        {"FF", 0x0C},  {"VT", 0x0B},  {"DEL", 0x7F},  {"NUL", 0x00},
        {"BEL", 0x07}, {"ESC", 0x1B}, {"0xFF", 0xFF},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        open_standard();
        place(3, 2);

        EXPECT_EQ(win_insert_char(w, c.ch), 0);

        // The picture below shows a "?" for each of these codes, so it can't tell them apart. The
        // exact cell is compared here instead: BEL in attribute 1e, for example, is 0x1E07.
        EXPECT_EQ(cell_at(3, 2), static_cast<Cell>(kAttr << 8 | c.ch));
        EXPECT_EQ(text(), with_row(kStandardText, 2, "ij?klmno"));
        EXPECT_EQ(colours(), with_row(kStandardColours, 2, "21221e2324252627"));
        EXPECT_EQ(w->col, 4);
        EXPECT_EQ(w->row, 2);
        close();
    }
}

// With the cursor outside, every character takes the same early way out:
// the column steps right, nothing is drawn, the status at the call comes
// back. Deletes step the column left.
TEST_F(CharEditTest, CursorOutsideStepsTheColumnAndDrawsNothing) {
    static const struct {
        const char *what;
        int16_t col, row;
        // The sides combine bit by bit: left 0xC000 and above 0x9000 give 0xD000, right 0xA000 and
        // below 0x8800 give 0xA800.
        WinStatus status;
    } positions[] = {
        {"left", 0, 2, 0xC000},
        {"right", 9, 2, 0xA000},
        {"far right", 30, 2, 0xA000},
        {"above", 3, 0, 0x9000},
        {"below", 3, 5, 0x8800},
        {"left and above", -4, -1, 0xD000},
        {"right and below", 12, 7, 0xA800},
    };
    static const struct {
        const char *what;
        int16_t ch;
    } codes[] = {
        {"plain", 'Z'},    {"BS", kBackspace},      {"TAB", kTab},
        {"LF", kLineFeed}, {"CR", kCarriageReturn}, {"FF", kFormFeed},
    };
    // One window serves all the cases, because none of them may draw and place() sets the window
    // cursor afresh before each call.
    open_standard();
    // A carriage return that was acted on would go to column 1 - hoffset, here -2, which no
    // position reaches by a single step right. With hoffset 0 it would go to column 1, the same as
    // the step from column 0, and that case would pass either way.
    w->hoffset = 3;
    for (const auto &p : positions) {
        for (const auto &ch : codes) {
            SCOPED_TRACE(std::string("insert ") + ch.what + ", cursor " + p.what);
            place(p.col, p.row);
            const DisplaySnapshot before = snapshot(display);
            record();

            // The status describes the cursor as it was at the call, not after the step. From
            // column 0 the result is 0xC000 although the cursor ends in column 1, inside the
            // window.
            EXPECT_EQ(win_insert_char(w, ch.ch), p.status);

            EXPECT_TRUE(recorder.take().empty());
            EXPECT_TRUE(snapshot(display) == before);
            EXPECT_EQ(w->col, p.col + 1);
            EXPECT_EQ(w->row, p.row);
        }
        SCOPED_TRACE(std::string("delete, cursor ") + p.what);
        place(p.col, p.row);
        const DisplaySnapshot before = snapshot(display);
        record();

        // Again the position at the call decides: from column 9 the delete steps to column 8,
        // which is inside, and still reports 0xA000.
        EXPECT_EQ(win_delete_char(w), p.status);

        EXPECT_TRUE(recorder.take().empty());
        EXPECT_TRUE(snapshot(display) == before);
        EXPECT_EQ(w->col, p.col - 1);
        EXPECT_EQ(w->row, p.row);
    }
}

// Three deletes bring the cursor from column 11 to 8 without touching the text, each reporting the
// outside position it started from. The fourth starts inside, so it blanks the "p" and, as an
// ordinary delete, leaves the column where it is.
TEST_F(CharEditTest, DeletesRightOfTheWindowWalkBackToTheLastColumn) {
    open_standard();
    place(11, 2);
    for (const int16_t expected_col : {10, 9, 8}) {
        EXPECT_EQ(win_delete_char(w), 0xA000);
        EXPECT_EQ(w->col, expected_col);
    }
    EXPECT_EQ(text(), kStandardText);

    EXPECT_EQ(win_delete_char(w), 0);
    EXPECT_EQ(text(), with_row(kStandardText, 2, "ijklmno "));
    EXPECT_EQ(w->col, 8);
}

// Both calls return 0xA000, for different reasons: the first draws in column 8 and reports where
// it ends, the second starts in column 9, draws nothing and reports where it started. That is why
// "Z" is in the row and "Y" is not.
TEST_F(CharEditTest, InsertsRightOfTheWindowMoveFurtherRight) {
    open_standard();
    place(8, 2);
    EXPECT_EQ(win_insert_char(w, 'Z'), 0xA000);
    EXPECT_EQ(w->col, 9);
    EXPECT_EQ(win_insert_char(w, 'Y'), 0xA000);
    EXPECT_EQ(w->col, 10);
    EXPECT_EQ(text(), with_row(kStandardText, 2, "ijklmnoZ"));
}

// At column 4 the "k" in column 3 goes, "l" moves into its place in 1e instead of 24, and "mnop"
// follows in 25 to 28. At column 8 the moved "p" and the blank after it are the last two cells, so
// the row ends in 1e1e.
TEST_F(CharEditTest, BackspaceDeletesTheCharacterBeforeTheCursor) {
    static const struct {
        const char *what;
        int16_t col;
        Row2 row2;
    } cases[] = {
        // The character that closes up into the gap is rewritten in the
        // window's attribute; those after it keep theirs.
        {"column 2",
         2,
         {"jklmnop ", "1e232425262728"
                      "1e"}},
        {"middle column",
         4,
         {"ijlmnop ", "21221e25262728"
                      "1e"}},
        {"last column",
         8,
         {"ijklmnp ", "212223242526"
                      "1e1e"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        open_standard();
        place(c.col, 2);

        EXPECT_EQ(win_insert_char(w, kBackspace), 0);

        EXPECT_EQ(text(), with_row(kStandardText, 2, c.row2.text));
        EXPECT_EQ(colours(), with_row(kStandardColours, 2, c.row2.colours));
        EXPECT_EQ(w->col, c.col - 1);
        EXPECT_EQ(w->row, 2);
        EXPECT_EQ(cursor(), (Position{kLeft + c.col - 1, kTop + 2}));
        close();
    }
}

// With no row above, nothing is deleted; the cursor just steps to column 0, on the frame, and the
// status reports it as left of the window.
TEST_F(CharEditTest, BackspaceInColumnOneOfRowOneOnlyLeavesTheWindow) {
    open_standard();
    place(1, 1);
    // Just the cells are kept, since the hardware cursor is expected to move and a comparison of
    // whole snapshots would fail.
    const std::vector<Cell> cells = snapshot(display).cells;

    EXPECT_EQ(win_insert_char(w, kBackspace), 0xC000);

    EXPECT_EQ(snapshot(display).cells, cells);
    EXPECT_EQ(w->col, 0);
    EXPECT_EQ(w->row, 1);
    EXPECT_EQ(cursor(), (Position{kLeft, kTop + 1}));
}

// The cursor does not go up to the end of the row above. The "q" under it is deleted and the rest
// closes up as in a plain delete, so "r" keeps its 32 and is not rewritten in 1e; then the cursor
// steps to column 0.
TEST_F(CharEditTest, BackspaceInColumnOneOfALowerRowDeletesUnderTheCursor) {
    open_standard();
    place(1, 3);

    EXPECT_EQ(win_insert_char(w, kBackspace), 0xC000);

    const std::string row3_text = "rstuvwx ";
    EXPECT_EQ(text(), with_row(kStandardText, 3, row3_text));
    EXPECT_EQ(colours(), with_row(kStandardColours, 3,
                                  "32333435363738"
                                  "1e"));
    EXPECT_EQ(w->col, 0);
    EXPECT_EQ(w->row, 3);
    EXPECT_EQ(cursor(), (Position{kLeft, kTop + 3}));

    // The next insert finds the cursor outside: it draws nothing and only
    // brings the cursor back to column 1.
    park_cursor();
    EXPECT_EQ(win_insert_char(w, 'Z'), 0xC000);
    EXPECT_EQ(text(), with_row(kStandardText, 3, row3_text));
    EXPECT_EQ(w->col, 1);
    // The parked position shows that the insert changed w->col alone and left the hardware cursor
    // as it was.
    EXPECT_EQ(cursor(), (Position{kParkCol, kParkRow}));
}

// The character under the cursor moves to the next multiple of eight, which takes 8 - col % 8
// blanks: 7 from column 1, 1 from column 7, 8 from column 8. Column 17 would take 7 as well, but
// just the four columns 17 to 20 are left, so the blanks stop at the edge.
TEST_F(CharEditTest, TabInsertsBlanksToTheNextMultipleOfEightAndKeepsTheCursor) {
    // Row 2 of a 20-column window: "ABCDEFGHIJKLMNOPQRST" in 21 to 34.
    static const struct {
        const char *what;
        int16_t col;
        const char *text;
        const char *colours;
    } cases[] = {
        {"column 1", 1, "       ABCDEFGHIJKLM",
         "1e1e1e1e1e1e1e"
         "2122232425262728292a2b2c2d"},
        {"column 7", 7, "ABCDEF GHIJKLMNOPQRS",
         "212223242526"
         "1e"
         "2728292a2b2c2d2e2f30313233"},
        {"column 8", 8, "ABCDEFG        HIJKL",
         "21222324252627"
         "1e1e1e1e1e1e1e1e"
         "28292a2b2c"},
        {"running past the right edge", 17, "ABCDEFGHIJKLMNOP    ",
         "2122232425262728292a2b2c2d2e2f30"
         "1e1e1e1e"},
        {"last column", 20, "ABCDEFGHIJKLMNOPQRS ",
         "2122232425262728292a2b2c2d2e2f30313233"
         "1e"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        open(20, 2, {"abcdefghijklmnopqrst", "ABCDEFGHIJKLMNOPQRST"});
        place(c.col, 2);

        EXPECT_EQ(win_insert_char(w, kTab), 0);

        EXPECT_EQ(text(), std::string("abcdefghijklmnopqrst\n") + c.text + "\n");
        EXPECT_EQ(dump_attrs(display, 0, kLeft + 1, kTop + 2, 20, 1),
                  std::string(c.colours) + "\n");
        EXPECT_EQ(w->col, c.col);
        EXPECT_EQ(w->row, 2);
        EXPECT_EQ(cursor(), (Position{kLeft + c.col, kTop + 2}));
        close();
    }
}

// The tail of the row moves down but stays in its own columns: splitting row 2 at column 4 leaves
// "ijk" and puts "lmnop" in columns 4 to 8 of a new row that is wholly in 1e. The rows below move
// down and the last one is lost.
TEST_F(CharEditTest, LineFeedSplitsTheLineAtTheCursor) {
    static const struct {
        const char *what;
        int16_t col, row;
        const char *text;
        const char *colours;
        // One below the starting row, except on the last row, where the contents scroll up instead
        // and the cursor stays on row 4.
        int16_t end_row;
    } cases[] = {
        {"middle of a row", 4, 2,
         R"(abcdefgh
ijk     
   lmnop
qrstuvwx
)",
         R"(1112131415161718
2122232425262728
1e1e1e1e1e1e1e1e
3132333435363738
)",
         3},
        // The old row stays as spaces, each in the attribute it had.
        {"column 1", 1, 2,
         R"(abcdefgh
        
ijklmnop
qrstuvwx
)",
         R"(1112131415161718
2122232425262728
1e1e1e1e1e1e1e1e
3132333435363738
)",
         3},
        // The top row is lost to make room.
        {"last row", 3, 4,
         R"(ijklmnop
qrstuvwx
yz      
  ABCDEF
)",
         R"(2122232425262728
3132333435363738
4142434445464748
1e1e1e1e1e1e1e1e
)",
         4},
        {"last column of the last row", 8, 4,
         R"(ijklmnop
qrstuvwx
yzABCDE 
       F
)",
         R"(2122232425262728
3132333435363738
4142434445464748
1e1e1e1e1e1e1e1e
)",
         4},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        open_standard();
        place(c.col, c.row);
        const std::vector<Cell> around = outside_interior();

        EXPECT_EQ(win_insert_char(w, kLineFeed), 0);

        EXPECT_EQ(text(), c.text);
        EXPECT_EQ(colours(), c.colours);
        EXPECT_EQ(outside_interior(), around);
        // A line feed keeps the column; going to the left margin is the work of the carriage
        // return.
        EXPECT_EQ(w->col, c.col);
        EXPECT_EQ(w->row, c.end_row);
        EXPECT_EQ(cursor(), (Position{kLeft + c.col, kTop + c.end_row}));
        close();
    }
}

// With a single row there is no place for either half: neither "ab" nor "cdefgh" survives, and the
// row ends as eight spaces in the window attribute.
TEST_F(CharEditTest, LineFeedInOneRowWindowLeavesTheRowBlank) {
    open(8, 1, {"abcdefgh"});
    place(3, 1);

    EXPECT_EQ(win_insert_char(w, kLineFeed), 0);

    EXPECT_EQ(text(), "        \n");
    EXPECT_EQ(colours(), "1e1e1e1e1e1e1e1e\n");
    EXPECT_EQ(w->col, 3);
    EXPECT_EQ(w->row, 1);
    EXPECT_EQ(cursor(), (Position{kLeft + 3, kTop + 1}));
}

// The end column is 1 - hoffset, so hoffset 4 gives -3 and hoffset -2 gives 3. The status is that
// of the new column, hence 0xC000 for -3.
TEST_F(CharEditTest, CarriageReturnGoesToTheLeftMarginOfTheOffsetLine) {
    static const struct {
        const char *what;
        int16_t hoffset;
        int16_t end_col;
        WinStatus status;
    } cases[] = {
        {"hoffset 4", 4, -3, 0xC000},
        {"hoffset -2", -2, 3, 0},
        {"hoffset 0", 0, 1, 0},
    };
    // Far enough right that column -3 is still on the screen.
    constexpr int16_t left = 6;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        open(8, 4, {"abcdefgh", "ijklmnop"}, left);
        w->hoffset = c.hoffset;
        place(6, 2);
        const std::vector<Cell> cells = snapshot(display).cells;

        EXPECT_EQ(win_insert_char(w, kCarriageReturn), c.status);

        EXPECT_EQ(snapshot(display).cells, cells);
        EXPECT_EQ(w->col, c.end_col);
        EXPECT_EQ(w->row, 2);
        // Column -3 is screen column 6 - 3 = 3 here; from kLeft it would be -1.
        EXPECT_EQ(cursor(), (Position{left + c.end_col, kTop + 2}));
        close();
    }
}

} // namespace
