// A SimulatedDisplay drawn on a terminal through ncursesw: the shown page's
// cells as code page 437 glyphs in the terminal's colours, its cursor, and a
// status line when the terminal is too small for the display.
#ifndef TEXTWIN_TERMINAL_TERMINAL_SCREEN_H
#define TEXTWIN_TERMINAL_TERMINAL_SCREEN_H

#include <cstdio>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "terminal/cell_style.h"
#include "terminal/color_pairs.h"
#include "terminal/key_decoder.h"
#include "terminal/viewport.h"
#include <textwin/simulated_display.h>

struct screen; // ncurses' SCREEN

namespace textwin::detail {

class TerminalScreen {
  public:
    // Takes over the terminal that reads in_fd and writes out_fd, of type
    // term (nullptr: $TERM): raw input, no echo, no flow control, no suspend
    // character, the alternate screen. ok() is false when ncurses cannot
    // handle the terminal; nothing was changed then. The caller calls
    // setlocale first: the locale decides between Unicode glyphs and the
    // ASCII and line-drawing look-alikes.
    TerminalScreen(int in_fd, int out_fd, const char *term = nullptr);
    // Gives the terminal back, as give_back().
    ~TerminalScreen();
    TerminalScreen(const TerminalScreen &) = delete;
    TerminalScreen &operator=(const TerminalScreen &) = delete;

    bool ok() const { return screen_ != nullptr; }

    // Brings the terminal up to date with the display's shown page: only
    // the cells changed since the last draw (the display's damage) are
    // redrawn, and ncurses sends only what differs. A page switch, a new
    // viewport or a resize redraws the viewport.
    void draw(SimulatedDisplay &display);

    // Takes the terminal's current size; the next draw lays out afresh.
    void follow_resize();
    // Rings the terminal's bell at once.
    void bell();

    // Gives the terminal back as it was (main screen, attributes and cursor
    // style reset, cursor shown, modes restored); take_again() sets it up
    // once more and has the next draw repaint everything.
    void give_back();
    void take_again();

    // The key sequences the terminal's description lists, as PC codes.
    std::vector<KeySequence> terminfo_keys() const;

    // The bytes that give the terminal back without ncurses' help (for a
    // signal handler, together with restoring the terminal's modes).
    const std::string &restore_bytes() const { return restore_bytes_; }

  private:
    // The longest run of cells put at once: a display row at its widest.
    static constexpr int kMaxRun = 256;
    struct GlyphTable; // ncurses glyphs, by attribute and code
    // The colour pair for attribute, counted as one more use (0: none or
    // default); its style is in last_style_ then.
    int pair_for(uint8_t attribute, bool monochrome);
    // Puts cells at viewport row y from column x on, all within the row.
    void put_run(int y, int x, std::span<const Cell> cells, bool monochrome);
    // Moves the cursor to where adding the cell at (y, x) would leave it.
    void place_cursor_after(int y, int x);
    // Places and shows or hides the cursor for the next update; returns the
    // cursor style sequence to send after it (empty when unchanged).
    std::string update_cursor(const SimulatedDisplay &display);
    void forget_drawn_cells();

    ::screen *screen_ = nullptr;
    FILE *in_ = nullptr;
    FILE *out_ = nullptr;
    int out_fd_ = -1;
    bool given_back_ = false;
    bool utf8_ = true;
    bool can_blink_ = false;
    ColorTier tier_ = ColorTier::kNone;
    ColorPairs pairs_{1};
    struct LastStyle {
        int attribute = -1; // none yet
        bool monochrome = false;
        CellStyle style;
        int pair = 0;           // 0 until acquired, and when no pair was free
    } last_style_;              // of the cell put last
    std::string cursor_style_;  // terminfo Ss, empty when the terminal lacks it
    std::string restore_bytes_; // what give_back() sends, for signal handlers

    // What is on the terminal.
    Viewport view_;
    int shown_page_ = -1;
    int display_columns_ = 0, display_rows_ = 0, display_mode_ = -1;
    bool repaint_ = true;
    std::vector<int> drawn_pairs_;  // the pair of each viewport cell, by row
    std::vector<Cell> drawn_cells_; // the cell last drawn there
    int cursor_visibility_ = -1;    // as last given to curs_set
    CursorLook cursor_look_ = CursorLook::kHidden;
    std::string status_;
    std::unique_ptr<GlyphTable> glyphs_;
};

} // namespace textwin::detail

#endif
