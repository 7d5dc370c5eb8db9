// ncursesw doing the same visible work as a textwin program, for the
// side-by-side benchmarks: a full-screen background window and framed
// windows on top of it, each a window from newwin with its border and an
// interior subwindow, stacked through the panel library and brought to the
// terminal by update_panels and doupdate. Colours come from the PC
// attributes by the same mapping the front end uses, so that both programs
// send the same colours.
//
// Kept apart from curses.h, whose macros (scroll, ...) clash with C++ code.
#ifndef TEXTWIN_BENCH_NCURSES_SIDE_H
#define TEXTWIN_BENCH_NCURSES_SIDE_H

#include <cstdint>
#include <cstdio>
#include <map>
#include <vector>

struct screen;  // ncurses' SCREEN
struct _win_st; // ncurses' WINDOW
struct panel;   // the panel library's PANEL

// One cell as ncurses last sent it to the terminal: glyph and colours.
struct ShownCell {
    char32_t ch = 0;
    int foreground = 0, background = 0;
    bool operator==(const ShownCell &) const = default;
};

// What the terminal of an ncurses screen shows (its curscr), row by row,
// and where its cursor is.
struct ShownScreen {
    std::vector<ShownCell> cells;
    int cursor_col = 0, cursor_row = 0;
    bool operator==(const ShownScreen &) const = default;
};
ShownScreen shown_screen(screen *s);

// Makes s the current ncurses screen; returns the one current before.
screen *select_screen(screen *s);

class NcursesSide {
  public:
    // Takes the terminal that writes to fd, of type term, set up as the
    // front end sets up its own: raw, no echo, no newline mapping, colour.
    NcursesSide(int fd, const char *term);
    ~NcursesSide();
    NcursesSide(const NcursesSide &) = delete;
    NcursesSide &operator=(const NcursesSide &) = delete;

    bool ok() const { return screen_ != nullptr; }
    screen *ncurses_screen() const { return screen_; }
    // Makes this the screen the calls below act on.
    void select() const;

    void show_cursor(bool visible);

    // The bottom panel: the whole screen, character (col, row) from text.
    void fill_background(char (*text)(int col, int row), uint8_t attribute);

    // A frame at (left, top) around a width x height interior, as win_open
    // draws it: box lines in frame_attribute, the interior blank in
    // attribute, on a new top panel.
    struct Framed {
        _win_st *frame = nullptr;
        _win_st *interior = nullptr;
        panel *on_top = nullptr;
        uint8_t attribute = 0;
    };
    Framed open_framed(int left, int top, int width, int height, uint8_t frame_attribute,
                       uint8_t attribute);
    // Removes the window; the panels below show again.
    void close(Framed &w);

    // Writes text at the interior's cursor, CR and LF interpreted.
    void write(Framed &w, const char *text);
    // Writes ch at 1-based interior position (col, row).
    void put_at(Framed &w, int col, int row, char ch);
    // Inserts ch at (col, row), the rest of the interior row moving right.
    void insert_at(Framed &w, int col, int row, char ch);
    // Places the interior's cursor, which the terminal's follows.
    void move_cursor(Framed &w, int col, int row);

    // Brings the terminal up to date: update_panels, doupdate.
    void update();

    // Deletes the background. Due before any other ncurses screen of the
    // process is deleted: delscreen frees the windows of every screen.
    void delete_background();

  private:
    int pair_of(uint8_t attribute);

    screen *screen_ = nullptr;
    std::FILE *out_ = nullptr;
    int tier_colors_ = 0;
    bool can_blink_ = false;
    std::map<uint8_t, int> pairs_;
    _win_st *background_ = nullptr;
    panel *background_panel_ = nullptr;
};

#endif
