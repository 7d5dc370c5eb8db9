// The page as the terminal must show it: what the front end, drawing a
// display's shown page for a terminal description, must leave on a terminal
// of a given size with a given part of the page in view. Every cell's glyph
// (code page 437 as Unicode, or without UTF-8 the description's line-drawing
// set and ASCII), its colours and attributes as the attribute byte gives
// them in the terminal's colours (the monochrome display's underline,
// intensity and reverse in mode 7 or without colours), blanks or the status
// line around the part in view, and the cursor's place, visibility and
// shape. The one oracle of the unit, randomized, fuzz and end-to-end checks
// and of the benchmarks.
#ifndef TEXTWIN_TESTS_SUPPORT_TERMINAL_PICTURE_H
#define TEXTWIN_TESTS_SUPPORT_TERMINAL_PICTURE_H

#include <string>
#include <vector>

#include "shown_page.h"
#include "terminal/terminfo.h"
#include "terminal/viewport.h"
#include "vterm_screen.h"

// One terminal cell as it must be shown.
struct PictureCell {
    char32_t ch = U' ';
    int foreground = -1, background = -1; // the terminal's colour numbers; -1 its default
    bool bold = false, blink = false, underline = false, reverse = false;
    bool has_look = false;            // false: only the glyph counts (blanks, the status line)
    bool checked = true;              // false: the front end may leave the cell as it was
    int page_col = -1, page_row = -1; // the page cell shown here; -1 for none
    Cell cell = 0;
};

struct TerminalPicture {
    int columns = 0, rows = 0;
    bool direct_colour = false;     // colour numbers are 0xRRGGBB
    std::vector<PictureCell> cells; // rows x columns
    bool cursor_visible = false;
    bool cursor_hideable = true;        // false where the description cannot hide it
    int cursor_col = 0, cursor_row = 0; // where the cursor is when visible
    bool cursor_shape_checked = false;  // only where the description sets shapes
    CursorShape cursor_shape = CursorShape::kBlock;
    std::string cursor_text; // the page's cursor shape and place, for messages

    const PictureCell &cell(int col, int row) const {
        return cells[static_cast<size_t>(row * columns + col)];
    }
};

// The picture of page on a terminal of columns x rows with the description
// caps, showing UTF-8 or not, with the part view of the page in view at the
// terminal's top left.
TerminalPicture terminal_picture(const ShownPage &page, const textwin::detail::TerminalCaps &caps,
                                 bool utf8, int columns, int rows,
                                 const textwin::detail::Viewport &view);

// Empty when screen shows picture; otherwise the first difference.
std::string picture_mismatch(const ShownScreen &screen, const TerminalPicture &picture);

#endif
