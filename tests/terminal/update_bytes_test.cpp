// The bytes each update of the benchmarks' work sends to xterm-256color:
// the popup, typing, an insert, every cell changed, and a cell changed
// elsewhere while the cursor stands in a window. Each count is the floor
// the painter reaches; sending more fails, and so does a terminal
// (libvterm) that does not show the display after any update.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <functional>
#include <string>

#include "common.h"
#include "terminal/display_renderer.h"
#include "terminal/handover.h"
#include "terminal/terminfo.h"
#include "vterm_mirror.h"
#include <textwin/simulated_display.h>
#include <textwin/window.h>

using namespace textwin;
using namespace textwin::detail;

namespace {

// Measures what the renderer sends for typical window work by comparing two screens: the simulated
// display that the window calls draw on, and an emulator fed with the renderer's bytes. Terminal
// ties them together, and its update renders the changes since the last one, feeds them to the
// emulator, checks that both agree and hands back the bytes. A case opens windows and types
// through the window functions, calls update wherever a program would, and adds up the sizes. Work
// done before an uncounted update is preparation.
constexpr int kColumns = 80, kRows = 25;
constexpr uint8_t kListingAttr = 0x0E;
constexpr int kListingLeft = 2, kListingTop = 2, kListingWidth = 64, kListingHeight = 18;
constexpr uint8_t kEditAttr = 0x1E;
constexpr int kEditWidth = 78, kEditHeight = 23, kEditRow = 12;
// Fits the listing window without scrolling: it holds 64 * 18 = 1152 characters, and after the
// last key the cursor stands at column 1000 % 64 + 1 = 41 of row 1000 / 64 + 1 = 16.
constexpr int kKeys = 1000;

const TerminalCaps &xterm() {
    static const TerminalCaps caps = [] {
        TerminalCaps loaded;
        load_terminal_caps("xterm-256color", -1, loaded);
        return loaded;
    }();
    return caps;
}

// Makes escape sequences readable in failure messages and in the expected strings below: ESC [ H
// becomes \e[H and a carriage return \x0d. Other bytes pass through unchanged.
std::string printable(const std::string &bytes) {
    std::string text;
    for (const char ch : bytes) {
        if (ch == '\033') {
            text += "\\e";
        } else if (static_cast<unsigned char>(ch) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", static_cast<unsigned char>(ch));
            text += escaped;
        } else {
            text += ch;
        }
    }
    return text;
}

// The installed display drawn on an emulated xterm-256color of 80 x 25,
// a screen full of text in 0x07 and the cursor hidden, as the benchmarks
// begin.
class Terminal {
  public:
    Terminal() : renderer_(xterm(), true, true), mirror_(xterm(), true, kColumns, kRows) {
        // The order matters: the display must be installed before the cursor call can reach it,
        // and the emulator must have taken the take-over bytes before the first drawing. The
        // closing update sends the background, so a case counts only its own changes.
        display_.install();
        mirror_.feed(take_over_bytes(xterm()));
        fill_background();
        int10_set_cursor_type(15, 14);
        update();
    }
    // Takes the provider away while display_ still exists, so no later int10 call reaches a
    // destroyed display.
    ~Terminal() { int10_set_provider(nullptr, nullptr); }
    Terminal(const Terminal &) = delete;
    Terminal &operator=(const Terminal &) = delete;

    // Brings the terminal up to date: the bytes sent.
    const std::string &update() {
        // The buffer is reused, so the reference returned is good only until the next update;
        // callers take the size at once or copy the string.
        bytes_.clear();
        renderer_.render(display_, kColumns, kRows, bytes_);
        mirror_.feed(bytes_);
        const std::string mismatch = mirror_.mismatch(display_);
        EXPECT_EQ(mismatch, "") << "after " << printable(bytes_);
        return bytes_;
    }
    SimulatedDisplay &display() { return display_; }
    // The screen full of text in 0x07.
    void fill_background() {
        // The text has 41 characters without its terminating null, which sizeof counts and the
        // remainder leaves out. It runs on across rows: row 1 starts at 80 % 41 = 39, the full
        // stop, so rows next to each other do not line up.
        constexpr char kText[] = "Pack my box with five dozen liquor jugs. ";
        for (int row = 0; row < kRows; ++row) {
            for (int col = 0; col < kColumns; ++col) {
                display_.set_cell(
                    0, col, row,
                    static_cast<Cell>(0x0700 | kText[(row * kColumns + col) % (sizeof kText - 1)]));
            }
        }
    }

  private:
    SimulatedDisplay display_;
    DisplayRenderer renderer_;
    VtermMirror mirror_;
    std::string bytes_;
};

Window *open_listing() {
    return win_open(&demo_border, kListingLeft, kListingTop, kListingWidth, kListingHeight,
                    kListingAttr);
}

// The listing window with the cursor, an underline, at its first cell.
Window *listing_to_type_into(Terminal &t) {
    Window *w = open_listing();
    int10_set_cursor_type(10, 11);
    win_goto(w, 1, 1);
    // Sends the window and the cursor now, so that they are not charged to the first key.
    t.update();
    return w;
}

// Turns a count from 0 into a window column from 1: character 63 falls in column 64, and character
// 64 in column 1 of the next row.
int col_of(int typed) {
    return typed % kListingWidth + 1;
}
int row_of(int typed) {
    return typed / kListingWidth + 1;
}

// Types the typed-th character of the listing window, the cursor after it.
void type_key(Window *w, int typed, char ch) {
    // The place is set from the count alone, wherever the window's position was left. For
    // character 63 the glyph goes to column 64 of row 1 and the cursor then to column 1 of row 2,
    // which is the move the terminal has to be told about.
    w->col = static_cast<int16_t>(col_of(typed));
    w->row = static_cast<int16_t>(row_of(typed));
    win_putc(w, ch);
    win_goto(w, static_cast<int16_t>(col_of(typed + 1)), static_cast<int16_t>(row_of(typed + 1)));
}

// The counts are compared for equality, so a renderer that sends fewer bytes fails too, and the
// figure in the table must then be lowered.
TEST(UpdateBytesTest, EachCaseOfTheBenchmarksSendsItsFloor) {
    ASSERT_NE(std::setlocale(LC_ALL, "C.UTF-8"), nullptr);
    static const struct {
        const char *what;
        std::function<size_t(Terminal &)> work; // the bytes of its updates
        size_t bytes;
    } kCases[] = {
        {"popup: open, write the listing, close, update: the screen as before",
         [](Terminal &t) {
             Window *w = open_listing();
             for (const char *line : mail_listing) {
                 win_puts(w, line);
             }
             // No update runs while the window is open. By the time the renderer looks, the
             // display is back to what it drew last, so nothing is sent.
             win_close(w);
             return t.update().size();
         },
         0},
        {"popup, shown: updated with the window and after it",
         [](Terminal &t) {
             Window *w = open_listing();
             for (const char *line : mail_listing) {
                 win_puts(w, line);
             }
             size_t bytes = t.update().size();
             win_close(w);
             return bytes + t.update().size();
         },
         2902},
        {"typing: 1,000 keys, each the glyph alone but a move at the end of each row",
         [](Terminal &t) {
             Window *w = listing_to_type_into(t);
             size_t bytes = 0;
             // The second round is counted, as the benchmark repeats it.
             for (int round = 0; round < 2; ++round) {
                 bytes = 0;
                 for (int typed = 0; typed < kKeys; ++typed) {
                     // The letters move on by one in the second round, so character 0 is a, then
                     // b. With the same letters again the cells would not change and only cursor
                     // movement would be counted.
                     type_key(w, typed, static_cast<char>('a' + (round + typed) % 26));
                     bytes += t.update().size();
                 }
             }
             win_close(w);
             return bytes;
         },
         1081},
        {"insert: 1,000 keys at column 1 of a full row, each a delete at the frame, an insert "
         "and the glyph",
         [](Terminal &t) {
             // With its frame the window covers the whole screen: 78 + 2 columns and 23 + 2 rows.
             Window *w = win_open(&demo_border, 0, 0, kEditWidth, kEditHeight, kEditAttr);
             win_goto(w, 1, kEditRow);
             for (int col = 1; col <= kEditWidth; ++col) {
                 // Steps of 7 through 75 characters, from 0 up to z, give each column a different
                 // character from its neighbour, so shifting the row really changes its cells.
                 // Column 1 gets the digit 7.
                 win_putc(w, static_cast<char>('0' + (col * 7) % 75));
             }
             int10_set_cursor_type(10, 11);
             win_goto(w, 2, kEditRow);
             t.update();
             size_t bytes = 0;
             for (int round = 0; round < 2; ++round) {
                 bytes = 0;
                 for (int inserted = 0; inserted < kKeys; ++inserted) {
                     // The win_goto below leaves the window at column 2, so the position goes back
                     // to column 1 before each insert. The total of 17000 is 17 bytes a key.
                     w->col = 1;
                     w->row = kEditRow;
                     win_insert_char(w, static_cast<int16_t>('a' + (round + inserted) % 26));
                     win_goto(w, 2, kEditRow);
                     bytes += t.update().size();
                 }
             }
             win_close(w);
             return bytes;
         },
         17000},
        {"every cell changed: another text in eight attributes, then the text again",
         [](Terminal &t) {
             constexpr char kOther[] = "The quick brown fox jumps over the lazy dog! ";
             constexpr uint8_t kAttributes[] = {0x1E, 0x2F, 0x4E, 0x30, 0x5F, 0x1F, 0x6E, 0x3F};
             for (int row = 0; row < kRows; ++row) {
                 for (int col = 0; col < kColumns; ++col) {
                     // Eight stripes of ten columns, moved on by one attribute per row: row 0
                     // starts with 0x1E, row 1 with 0x2F. None is the background's 0x07, so every
                     // cell changes whatever its character.
                     const uint8_t attribute = kAttributes[(col / 10 + row) % sizeof kAttributes];
                     const char ch = kOther[(row * kColumns + col) % (sizeof kOther - 1)];
                     t.display().set_cell(0, col, row, static_cast<Cell>(attribute << 8 | ch));
                 }
             }
             const size_t bytes = t.update().size();
             t.fill_background();
             return bytes + t.update().size();
         },
         7569},
        {"every cell changed, in the colours drawn last: the rows follow on by the margin",
         [](Terminal &t) {
             for (int row = 0; row < kRows; ++row) {
                 for (int col = 0; col < kColumns; ++col) {
                     // The attribute is the one the background was drawn in, so no colour has to
                     // be sent. One byte for each of the 80 * 25 = 2000 cells leaves 3 of the 2003
                     // for everything else.
                     t.display().set_cell(0, col, row,
                                          static_cast<Cell>(0x0700 | ('A' + (col + row) % 26)));
                 }
             }
             return t.update().size();
         },
         2003},
        {"every cell changed, in 128 attributes: a colour for each cell",
         [](Terminal &t) {
             for (int row = 0; row < kRows; ++row) {
                 for (int col = 0; col < kColumns; ++col) {
                     // The row gives the background and the column the foreground, so row 9,
                     // column 17 has 0x11. Neighbours on a row always differ, which forces a
                     // colour change at each cell, and the top bit is never set.
                     const int attribute = (row % 8) << 4 | (col % 16);
                     t.display().set_cell(
                         0, col, row, static_cast<Cell>(attribute << 8 | ('A' + (col + row) % 26)));
                 }
             }
             return t.update().size();
         },
         23332},
    };
    for (const auto &c : kCases) {
        SCOPED_TRACE(c.what);
        // A new Terminal for each case gives every count the same start: the background sent, the
        // cursor hidden and no window open.
        Terminal terminal;
        EXPECT_EQ(c.work(terminal), c.bytes);
    }
    std::setlocale(LC_ALL, "C");
}

// A cell changed elsewhere (a clock) while the cursor stands in the
// window, then the next key typed there: the cursor saved and restored
// around the change brings the colours back with it, so the key needs
// none.
TEST(UpdateBytesTest, ACellElsewhereAndTheNextKeyTogetherCostTheFloor) {
    ASSERT_NE(std::setlocale(LC_ALL, "C.UTF-8"), nullptr);
    static const struct {
        const char *what;
        char typed; // the key before the change
        Cell elsewhere;
        const char *change, *key;
        // An upper limit for the sum. In the first case the save, move, colour, digit and restore
        // take 2 + 7 + 11 + 1 + 2 = 23 bytes and the key 1, which makes 24; the second needs only
        // 13. In the third it is 25 and 12.
        size_t most; // bytes of the two together
    } kCases[] = {
        {"the clock in the screen's colours (the background is the window's)", 'b', 0x0735,
         "\\e7\\e[1;78H\\e[38;5;248m5\\e8", "c", 24},
        {"the clock in the window's colours: none sent", 'b', 0x0E35, "\\e7\\e[1;78H5\\e8", "c",
         24},
        {"after a line-drawing glyph, which a terminal may show wider, the cursor is addressed "
         "and the colours sent again",
         static_cast<char>(0xC4), 0x0735, "\\e[1;78H\\e[38;5;248m5\\e[4;6H", "\\e[38;5;227mc", 37},
    };
    for (const auto &c : kCases) {
        SCOPED_TRACE(c.what);
        Terminal terminal;
        Window *w = listing_to_type_into(terminal);
        type_key(w, 0, 'a');
        type_key(w, 1, c.typed);
        terminal.update();
        // Columns and rows count from 0 here and from 1 in the sequences, so this cell is
        // addressed as 1;78. It lies outside the window, whose cursor at column 3 of row 1 is 4;6
        // on the terminal.
        terminal.display().set_cell(0, 77, 0, c.elsewhere);
        const std::string change = terminal.update();
        type_key(w, 2, 'c');
        const std::string key = terminal.update();
        EXPECT_EQ(printable(change), c.change);
        EXPECT_EQ(printable(key), c.key);
        EXPECT_LE(change.size() + key.size(), c.most);
        // Closes the window while the display it was drawn on is still installed.
        win_close(w);
    }
    std::setlocale(LC_ALL, "C");
}

} // namespace
