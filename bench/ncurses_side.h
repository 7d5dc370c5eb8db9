// ncursesw doing the same visible work as a textwin program, for the
// side-by-side benchmarks, written as a competent ncurses program would:
// the terminal's default colours for pair 0 (use_default_colors), a
// full-screen background window and framed windows on top of it, each one
// window from newwin holding its border and its text, stacked through the
// panel library and brought to the terminal by update_panels and doupdate.
// Colours come from the PC attributes by the same mapping the front end
// uses, so that both programs send the same colours.
//
// Kept apart from curses.h, whose macros (scroll, ...) clash with C++ code.
#ifndef TEXTWIN_BENCH_NCURSES_SIDE_H
#define TEXTWIN_BENCH_NCURSES_SIDE_H

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

struct screen;  // ncurses' SCREEN
struct _win_st; // ncurses' WINDOW
struct panel;   // the panel library's PANEL

class NcursesSide {
  public:
    // Takes the terminal that writes to fd, of type term, set up as the
    // front end sets up its own: raw, no echo, no newline mapping, colour.
    NcursesSide(int fd, const char *term);
    ~NcursesSide();
    NcursesSide(const NcursesSide &) = delete;
    NcursesSide &operator=(const NcursesSide &) = delete;

    bool ok() const { return screen_ != nullptr; }
    // Makes this the screen the calls below act on.
    void select() const;

    void show_cursor(bool visible);

    // The bottom panel: the whole screen, character (col, row) from text in
    // attr(col, row); again, every cell of it written anew.
    void fill_background(char (*text)(int col, int row), uint8_t (*attr)(int col, int row));

    // A frame at (left, top) around a width x height interior, as win_open
    // draws it: box lines in frame_attribute, the interior blank in
    // attribute, on a new top panel.
    struct Framed {
        _win_st *window = nullptr;
        panel *on_top = nullptr;
        uint8_t attribute = 0, frame_attribute = 0;
        int width = 0;
    };
    Framed open_framed(int left, int top, int width, int height, uint8_t frame_attribute,
                       uint8_t attribute);
    // Removes the window; the panels below show again.
    void close(Framed &w);
    // The panel library's own order calls on w's panel: top_panel,
    // hide_panel, show_panel, and move_panel to frame corner (left, top).
    void raise(Framed &w);
    void hide(Framed &w);
    void show(Framed &w);
    void move(Framed &w, int left, int top);

    // Writes text at 1-based interior position (col, row), within the row.
    void write_at(Framed &w, int col, int row, const std::string &text);
    // Writes ch at 1-based interior position (col, row).
    void put_at(Framed &w, int col, int row, char ch);
    // Inserts ch at (col, row), the rest of the interior row moving right
    // and its last character dropped; the frame stays.
    void insert_at(Framed &w, int col, int row, char ch);
    // Places the window's cursor, which the terminal's follows.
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
