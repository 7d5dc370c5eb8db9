// The painter: turns update plans into the bytes of one terminal's
// description, knowing what the terminal's cursor and attributes are, so
// that it never sends what is already in effect. Each call appends to a
// buffer that the caller writes out at once.
#ifndef TEXTWIN_TERMINAL_TERMINAL_PAINTER_H
#define TEXTWIN_TERMINAL_TERMINAL_PAINTER_H

#include <array>
#include <deque>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "terminal/cell_style.h"
#include "terminal/terminfo.h"
#include "terminal/update_planner.h"
#include "terminal/viewport.h"

namespace textwin::detail {

class TerminalPainter {
  public:
    // utf8: glyphs as Unicode, else as ASCII and line-drawing look-alikes.
    // newline_moves_down: a line feed only moves down (output processing is
    // off), so the description's "\n" cursor-down can be used.
    TerminalPainter(const TerminalCaps &caps, bool utf8, bool newline_moves_down);

    ColorTier tier() const { return tier_; }
    // The style attribute is drawn in.
    const CellStyle &style(uint8_t attribute, bool monochrome) const {
        return styles_[monochrome ? 1 : 0][attribute];
    }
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
    // Shows the cursor at (col, row) as look, or hides it.
    void place_cursor(CursorLook look, int row, int col, std::string &out);
    // The terminal's normal attributes (before giving it back).
    void reset_attributes(std::string &out);
    // Moves the cursor by the cheapest means the terminal offers.
    void move_to(int row, int col, std::string &out);

  private:
    struct Glyph {
        char bytes[4];
        uint8_t length;
        bool line_drawing; // needs the alternate character set
    };
    struct Pen {
        CellStyle style;
        bool line_drawing = false;
        bool known = false;
    };
    void set_pen(const CellStyle &style, std::string &out);
    void set_line_drawing(bool on, std::string &out);
    void put_glyph(const Glyph &glyph, std::string &out);
    // A parameterised capability's text, kept once made.
    const std::string &formatted(const std::string &capability, int p1, int p2 = 0);

    const TerminalCaps &caps_;
    bool newline_moves_down_;
    ColorTier tier_;
    bool can_blink_;
    std::array<std::array<CellStyle, 256>, 2> styles_; // colour, monochrome
    std::array<Glyph, 256> glyphs_;
    Glyph blank_glyph_;
    bool has_line_drawing_glyphs_ = false;
    bool erase_clears_colors_; // sgr0 also leaves the alternate character set
    int columns_ = 80, rows_ = 24;

    Pen pen_;
    int row_ = -1, col_ = -1; // the cursor; -1 when unknown
    int visibility_ = -1;     // 0 hidden, 1 normal, 2 very visible; -1 unknown
    CursorLook look_ = CursorLook::kHidden;
    // The texts of each parameterised capability made so far. A deque keeps
    // the texts handed out in place as capabilities are added.
    struct Formatted {
        const std::string *capability;
        std::deque<std::string> small; // by a small first parameter, the second 0
        std::vector<uint8_t> made;
        std::unordered_map<uint64_t, std::string> other; // by both parameters
    };
    std::deque<Formatted> formatted_;
};

} // namespace textwin::detail

#endif
