#include "terminal/terminal_screen.h"

#include <langinfo.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bitset>
#include <cstring>

#include <curses.h>

#include "terminal/terminfo.h"
#include <textwin/cp437.h>

namespace textwin::detail {

namespace {

// xterm's "meta sends Escape", saved and set while we run, so that Alt
// arrives as an Esc prefix; other terminals ignore the private mode.
constexpr const char *kTakeModes = "\033[?1036s\033[?1036h";
constexpr const char *kRestoreModes = "\033[?1036r";

// DECSCUSR styles: blinking block and blinking underline, like the PC's.
constexpr int kBlockStyle = 1;
constexpr int kUnderlineStyle = 3;

// Writes bytes of our own straight to the terminal. ncurses keeps its own
// output buffer, so these go out only between its updates, never into one.
void send(int fd, const std::string &bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = write(fd, bytes.data() + done, bytes.size() - done);
        if (written <= 0) {
            return;
        }
        done += static_cast<size_t>(written);
    }
}

const char *capability(const char *name) {
    const char *value = tigetstr(name);
    return value == nullptr || value == reinterpret_cast<const char *>(-1) ? nullptr : value;
}

attr_t attributes_of(const CellStyle &style) {
    attr_t attributes = A_NORMAL;
    attributes |= style.bold ? A_BOLD : 0;
    attributes |= style.blink ? A_BLINK : 0;
    attributes |= style.underline ? A_UNDERLINE : 0;
    attributes |= style.reverse ? A_REVERSE : 0;
    return attributes;
}

} // namespace

TerminalScreen::TerminalScreen(int in_fd, int out_fd, const char *term)
    : out_fd_(out_fd), glyphs_(std::make_unique<GlyphTable>()) {
    in_ = fdopen(dup(in_fd), "r");
    out_ = fdopen(dup(out_fd), "w");
    if (in_ == nullptr || out_ == nullptr) {
        return;
    }
    screen_ = newterm(term, out_, in_);
    if (screen_ == nullptr) {
        return;
    }
    set_term(screen_);
    utf8_ = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;

    raw();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    keypad(stdscr, TRUE);
    meta(stdscr, FALSE); // 8-bit meta would defeat the Esc prefix for Alt

    // What raw() leaves: output flow control off, carriage returns kept,
    // and no delayed-suspend character (Ctrl-Y on BSD systems).
    termios modes{};
    if (tcgetattr(in_fd, &modes) == 0) {
        modes.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | ICRNL | INLCR | IGNCR | ISTRIP);
#ifdef VDSUSP
        modes.c_cc[VDSUSP] = _POSIX_VDISABLE;
#endif
        tcsetattr(in_fd, TCSANOW, &modes);
        def_prog_mode();
    }

    if (has_colors()) {
        start_color();
        // Every cell is drawn in a colour pair of its own attribute, so pair
        // 0 only colours what lies outside the display. As the terminal's
        // default colours it costs the least: ncurses returns to pair 0 at
        // the end of every update.
        use_default_colors();
        tier_ = detail::color_tier(COLORS);
        pairs_ = ColorPairs(std::min(COLOR_PAIRS, 256));
    }
    can_blink_ = (termattrs() & A_BLINK) != 0;
    if (const char *ss = capability("Ss")) {
        cursor_style_ = ss;
    }

    // The cursor is shown again after leaving the alternate screen: some
    // terminals (libvterm's) restore there the visibility that the last
    // cursor save on the alternate screen (ncurses uses one around scroll
    // regions) recorded.
    restore_bytes_ = kRestoreModes + terminfo_string("Se") + terminfo_string("sgr0") +
                     terminfo_string("rmkx") + terminfo_string("rmcup") + terminfo_string("cnorm");
    send(out_fd_, kTakeModes);
}

TerminalScreen::~TerminalScreen() {
    if (screen_ != nullptr) {
        give_back();
        delscreen(screen_);
    }
    if (in_ != nullptr) {
        fclose(in_);
    }
    if (out_ != nullptr) {
        fclose(out_);
    }
}

void TerminalScreen::give_back() {
    if (screen_ == nullptr || given_back_) {
        return;
    }
    curs_set(1);
    endwin();
    // Shown once more on the main screen, as in restore_bytes_.
    send(out_fd_, kRestoreModes + terminfo_string("Se") + terminfo_string("cnorm"));
    given_back_ = true;
}

void TerminalScreen::take_again() {
    if (screen_ == nullptr || !given_back_) {
        return;
    }
    given_back_ = false;
    send(out_fd_, kTakeModes);
    cursor_visibility_ = -1;
    follow_resize();
}

void TerminalScreen::follow_resize() {
    winsize size{};
    if (ioctl(out_fd_, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
        resize_term(size.ws_row, size.ws_col);
    }
    clearok(curscr, TRUE); // what the terminal shows after a resize is unknown
    repaint_ = true;
}

void TerminalScreen::bell() {
    if (screen_ != nullptr) {
        beep();
    }
}

std::vector<KeySequence> TerminalScreen::terminfo_keys() const {
    return screen_ != nullptr ? terminfo_key_sequences() : std::vector<KeySequence>{};
}

void TerminalScreen::forget_drawn_cells() {
    pairs_.release_all();
    drawn_pairs_.assign(static_cast<size_t>(view_.rows * view_.columns), 0);
    drawn_cells_.assign(drawn_pairs_.size(), 0);
}

// The glyph of every (attribute, code) drawn so far, built once with
// setcchar: a screen holds few attributes, and redraws them often.
struct TerminalScreen::GlyphTable {
    struct Row {
        int pair = -1; // what the glyphs were built with
        bool monochrome = false;
        std::bitset<256> built;
        cchar_t glyph[256];
    };
    std::array<std::unique_ptr<Row>, 256> rows; // by attribute

    // The glyph of code in style, with pair.
    const cchar_t &glyph(uint8_t attribute, bool monochrome, const CellStyle &style, int pair,
                         uint8_t code) {
        std::unique_ptr<Row> &row = rows[attribute];
        if (row == nullptr) {
            row = std::make_unique<Row>();
        }
        if (row->pair != pair || row->monochrome != monochrome) {
            row->built.reset();
            row->pair = pair;
            row->monochrome = monochrome;
        }
        cchar_t &glyph = row->glyph[code];
        if (!row->built[code]) {
            const wchar_t text[2] = {
                style.invisible ? L' ' : static_cast<wchar_t>(cp437_to_unicode(code)), L'\0'};
            setcchar(&glyph, text, attributes_of(style), static_cast<short>(pair), nullptr);
            row->built.set(code);
        }
        return glyph;
    }
};

int TerminalScreen::pair_for(uint8_t attribute, bool monochrome) {
    // Neighbouring cells mostly share an attribute: keep the style and pair
    // of the last one. Only acquire() hands a pair to other colours, and it
    // replaces what is kept here.
    if (attribute != last_style_.attribute || monochrome != last_style_.monochrome) {
        last_style_ = {attribute, monochrome, cell_style(attribute, tier_, can_blink_, monochrome),
                       0};
    }
    const CellStyle &style = last_style_.style;
    if (style.foreground >= 0 && last_style_.pair > 0) {
        pairs_.add_use(last_style_.pair);
    } else if (style.foreground >= 0) {
        const ColorPairs::Acquired acquired = pairs_.acquire(style.foreground, style.background);
        if (acquired.needs_definition) {
            init_extended_pair(acquired.pair, style.foreground, style.background);
        }
        last_style_.pair = acquired.pair;
    }
    return last_style_.pair;
}

void TerminalScreen::put_run(int y, int x, std::span<const Cell> cells, bool monochrome) {
    // The caller keeps runs within a row of the display, at most 256 cells.
    cchar_t glyphs[kMaxRun];
    const size_t first = static_cast<size_t>(y * view_.columns + x);
    for (size_t i = 0; i < cells.size();) {
        const uint8_t attribute = static_cast<uint8_t>(cells[i] >> 8);
        const int pair = pair_for(attribute, monochrome);
        // The cells of the same attribute that follow share its pair. When
        // no pair was free, each cell asks again: the cells drawn over may
        // free one.
        size_t end = i + 1;
        if (pair > 0 || last_style_.style.foreground < 0) {
            while (end < cells.size() && cells[end] >> 8 == attribute) {
                ++end;
            }
            pairs_.add_use(pair, static_cast<int>(end - i - 1));
        }
        for (; i < end; ++i) {
            const Cell cell = cells[i];
            drawn_cells_[first + i] = cell;
            int &drawn = drawn_pairs_[first + i];
            pairs_.release(drawn);
            drawn = pair;

            const uint8_t code = cell & 0xFF;
            if (utf8_) {
                glyphs[i] = glyphs_->glyph(attribute, monochrome, last_style_.style, pair, code);
                continue;
            }
            const CellStyle &style = last_style_.style;
            const Cp437Fallback fallback = cp437_fallback(style.invisible ? 0x20 : code);
            const chtype ch = fallback.line_drawing != 0
                                  ? NCURSES_ACS(fallback.line_drawing)
                                  : static_cast<chtype>(static_cast<unsigned char>(fallback.ascii));
            mvaddch(y, x + static_cast<int>(i), ch | attributes_of(style) | COLOR_PAIR(pair));
        }
    }
    if (utf8_) {
        // One copy into the window; unlike adding cell by cell it leaves
        // the cursor where it was, which draw() puts right afterwards.
        mvadd_wchnstr(y, x, glyphs, static_cast<int>(cells.size()));
    }
}

void TerminalScreen::place_cursor_after(int y, int x) {
    // Where adding the cells one by one would have left the cursor: past
    // the cell, at the start of the next row after the last column, and on
    // the last cell of the window after the last one. The cursor goes out
    // with the update even while hidden, so it decides the bytes sent.
    const int rows = getmaxy(stdscr), columns = getmaxx(stdscr);
    if (x + 1 < columns) {
        move(y, x + 1);
    } else if (y + 1 < rows) {
        move(y + 1, 0);
    } else {
        move(rows - 1, columns - 1);
    }
}

void TerminalScreen::draw(SimulatedDisplay &display) {
    if (screen_ == nullptr) {
        return;
    }
    const int page = display.active_page();
    int terminal_rows = 0, terminal_columns = 0;
    getmaxyx(stdscr, terminal_rows, terminal_columns);
    const Viewport view =
        follow_cursor(view_, display.columns(), display.rows(), terminal_columns, terminal_rows,
                      display.cursor_col(page), display.cursor_row(page));
    if (view != view_ || page != shown_page_ || display.columns() != display_columns_ ||
        display.rows() != display_rows_ || display.mode() != display_mode_) {
        repaint_ = true;
    }
    view_ = view;
    shown_page_ = page;
    display_columns_ = display.columns();
    display_rows_ = display.rows();
    display_mode_ = display.mode();
    if (repaint_) {
        erase(); // ncurses still sends only what differs from the terminal
        forget_drawn_cells();
        status_.clear();
    }

    const bool monochrome = display.mode() == 7;
    const auto damage = display.damage(page);
    struct {
        int y = -1, x = -1;
    } last_put; // the last cell put, if any
    for (int y = 0; y < view.rows; ++y) {
        const int row = view.top + y;
        int first = view.left;
        int last = view.left + view.columns - 1;
        if (!repaint_) {
            first = std::max(first, damage[static_cast<size_t>(row)].first);
            last = std::min(last, damage[static_cast<size_t>(row)].last);
        }
        const std::span<const Cell> cells = display.row_cells(page, row);
        const Cell *drawn = drawn_cells_.data() + static_cast<size_t>(y * view.columns);
        // A window opened and closed again damages cells it gives back
        // unchanged: they need no work, and whole rows of them are common.
        // The rest goes out in runs.
        if (!repaint_ && first <= last &&
            std::memcmp(cells.data() + first, drawn + (first - view.left),
                        static_cast<size_t>(last - first + 1) * sizeof(Cell)) == 0) {
            continue;
        }
        const auto changed = [&](int col) {
            return repaint_ || cells[static_cast<size_t>(col)] != drawn[col - view.left];
        };
        for (int col = first; col <= last;) {
            if (!changed(col)) {
                ++col;
                continue;
            }
            int end = col + 1;
            while (end <= last && end - col < kMaxRun && changed(end)) {
                ++end;
            }
            put_run(y, col - view.left,
                    cells.subspan(static_cast<size_t>(col), static_cast<size_t>(end - col)),
                    monochrome);
            last_put = {y, end - 1 - view.left};
            col = end;
        }
    }
    if (utf8_ && last_put.y >= 0) {
        place_cursor_after(last_put.y, last_put.x);
    }
    display.clear_damage(page);
    repaint_ = false;

    if (view.status_line) {
        const std::string status = hidden_part_message(view, display.columns(), display.rows());
        if (status != status_) {
            status_ = status;
            attrset(A_REVERSE);
            mvaddnstr(terminal_rows - 1, 0, status.c_str(), terminal_columns);
            clrtoeol();
            attrset(A_NORMAL);
        }
    }
    const std::string cursor_style = update_cursor(display);
    wnoutrefresh(stdscr);
    doupdate();
    send(out_fd_, cursor_style);
}

std::string TerminalScreen::update_cursor(const SimulatedDisplay &display) {
    const int page = display.active_page();
    const int col = display.cursor_col(page) - view_.left;
    const int row = display.cursor_row(page) - view_.top;
    CursorLook look = cursor_look(display.cursor_start(), display.cursor_end(), display.mode());
    if (col < 0 || col >= view_.columns || row < 0 || row >= view_.rows) {
        look = CursorLook::kHidden;
    }
    const bool style_by_visibility = cursor_style_.empty();
    const int visibility = look == CursorLook::kHidden                           ? 0
                           : (look == CursorLook::kBlock && style_by_visibility) ? 2
                                                                                 : 1;
    const bool visibility_changed = visibility != cursor_visibility_;
    if (visibility_changed) {
        curs_set(visibility);
        cursor_visibility_ = visibility;
    }
    // Showing the cursor may reset its style (xterm's cnorm does), so the
    // style follows every change of visibility.
    std::string style;
    if (!style_by_visibility && look != CursorLook::kHidden &&
        (visibility_changed || look != cursor_look_)) {
        style = tiparm(cursor_style_.c_str(),
                       look == CursorLook::kBlock ? kBlockStyle : kUnderlineStyle);
    }
    cursor_look_ = look;
    if (look != CursorLook::kHidden) {
        move(row, col);
    }
    return style;
}

} // namespace textwin::detail
