// The front end's drawing, without the terminal's file descriptors: the
// bytes that bring a terminal up to date with a SimulatedDisplay's shown
// page, by difference against a shadow of what the terminal shows. It
// keeps the viewport (the part of the display a small terminal shows, and
// its status line), plans each damaged row and has the painter send it.
//
// Owns: the shadow (what the terminal shows, cell by cell), the viewport,
// the painter. No descriptor: the bytes go to a buffer.
#ifndef TEXTWIN_TERMINAL_DISPLAY_RENDERER_H
#define TEXTWIN_TERMINAL_DISPLAY_RENDERER_H

#include <string>
#include <vector>

#include "mouse_tracking.h"
#include "terminal_painter.h"
#include "terminfo.h"
#include "update_planner.h"
#include "viewport.h"
#include <textwin/simulated_display.h>

namespace textwin::detail {

class DisplayRenderer {
  public:
    // For a terminal described by caps (kept by reference: it outlives the
    // renderer); utf8 and newline_moves_down as for TerminalPainter.
    DisplayRenderer(const TerminalCaps &caps, bool utf8, bool newline_moves_down);

    // Appends to out what brings a terminal of columns x rows up to date
    // with the display's shown page and cursor, and clears the page's
    // damage. The first update, and one after a page switch, a new
    // viewport, a new size or forget(), clears the terminal and draws all.
    void render(SimulatedDisplay &display, int columns, int rows, std::string &out);

    // What the terminal shows is unknown (it was given back, or resized).
    void forget();
    // The mouse pointer from the next render on, drawn over the shown page
    // where the viewport shows its cell (never into the display).
    void set_pointer(const PointerOverlay &pointer) { pointer_ = pointer; }
    // The part of the display the terminal showed at the last render.
    const Viewport &viewport() const { return view_; }
    // Appends the normal attributes, for giving the terminal back.
    void reset_attributes(std::string &out) { painter_.reset_attributes(out); }
    ColorTier tier() const { return painter_.tier(); }

  private:
    const TerminalCaps &caps_;
    TerminalPainter painter_;
    std::vector<PlanStep> steps_;
    std::array<PlanOptions, 2> options_; // colour, monochrome
    bool options_at_edge_ = false;

    // What is on the terminal.
    bool repaint_ = true;
    bool synchronize_next_ = false; // forgotten: the next update is synchronized
    Viewport view_;
    int shown_page_ = -1;
    int display_columns_ = 0, display_rows_ = 0, display_mode_ = -1;
    int terminal_columns_ = 0, terminal_rows_ = 0;
    std::vector<ShadowCell> shadow_;   // viewport cells, row by row
    std::array<bool, 256> restyled_{}; // attributes whose colours the last render changed
    // The display and its colour_changes() count when the colours were last
    // read: they are read again only when either differs.
    const SimulatedDisplay *coloured_display_ = nullptr;
    uint32_t colour_changes_ = 0;
    std::vector<SimulatedDisplay::DirtySpan> recoloured_; // per view row: cells to draw again
    PointerOverlay pointer_, pointer_drawn_;
    std::vector<Cell> pointer_row_; // the row under the pointer, with it
    std::string status_;
};

} // namespace textwin::detail

#endif
