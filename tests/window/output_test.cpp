// Character and string output: clipping without wrap or scroll, the
// control characters, the horizontal offset at CR, and the service calls
// each character costs.
#include <string>
#include <string_view>
#include <vector>

#include "recording_provider.h"
#include "window_fixture.h"

using namespace textwin;

namespace {

using namespace std::literals;

using OutputTest = WindowTest;

// Lies outside the statuses in the tables, which are all zero or positive, so it can't be mistaken
// for one. A case that holds it skips the status comparison, and its other checks still run.
constexpr int kNotSettled = -1;

// Window cursor (col, row) is screen (kLeft + col, kTop + row) = (3 + col,
// 2 + row); the hardware cursor starts parked at (20, 10).
TEST_F(OutputTest, PutcInterpretsControlsAndClipsOnEverySide) {
    // clang-format off
    static const struct {
        const char *what;
        // CR goes to column 1 - hoffset, so 3 gives column -2 and -3 gives column 4, while FF goes
        // to column 1 whatever the offset. With hoffset 2, "abcdefghij" after CR starts at column
        // -1: a and b fall on -1 and 0, c lands on column 1, and the cursor ends at 9.
        int16_t hoffset;
        // TAB blanks up to the next multiple of 8 and stops there: 1 goes to 8, 8 to 16, and -3 to
        // 0, and only blanks in columns 1 to 8 reach the screen. DEL steps left first and then
        // blanks the cell it arrives at, so from 9 it clears column 8. From column 0 it steps
        // right and writes nothing.
        int16_t from_col, from_row;
        // One case begins with NUL, and its sv literal keeps all four elements; converting a plain
        // literal would stop at that NUL and give an empty view.
        std::u16string_view input; // one win_putc per element
        const char *interior;
        // A dropped character still takes a column, so the cursor counts on outside the window:
        // twelve characters from column 1 end at 13, and four from column -2 end at 2 with only d
        // written. The row changes on LF and FF, never because a row is full.
        int16_t to_col, to_row;
        // 0x8000 means outside, with 0x4000 added for left, 0x2000 for right, 0x1000 for above and
        // 0x0800 for below, so right and below is 0xA800. It tells where the cursor ended, not
        // whether the character was written: the x dropped at column 0 gives 0 because col is 1 by
        // then.
        int status; // of the last win_putc, or kNotSettled
        // Follows the final window cursor even outside the window, so (13, 1) becomes (16, 3). DEL
        // at column 0 is the exception and leaves it parked.
        std::pair<int, int> hardware;
    } cases[] = {
        {"twelve characters stop at the right edge", 0, 1, 1, u"abcdefghijkl",
         "abcdefgh\n"
         "........\n"
         "........\n"
         "........\n",
         13, 1, 0xA000, {16, 3}},
        {"LF below the last row, then three characters", 0, 2, 4, u"\nxyz",
         "........\n"
         "........\n"
         "........\n"
         "........\n",
         5, 5, 0x8800, {8, 7}},
        {"above the first row", 0, 3, 0, u"abc",
         "........\n"
         "........\n"
         "........\n"
         "........\n",
         6, 0, 0x9000, {9, 2}},
        {"left of column 1 until it comes back in", 0, -2, 1, u"abcd",
         "d.......\n"
         "........\n"
         "........\n"
         "........\n",
         2, 1, 0, {5, 3}},
        {"right and below", 0, 9, 5, u"a",
         "........\n"
         "........\n"
         "........\n"
         "........\n",
         10, 5, 0xA800, {13, 7}},
        {"TAB from column 1", 0, 1, 1, u"\t",
         "       .\n"
         "........\n"
         "........\n"
         "........\n",
         8, 1, 0, {11, 3}},
        {"TAB from column 8", 0, 8, 1, u"\t",
         "....... \n"
         "........\n"
         "........\n"
         "........\n",
         16, 1, 0xA000, {19, 3}},
        {"TAB from column 0", 0, 0, 1, u"\t",
         "       .\n"
         "........\n"
         "........\n"
         "........\n",
         8, 1, 0, {11, 3}},
        {"TAB from column -3", 0, -3, 1, u"\t",
         "........\n"
         "........\n"
         "........\n"
         "........\n",
         0, 1, 0xC000, {3, 3}},
        {"TAB after text goes to column 8", 0, 1, 2, u"ab\tc",
         "........\n"
         "ab     c\n"
         "........\n"
         "........\n",
         9, 2, 0xA000, {12, 4}},
        {"CR with hoffset 3, then TAB", 3, 5, 1, u"\r\t",
         "........\n"
         "........\n"
         "........\n"
         "........\n",
         0, 1, 0xC000, {3, 3}},
        {"DEL in the middle", 0, 5, 2, u"\x7f",
         "........\n"
         "... ....\n"
         "........\n"
         "........\n",
         4, 2, 0, {7, 4}},
        {"DEL at column 1 puts the hardware cursor on the frame", 0, 1, 2, u"\x7f",
         "........\n"
         "........\n"
         "........\n"
         "........\n",
         0, 2, 0xC000, {3, 4}},
        {"DEL at column 0 only steps right", 0, 0, 2, u"\x7f",
         "........\n"
         "........\n"
         "........\n"
         "........\n",
         1, 2, kNotSettled, {20, 10}},
        {"DEL one past the right edge", 0, 9, 2, u"\x7f",
         "........\n"
         "....... \n"
         "........\n"
         "........\n",
         8, 2, 0, {11, 4}},
        {"DEL on a row below", 0, 5, 5, u"\x7f",
         "........\n"
         "........\n"
         "........\n"
         "........\n",
         4, 5, 0x8800, {7, 7}},
        {"BS at column 1", 0, 1, 3, u"\b",
         "........\n"
         "........\n"
         "........\n"
         "........\n",
         0, 3, 0xC000, {3, 5}},
        {"BS, then a dropped character", 0, 1, 3, u"\bx",
         "........\n"
         "........\n"
         "........\n"
         "........\n",
         1, 3, 0, {4, 5}},
        {"BS never goes to the row before", 0, 1, 3, u"\b\b\b",
         "........\n"
         "........\n"
         "........\n"
         "........\n",
         -2, 3, 0xC000, {1, 5}},
        {"CR with hoffset 2 hides two characters", 2, 5, 1, u"\rabcdefghij",
         "cdefghij\n"
         "........\n"
         "........\n"
         "........\n",
         9, 1, 0xA000, {12, 3}},
        {"CR with hoffset -3 keeps columns 1 to 3", -3, 7, 1, u"\rxy",
         "...xy...\n"
         "........\n"
         "........\n"
         "........\n",
         6, 1, 0, {9, 3}},
        {"CR and LF", 0, 5, 1, u"ab\r\ncd",
         "....ab..\n"
         "cd......\n"
         "........\n"
         "........\n",
         3, 2, 0, {6, 4}},
        {"FF with hoffset 2", 2, 5, 3, u"\f",
         "        \n"
         "        \n"
         "        \n"
         "        \n",
         1, 1, 0, {4, 3}},
        {"text after FF starts at column 1 whatever hoffset", 2, 5, 3, u"\fab",
         "ab      \n"
         "        \n"
         "        \n"
         "        \n",
         3, 1, 0, {6, 3}},
        {"0x0141 writes A", 0, 1, 1, u"\x0141",
         "A.......\n"
         "........\n"
         "........\n"
         "........\n",
         2, 1, 0, {5, 3}},
        {"0x010D acts as CR", 2, 5, 1, u"\x010D",
         "........\n"
         "........\n"
         "........\n"
         "........\n",
         -1, 1, 0xC000, {2, 3}},
        {"0xFF0A acts as LF", 0, 2, 2, u"\xFF0A",
         "........\n"
         "........\n"
         "........\n"
         "........\n",
         2, 3, 0, {5, 5}},
        {"0x017F acts as DEL", 0, 5, 2, u"\x017F",
         "........\n"
         "... ....\n"
         "........\n"
         "........\n",
         4, 2, 0, {7, 4}},
        {"0x8D is a glyph, not CR", 2, 1, 1, u"\x008D",
         "?.......\n"
         "........\n"
         "........\n"
         "........\n",
         2, 1, 0, {5, 3}},
        {"NUL, BEL, ESC and ^A are glyphs", 0, 1, 1, u"\0\a\x1b\x01"sv,
         "????....\n"
         "........\n"
         "........\n"
         "........\n",
         5, 1, 0, {8, 3}},
    };
    // clang-format on
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case runs through win_putc, and also through win_puts when
        // its input is a plain string.
        bool plain = true;
        std::string text;
        // win_puts takes a string of bytes, where NUL would end the input early and a value from
        // 0x100 up would lose its high byte in the cast, so either one limits the case to
        // win_putc. 0x8D stays plain and takes a byte above 0x7F through win_puts as well.
        for (char16_t ch : c.input) {
            plain = plain && ch != 0 && ch < 0x100;
            text += static_cast<char>(ch);
        }
        for (const bool via_puts : {false, true}) {
            if (via_puts && !plain) {
                continue;
            }
            SCOPED_TRACE(via_puts ? "win_puts" : "win_putc");
            // Both passes use the same window and display, so the interior and the hardware cursor
            // are put back each time. The snapshot has to come after this and before the first
            // write, or it would not hold the starting state.
            prefill_interior();
            park_cursor();
            const DisplaySnapshot before = snapshot(display);
            w->hoffset = c.hoffset;
            w->col = c.from_col;
            w->row = c.from_row;

            WinStatus status = 0;
            if (via_puts) {
                status = win_puts(w, text.c_str());
            } else {
                for (char16_t ch : c.input) {
                    // 0xFF0A turns negative in this cast and must still act as LF, because the low
                    // byte alone selects the control.
                    status = win_putc(w, static_cast<int16_t>(ch));
                }
            }

            EXPECT_EQ(interior_chars(), c.interior);
            EXPECT_EQ(changes_outside_interior(before), "");
            EXPECT_EQ(window_cursor(), (std::pair<int, int>(c.to_col, c.to_row)));
            if (c.status != kNotSettled) {
                EXPECT_EQ(status, c.status);
            }
            EXPECT_EQ(cursor(), c.hardware);
            // The offset is only an input: CR uses it and FF ignores it, but neither may change
            // it.
            EXPECT_EQ(w->hoffset, c.hoffset);
        }
    }
}

TEST_F(OutputTest, CharacterIsTheLowByteInTheLowByteOfAttr) {
    static const struct {
        const char *what;
        int16_t ch;
        // The low byte of attr sits above the low byte of the character. For example, attr 0xC51E
        // with -191, which is 0xFF41, gives 0x1E41.
        Cell cell;
    } cases[] = {
        {"high byte ignored", 0x0141, 0x1E41},
        {"0x8D", 0x8D, 0x1E8D},
        {"0x80", 0x80, 0x1E80},
        {"0xFF", 0xFF, 0x1EFF},
        {"negative argument", -191, 0x1E41}, // 0xFF41
        {"NUL", 0x00, 0x1E00},
        {"BEL", 0x07, 0x1E07},
        {"ESC", 0x1B, 0x1E1B},
    };
    // The 0xC5 would show up in the compared cells if the high byte of attr leaked into them.
    w->attr = 0xC51E;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // win_putc moves the cursor, so every case has to return to the one cell it checks.
        w->col = 1;
        w->row = 1;
        EXPECT_EQ(win_putc(w, c.ch), 0);
        EXPECT_EQ(interior_cell(1, 1), c.cell);
        EXPECT_EQ(window_cursor(), std::make_pair(2, 1));
    }
}

TEST_F(OutputTest, BlanksOfTabAndDelTakeTheWindowAttribute) {
    w->attr = 0x4E;
    // a and b take columns 1 and 2, TAB blanks 3 to 7, c goes in column 8, and DEL steps back from
    // 9 to blank it again. The cursor ends on column 8, which is inside, hence status 0.
    EXPECT_EQ(win_puts(w, "ab\tc\x7f"), 0);
    EXPECT_EQ(interior_chars(), "ab      \n........\n........\n........\n");
    EXPECT_EQ(interior_attrs(), R"(4e4e4e4e4e4e4e4e
7070707070707070
7070707070707070
7070707070707070
)");
    EXPECT_EQ(window_cursor(), std::make_pair(8, 1));
}

TEST_F(OutputTest, ClearThenTextStartsAtColumnOneWhateverHoffset) {
    w->hoffset = 3;
    // CR goes to column 1 - 3 = -2, so a, b and c are dropped on -2 to 0 and d to k fill the row
    // exactly.
    win_puts(w, "\rabcdefghijk");
    EXPECT_EQ(interior_chars(), "defghijk\n........\n........\n........\n");
    win_clear(w);
    // hoffset was set to 3 above. If clearing applied it as CR does, x and y would fall on columns
    // -2 and -1 and be lost.
    win_puts(w, "xy");
    EXPECT_EQ(interior_chars(), "xy      \n        \n        \n        \n");
    EXPECT_EQ(window_cursor(), std::make_pair(3, 1));
}

TEST_F(OutputTest, PutGlyphWritesInsideAndOnlySteps) {
    static const struct {
        const char *what;
        int16_t from_col, from_row;
        int16_t ch;
        // Describes the cell the glyph was aimed at, before the step: from column 8 it is 0
        // although col ends at 9, and from column 0 it is 0xC000 although col ends at 1. win_putc
        // reports the position after the step instead.
        WinStatus status;
        int16_t to_col;
        bool written;
        // Stays on the cell just written, so a glyph at (3, 2) leaves it at (6, 4) while col moves
        // on to 4. A dropped glyph doesn't move it.
        std::pair<int, int> hardware;
    } cases[] = {
        {"inside: written, cursor on the cell", 3, 2, 'x', 0, 4, true, {6, 4}},
        {"last column: written, col one past", 8, 1, 'x', 0, 9, true, {11, 3}},
        {"control code written as a glyph", 2, 2, '\n', 0, 3, true, {5, 4}},
        {"column 0: dropped, col steps into the window", 0, 1, 'x', 0xC000, 1, false, {20, 10}},
        {"past the right edge", 9, 1, 'x', 0xA000, 10, false, {20, 10}},
        {"below", 1, 5, 'x', 0x8800, 2, false, {20, 10}},
        {"left and above", 0, 0, 'x', 0xD000, 1, false, {20, 10}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        prefill_interior();
        park_cursor();
        const DisplaySnapshot before = snapshot(display);
        w->col = c.from_col;
        w->row = c.from_row;

        EXPECT_EQ(win_put_glyph(w, c.ch), c.status);

        EXPECT_EQ(window_cursor(), (std::pair<int, int>(c.to_col, c.from_row)));
        EXPECT_EQ(cursor(), c.hardware);
        EXPECT_EQ(changes_outside_interior(before), "");
        if (c.written) {
            // The OR needs no mask because the characters in the table fit in the low byte; 0x1E
            // is the window's attribute.
            EXPECT_EQ(interior_cell(c.from_col, c.from_row), 0x1E00 | c.ch);
        } else {
            // The check above covers only the outside, so this one shows that a dropped glyph left
            // the interior alone too.
            EXPECT_TRUE(snapshot(display) == before);
        }
    }
}

TEST_F(OutputTest, PutTextWritesControlsAsGlyphsThenPlacesTheCursor) {
    static const struct {
        const char *what;
        int16_t from_col;
        const char *text;
        // Whole cells are compared because interior_chars() shows control codes such as NUL and
        // BEL as '?', which could not tell 0x0D from 0x0A.
        std::vector<Cell> row1;
        // Clipping drops characters without ending the string: from column -1, a and b are lost, c
        // and d take columns 1 and 2, and col ends at 3.
        int16_t to_col;
        WinStatus status;
        std::pair<int, int> hardware;
    } cases[] = {
        // clang-format off
        {"CR and LF are glyphs", 1, "ab\r\ncd",
         {0x1E61, 0x1E62, 0x1E0D, 0x1E0A, 0x1E63, 0x1E64, kPrefill, kPrefill},
         7, 0, {10, 3}},
        {"TAB, BS, DEL and FF are glyphs", 1, "\t\b\x7f\f",
         {0x1E09, 0x1E08, 0x1E7F, 0x1E0C, kPrefill, kPrefill, kPrefill, kPrefill},
         5, 0, {8, 3}},
        {"clipped at the right edge", 1, "0123456789",
         {0x1E30, 0x1E31, 0x1E32, 0x1E33, 0x1E34, 0x1E35, 0x1E36, 0x1E37},
         11, 0xA000, {14, 3}},
        {"clipped at the left edge", -1, "abcd",
         {0x1E63, 0x1E64, kPrefill, kPrefill, kPrefill, kPrefill, kPrefill, kPrefill},
         3, 0, {6, 3}},
        {"empty string only places the hardware cursor", 9, "",
         {kPrefill, kPrefill, kPrefill, kPrefill, kPrefill, kPrefill, kPrefill, kPrefill},
         9, 0xA000, {12, 3}},
        // clang-format on
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        prefill_interior();
        park_cursor();
        const DisplaySnapshot before = snapshot(display);
        // Makes a CR that was acted on easy to see: it would jump to column -1, whereas here it is
        // written as 0x0D in column 3 and the text goes on after it.
        w->hoffset = 2;
        w->col = c.from_col;
        w->row = 1;

        EXPECT_EQ(win_put_text(w, c.text), c.status);

        std::vector<Cell> row1;
        for (int col = 1; col <= kWidth; ++col) {
            row1.push_back(interior_cell(col, 1));
        }
        EXPECT_EQ(row1, c.row1);
        EXPECT_EQ(chars(kLeft + 1, kTop + 2, kWidth, 3), "........\n........\n........\n");
        EXPECT_EQ(changes_outside_interior(before), "");
        EXPECT_EQ(window_cursor(), (std::pair<int, int>(c.to_col, 1)));
        EXPECT_EQ(cursor(), c.hardware);
    }
}

// Gives win_put_glyph the string signature that the call table needs. The cast keeps bytes from
// 0x80 up from turning negative, and the result is the status of the last character, or 0 for an
// empty string.
WinStatus put_glyph_each(Window *w, const char *s) {
    WinStatus status = 0;
    for (; *s != '\0'; ++s) {
        status = win_put_glyph(w, static_cast<unsigned char>(*s));
    }
    return status;
}

// The same adapter for win_putc. Unlike win_puts, it returns 0 for an empty string without looking
// at the cursor.
WinStatus putc_each(Window *w, const char *s) {
    WinStatus status = 0;
    for (; *s != '\0'; ++s) {
        status = win_putc(w, static_cast<unsigned char>(*s));
    }
    return status;
}

// Output goes straight to the screen: a written character costs a cursor
// placement and a one-cell write, and win_putc and win_put_text add the
// placement onto the window cursor.
TEST_F(OutputTest, EachCharacterCostsItsServiceCalls) {
    static const struct {
        const char *what;
        WinStatus (*write)(Window *, const char *);
        int16_t from_col;
        const char *text;
        // The order matters as well as the number. For n characters inside the window, win_puts
        // makes 3n calls because it places the cursor after each one, and win_put_text makes 2n +
        // 1 because it does so once at the end: 6 against 5 for "ab". In a write, 1e78 is
        // attribute 0x1E with x, 0x78.
        std::vector<std::string> calls;
        int status; // or kNotSettled
    } cases[] = {
        // clang-format off
        {"win_put_glyph inside", put_glyph_each, 1, "x",
         {"set_cursor p0 4,3", "write_cell p0 1e78 x1"},
         0},
        {"win_put_glyph outside", put_glyph_each, 9, "x",
         {},
         0xA000},
        {"win_putc inside", putc_each, 1, "x",
         {"set_cursor p0 4,3", "write_cell p0 1e78 x1", "set_cursor p0 5,3"},
         0},
        {"win_putc outside", putc_each, 9, "x",
         {"set_cursor p0 13,3"},
         0xA000},
        {"win_putc DEL left of the window", putc_each, -1, "\x7f",
         {},
         kNotSettled},
        {"win_puts", win_puts, 1, "ab",
         {"set_cursor p0 4,3", "write_cell p0 1e61 x1", "set_cursor p0 5,3",
          "set_cursor p0 5,3", "write_cell p0 1e62 x1", "set_cursor p0 6,3"},
         0},
        {"win_puts of an empty string does nothing", win_puts, 9, "",
         {},
         0xA000},
        {"win_put_text", win_put_text, 1, "ab",
         {"set_cursor p0 4,3", "write_cell p0 1e61 x1", "set_cursor p0 5,3",
          "write_cell p0 1e62 x1", "set_cursor p0 6,3"},
         0},
        {"win_put_text of an empty string", win_put_text, 9, "",
         {"set_cursor p0 12,3"},
         0xA000},
        // clang-format on
    };
    RecordingProvider recorder(display);
    // Must come before the writes under test, since their service calls have to reach the recorder
    // to be listed.
    recorder.install();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        w->col = c.from_col;
        w->row = 1;
        // The result is dropped on purpose: it discards earlier calls, so that the next take()
        // returns only those made by this case's write.
        recorder.take();
        const WinStatus status = c.write(w, c.text);
        EXPECT_EQ(recorder.take(), c.calls);
        if (c.status != kNotSettled) {
            EXPECT_EQ(status, c.status);
        }
    }
}

} // namespace
