/*
 * Draws a background and framed windows on one terminal through ncurses panels. Drawing calls
 * change windows in memory and take colour pairs from a cache filled as attributes first appear;
 * update() then sends the result. ncurses has one current screen per process, so with several
 * screens select() comes before drawing. Frames are closed by the caller, the background by the
 * destructor.
 */
#include "ncurses_side.h"

#include <unistd.h>

#include <curses.h>
#include <panel.h>

#include "terminal/cell_style.h"

using namespace textwin;
using namespace textwin::detail;

namespace {

cchar_t glyph(wchar_t ch, int pair) {
    const wchar_t text[2] = {ch, L'\0'};
    cchar_t cell;
    // The last argument, an ncurses extension, passes the pair as an int in place of the short
    // one, here 0.
    setcchar(&cell, text, A_NORMAL, 0, &pair);
    return cell;
}

} // namespace

NcursesSide::NcursesSide(int fd, const char *term) {
    // ncurses writes through a duplicate of fd, so the destructor's fclose leaves the caller's
    // descriptor open. On failure here or in newterm, ok() stays false.
    out_ = fdopen(dup(fd), "w");
    if (out_ == nullptr) {
        return;
    }
    screen_ = newterm(term, out_, stdin);
    if (screen_ == nullptr) {
        return;
    }
    set_term(screen_);
    raw();
    noecho();
    nonl();
    if (has_colors()) {
        start_color();
        // Pair 0 as the terminal's default colours: ncurses returns to pair
        // 0 after every update, and this way that costs the least.
        use_default_colors();
        tier_colors_ = COLORS;
    }
    can_blink_ = (termattrs() & A_BLINK) != 0;
}

NcursesSide::~NcursesSide() {
    if (screen_ != nullptr) {
        select();
        delete_background();
        endwin();
        delscreen(screen_);
    }
    if (out_ != nullptr) {
        std::fclose(out_);
    }
}

void NcursesSide::select() const {
    set_term(screen_);
}

void NcursesSide::show_cursor(bool visible) {
    curs_set(visible ? 1 : 0);
}

int NcursesSide::pair_of(uint8_t attribute) {
    const CellStyle style = cell_style(attribute, color_tier(tier_colors_), can_blink_, false);
    if (style.foreground < 0) {
        return 0;
    }
    const auto known = pairs_.find(attribute);
    if (known != pairs_.end()) {
        return known->second;
    }
    // Numbering starts at 1, as pair 0 is the default colours: with two attributes cached, the
    // next new one gets pair 3.
    const int pair = static_cast<int>(pairs_.size()) + 1;
    init_extended_pair(pair, style.foreground, style.background);
    pairs_[attribute] = pair;
    return pair;
}

void NcursesSide::fill_background(char (*text)(int col, int row),
                                  uint8_t (*attr)(int col, int row)) {
    // A new panel goes on top, so the first fill has to precede the frames meant to cover it;
    // later fills keep its place.
    if (background_ == nullptr) {
        background_ = newwin(LINES, COLS, 0, 0);
        background_panel_ = new_panel(background_);
    }
    // The window's own size: LINES and COLS change when anything in the
    // process reads a terminal description (setupterm).
    const int rows = getmaxy(background_), columns = getmaxx(background_);
    for (int row = 0; row < rows; ++row) {
        for (int col = 0; col < columns; ++col) {
            const cchar_t cell =
                glyph(static_cast<wchar_t>(text(col, row)), pair_of(attr(col, row)));
            mvwadd_wch(background_, row, col, &cell); // the last cell cannot advance: no matter
        }
    }
}

NcursesSide::Framed NcursesSide::open_framed(int left, int top, int width, int height,
                                             uint8_t frame_attribute, uint8_t attribute) {
    Framed w;
    w.attribute = attribute;
    w.frame_attribute = frame_attribute;
    w.width = width;
    // An interior of 78 x 23 needs an 80 x 25 window. Row and column 0 are border, so 1-based
    // interior positions serve as window coordinates.
    w.window = newwin(height + 2, width + 2, top, left);
    const cchar_t blank = glyph(L' ', pair_of(attribute));
    // This alone changes no cell; werase then fills the window with the blank.
    wbkgrndset(w.window, &blank);
    werase(w.window);
    const int frame_pair = pair_of(frame_attribute);
    const cchar_t vertical = glyph(L'│', frame_pair), horizontal = glyph(L'─', frame_pair);
    const cchar_t top_left = glyph(L'┌', frame_pair), top_right = glyph(L'┐', frame_pair);
    const cchar_t bottom_left = glyph(L'└', frame_pair), bottom_right = glyph(L'┘', frame_pair);
    wborder_set(w.window, &vertical, &vertical, &horizontal, &horizontal, &top_left, &top_right,
                &bottom_left, &bottom_right);
    w.on_top = new_panel(w.window);
    return w;
}

void NcursesSide::close(Framed &w) {
    del_panel(w.on_top);
    delwin(w.window);
    w = {};
}

void NcursesSide::raise(Framed &w) {
    top_panel(w.on_top);
}

void NcursesSide::hide(Framed &w) {
    hide_panel(w.on_top);
}

void NcursesSide::show(Framed &w) {
    show_panel(w.on_top);
}

void NcursesSide::move(Framed &w, int left, int top) {
    move_panel(w.on_top, top, left);
}

void NcursesSide::write_at(Framed &w, int col, int row, const std::string &text) {
    wattr_set(w.window, A_NORMAL, static_cast<short>(pair_of(w.attribute)), nullptr);
    // The limit protects the frame: at width 78 and col 70, at most 9 characters fill columns 70
    // to 78. col has to lie within 1 to width.
    mvwaddnstr(w.window, row, col, text.c_str(), w.width - col + 1);
}

void NcursesSide::put_at(Framed &w, int col, int row, char ch) {
    const cchar_t cell = glyph(static_cast<wchar_t>(ch), pair_of(w.attribute));
    mvwadd_wch(w.window, row, col, &cell);
}

void NcursesSide::insert_at(Framed &w, int col, int row, char ch) {
    const cchar_t cell = glyph(static_cast<wchar_t>(ch), pair_of(w.attribute));
    const cchar_t vertical = glyph(L'│', pair_of(w.frame_attribute));
    wmove(w.window, row, col);
    // At width 78, column 78 moves onto the frame in column 79 and the old bar falls off.
    // Redrawing the bar also moves the window's cursor, so move_cursor comes after an insert.
    wins_wch(w.window, &cell);
    // The insert pushed the frame's right side along: put it back.
    mvwadd_wch(w.window, row, w.width + 1, &vertical);
}

void NcursesSide::move_cursor(Framed &w, int col, int row) {
    wmove(w.window, row, col);
}

void NcursesSide::update() {
    update_panels();
    doupdate();
}

void NcursesSide::delete_background() {
    // The null check lets the destructor repeat an earlier explicit call.
    if (background_panel_ != nullptr) {
        select();
        del_panel(background_panel_);
        delwin(background_);
        background_panel_ = nullptr;
        background_ = nullptr;
    }
}
