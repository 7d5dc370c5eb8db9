#include "shown_page_compare.h"

#include <algorithm>
#include <cstdio>

#include "terminal/cell_style.h"
#include "terminal/viewport.h"
#include <textwin/cp437.h>

using namespace textwin;
using namespace textwin::detail;

namespace {

std::string position(int col, int row) {
    return std::to_string(col) + "," + std::to_string(row);
}

std::string hex(unsigned value) {
    char text[16];
    std::snprintf(text, sizeof text, "%04X", value);
    return text;
}

// The cells of page from (left, top) against the terminal's from its top
// left, columns x rows of them.
std::string cells_mismatch(const PtyTerminal &term, const ShownPage &page, int left, int top,
                           int columns, int rows) {
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < columns; ++x) {
            const Cell cell = page.cell(left + x, top + y);
            const PtyTerminal::Cell shown = term.cell(x, y);
            const CellStyle style =
                cell_style(static_cast<uint8_t>(cell >> 8), ColorTier::k256, true, false);
            if (shown.ch != cp437_to_unicode(cell & 0xFF) ||
                shown.foreground.index != style.foreground ||
                shown.background.index != style.background) {
                return "display cell " + position(left + x, top + y) + " " + hex(cell) +
                       " shown at " + position(x, y) + " as U+" + hex(shown.ch) + " in colours " +
                       std::to_string(shown.foreground.index) + "/" +
                       std::to_string(shown.background.index);
            }
        }
    }
    return {};
}

// The cursor of page with the part from (left, top) shown, columns x rows.
std::string cursor_mismatch(const PtyTerminal &term, const ShownPage &page, int left, int top,
                            int columns, int rows) {
    const int col = page.cursor_col - left;
    const int row = page.cursor_row - top;
    CursorLook look = cursor_look(page.cursor_start, page.cursor_end, page.mode);
    if (col < 0 || col >= columns || row < 0 || row >= rows) {
        look = CursorLook::kHidden;
    }
    if (term.cursor_visible() != (look != CursorLook::kHidden)) {
        return std::string("cursor ") + (term.cursor_visible() ? "shown" : "hidden") +
               ", display shape " + std::to_string(page.cursor_start) + ".." +
               std::to_string(page.cursor_end) + " at " +
               position(page.cursor_col, page.cursor_row);
    }
    if (look == CursorLook::kHidden) {
        return {};
    }
    if (term.cursor_col() != col || term.cursor_row() != row) {
        return "cursor at " + position(term.cursor_col(), term.cursor_row()) + ", expected " +
               position(col, row);
    }
    const auto shape = look == CursorLook::kBlock ? PtyTerminal::CursorShape::kBlock
                                                  : PtyTerminal::CursorShape::kUnderline;
    if (term.cursor_shape() != shape) {
        return look == CursorLook::kBlock ? "cursor not a block" : "cursor not an underline";
    }
    return {};
}

std::string blanks_mismatch(const PtyTerminal &term, int from_col, int from_row) {
    for (int row = 0; row < term.rows(); ++row) {
        for (int col = row < from_row ? from_col : 0; col < term.columns(); ++col) {
            if (term.cell(col, row).ch != U' ') {
                return "terminal cell " + position(col, row) + " outside the display not blank";
            }
        }
    }
    return {};
}

} // namespace

std::string terminal_mismatch(const PtyTerminal &term, const ShownPage &page, int extra_bells) {
    if (term.bells() != page.bells + extra_bells) {
        return std::to_string(term.bells()) + " bells, expected " +
               std::to_string(page.bells + extra_bells);
    }
    if (term.columns() >= page.columns && term.rows() >= page.rows) {
        std::string mismatch = cells_mismatch(term, page, 0, 0, page.columns, page.rows);
        if (mismatch.empty()) {
            mismatch = blanks_mismatch(term, page.columns, page.rows);
        }
        if (mismatch.empty()) {
            mismatch = cursor_mismatch(term, page, 0, 0, page.columns, page.rows);
        }
        return mismatch;
    }
    // Too small: the viewport leaves the last row to the status line.
    const int columns = std::min(term.columns(), page.columns);
    const int rows = std::min(term.rows() - 1, page.rows);
    std::string first_mismatch;
    for (int top = 0; top + rows <= page.rows; ++top) {
        for (int left = 0; left + columns <= page.columns; ++left) {
            const Viewport view{left, top, columns, rows, true};
            const std::string status =
                hidden_part_message(view, page.columns, page.rows).substr(0, term.columns());
            if (term.row_text(term.rows() - 1).rfind(status, 0) != 0) {
                continue;
            }
            std::string mismatch = cells_mismatch(term, page, left, top, columns, rows);
            if (mismatch.empty()) {
                mismatch = cursor_mismatch(term, page, left, top, columns, rows);
            }
            if (mismatch.empty()) {
                return {};
            }
            if (first_mismatch.empty()) {
                first_mismatch = "showing " + position(left, top) + ": " + mismatch;
            }
        }
    }
    return first_mismatch.empty() ? "no status line naming a part of the display" : first_mismatch;
}
