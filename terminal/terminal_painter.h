// The painter: turns update plans into the bytes of one terminal's
// description. It owns the glyph table, the styles of the 256 attributes,
// the cursor's look and the capability cache, and drives the pen (the
// attributes in effect) and the cursor motion (where the cursor is), so
// that it never sends what is already in effect. It owns no descriptor:
// each call appends to a buffer that the caller writes out at once.
#ifndef TEXTWIN_TERMINAL_TERMINAL_PAINTER_H
#define TEXTWIN_TERMINAL_TERMINAL_PAINTER_H

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "capability_cache.h"
#include "cell_style.h"
#include "cursor_motion.h"
#include "glyphs.h"
#include "pen.h"
#include "terminfo.h"
#include "update_planner.h"
#include "viewport.h"

namespace textwin::detail {

class TerminalPainter {
  public:
    // utf8: glyphs as Unicode, else as ASCII and line-drawing look-alikes.
    // newline_moves_down as for CursorMotion.
    TerminalPainter(const TerminalCaps &caps, bool utf8, bool newline_moves_down);

    ColorTier tier() const { return tier_; }
    // The style attribute is drawn in.
    const CellStyle &style(uint8_t attribute, bool monochrome) const {
        return styles_[monochrome ? 1 : 0][attribute];
    }
    // The attribute colours as the display shows them, and its blink switch
    // (off: bit 7 brightens the background). True when the colour styles
    // changed; changed then marks the attributes whose style did (and is
    // left as it was when nothing changed).
    bool set_colours(const ColourTable &colours, bool blink, std::array<bool, 256> &changed);
    // What the planner may plan for this terminal; rows_end_at_edge as
    // PlanOptions says.
    PlanOptions plan_options(bool monochrome, bool rows_end_at_edge) const;

    // The terminal's size, for the last-column rules.
    void set_size(int columns, int rows);
    // The terminal's cursor, attributes and cursor look are unknown now.
    void forget();
    // Clears the screen in the terminal's default colours.
    void clear(std::string &out);
    // The steps of one row's plan, target being the row's cells.
    void paint(std::span<const PlanStep> steps, std::span<const Cell> target, bool monochrome,
               std::string &out);
    // Printable ASCII text from (col, row) in style, clipped to the row.
    void put_text(int row, int col, std::string_view text, const CellStyle &style,
                  std::string &out);
    // An update begins: what follows in out (which ends where the update
    // begins) until place_cursor is one update.
    void begin_update(const std::string &out);
    // Shows the cursor at (col, row) as look, or hides it; under is the
    // style of the cell there, which the next text (typed there) most
    // likely takes. Where the cursor goes back to where it stood when the
    // update began, and the terminal saves and restores its cursor with the
    // attributes, the update may go between the two, the pen coming back
    // with the cursor: whichever costs less with the pen then set to under.
    void place_cursor(CursorLook look, int row, int col, const CellStyle &under, std::string &out);
    // The terminal's normal attributes (before giving it back).
    void reset_attributes(std::string &out) {
        wrap_row_ = -1;
        pen_.reset(out);
    }

  private:
    // After text from col on (row) up to end: the cursor is there, or at
    // the margin, where terminals differ. exact: the text began where the
    // cursor surely was, and each glyph surely took one cell.
    void text_ended(int row, int end, bool exact);
    // Whether text in style beginning with the cell first goes out in the
    // character set in effect.
    bool keeps_character_set(const CellStyle &style, Cell first) const;
    // The update so far put between saving and restoring the cursor, where
    // that and then drawing in next cost less than moving back to
    // (col, row) and drawing in next.
    void return_cursor(int row, int col, const CellStyle &next, std::string &out);

    const TerminalCaps &caps_;
    ColorTier tier_;
    bool can_blink_ = false;
    ColourTable colours_ = kCgaColours;
    bool blink_ = true;
    std::array<std::array<CellStyle, 256>, 2> styles_; // colour, monochrome
    GlyphTable glyphs_;
    std::array<uint8_t, 256> one_cell_; // by code: the glyph surely takes one cell
    Glyph blank_glyph_;
    bool has_line_drawing_glyphs_;
    bool can_save_cursor_;
    int columns_ = 80, rows_ = 24;

    CapabilityCache cache_; // before the pen and the motion, which use it
    Pen pen_;
    CursorMotion motion_;
    int visibility_ = -1; // 0 hidden, 1 normal, 2 very visible; -1 unknown
    // The row whose last column the text sent last filled: the next glyph
    // goes to the start of the row below. -1 when it is none.
    int wrap_row_ = -1;
    CursorLook look_ = CursorLook::kHidden;

    // At the beginning of the update: where in the bytes, the pen, the
    // cursor (row -1: unknown, or not surely there).
    size_t update_start_ = 0;
    Pen::State saved_pen_;
    int saved_row_ = -1, saved_col_ = -1;
};

} // namespace textwin::detail

#endif
