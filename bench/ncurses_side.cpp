#include "ncurses_side.h"

#include <unistd.h>

#include <algorithm>

#include <curses.h>
#include <panel.h>

#include "terminal/cell_style.h"

using namespace textwin;
using namespace textwin::detail;

namespace {

cchar_t glyph(wchar_t ch, int pair) {
    const wchar_t text[2] = {ch, L'\0'};
    cchar_t cell;
    setcchar(&cell, text, A_NORMAL, 0, &pair);
    return cell;
}

} // namespace

ShownScreen shown_screen(screen *s) {
    SCREEN *previous = set_term(s);
    ShownScreen shown;
    for (int row = 0; row < LINES; ++row) {
        for (int col = 0; col < COLS; ++col) {
            cchar_t cell;
            mvwin_wch(curscr, row, col, &cell);
            wchar_t text[CCHARW_MAX + 1] = {};
            attr_t attributes = 0;
            short short_pair = 0;
            int pair = 0;
            getcchar(&cell, text, &attributes, &short_pair, &pair);
            int foreground = 0, background = 0;
            extended_pair_content(pair, &foreground, &background);
            shown.cells.push_back({static_cast<char32_t>(text[0]), foreground, background});
        }
    }
    getyx(curscr, shown.cursor_row, shown.cursor_col);
    set_term(previous);
    return shown;
}

screen *select_screen(screen *s) {
    return set_term(s);
}

NcursesSide::NcursesSide(int fd, const char *term) {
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
    const int pair = static_cast<int>(pairs_.size()) + 1;
    init_extended_pair(pair, style.foreground, style.background);
    pairs_[attribute] = pair;
    return pair;
}

void NcursesSide::fill_background(char (*text)(int col, int row), uint8_t attribute) {
    background_ = newwin(LINES, COLS, 0, 0);
    const int pair = pair_of(attribute);
    for (int row = 0; row < LINES; ++row) {
        for (int col = 0; col < COLS; ++col) {
            const cchar_t cell = glyph(static_cast<wchar_t>(text(col, row)), pair);
            mvwadd_wch(background_, row, col, &cell); // the last cell cannot advance: no matter
        }
    }
    background_panel_ = new_panel(background_);
}

NcursesSide::Framed NcursesSide::open_framed(int left, int top, int width, int height,
                                             uint8_t frame_attribute, uint8_t attribute) {
    Framed w;
    w.attribute = attribute;
    w.frame = newwin(height + 2, width + 2, top, left);
    const cchar_t blank = glyph(L' ', pair_of(attribute));
    wbkgrndset(w.frame, &blank);
    werase(w.frame);
    const int frame_pair = pair_of(frame_attribute);
    const cchar_t vertical = glyph(L'│', frame_pair), horizontal = glyph(L'─', frame_pair);
    const cchar_t top_left = glyph(L'┌', frame_pair), top_right = glyph(L'┐', frame_pair);
    const cchar_t bottom_left = glyph(L'└', frame_pair), bottom_right = glyph(L'┘', frame_pair);
    wborder_set(w.frame, &vertical, &vertical, &horizontal, &horizontal, &top_left, &top_right,
                &bottom_left, &bottom_right);
    w.interior = derwin(w.frame, height, width, 1, 1);
    wbkgrndset(w.interior, &blank);
    syncok(w.interior, TRUE); // changes in the interior mark the frame window for update
    w.on_top = new_panel(w.frame);
    return w;
}

void NcursesSide::close(Framed &w) {
    del_panel(w.on_top);
    delwin(w.interior);
    delwin(w.frame);
    w = {};
}

void NcursesSide::write(Framed &w, const char *text) {
    waddstr(w.interior, text);
}

void NcursesSide::put_at(Framed &w, int col, int row, char ch) {
    const cchar_t cell = glyph(static_cast<wchar_t>(ch), pair_of(w.attribute));
    mvwadd_wch(w.interior, row - 1, col - 1, &cell);
}

void NcursesSide::insert_at(Framed &w, int col, int row, char ch) {
    const cchar_t cell = glyph(static_cast<wchar_t>(ch), pair_of(w.attribute));
    wmove(w.interior, row - 1, col - 1);
    wins_wch(w.interior, &cell);
}

void NcursesSide::move_cursor(Framed &w, int col, int row) {
    wmove(w.interior, row - 1, col - 1);
    wcursyncup(w.interior); // the terminal's cursor follows the frame window's
}

void NcursesSide::update() {
    update_panels();
    doupdate();
}

void NcursesSide::delete_background() {
    if (background_panel_ != nullptr) {
        select();
        del_panel(background_panel_);
        delwin(background_);
        background_panel_ = nullptr;
        background_ = nullptr;
    }
}
