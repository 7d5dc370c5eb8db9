// libtickit (0.4) doing the same visible work as a textwin program, for the
// side-by-side benchmarks, written as a competent tickit program would: the
// toplevel Tickit instance on the terminal, the background drawn by the
// root window and each framed window a child window on top, every window
// drawing its own cells from what the program keeps when tickit exposes
// them; a change exposes only the cells it changed, an insert scrolls the
// rest of the row on the terminal where tickit can (else exposes the row),
// and each update is one round of tickit's loop (tickit_tick without
// waiting), which draws the exposed areas into a render buffer and flushes
// it to the terminal. Each PC attribute in the colours the front end gives it.
#ifndef TEXTWIN_BENCH_TICKIT_SIDE_H
#define TEXTWIN_BENCH_TICKIT_SIDE_H

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct Tickit;
struct TickitWindow;
struct TickitPen;

class TickitSide {
  public:
    // Takes the terminal fd, of type term.
    TickitSide(int fd, const char *term);
    ~TickitSide();
    TickitSide(const TickitSide &) = delete;
    TickitSide &operator=(const TickitSide &) = delete;

    bool ok() const { return tickit_ != nullptr; }
    void select() const {}

    void show_cursor(bool visible);

    // The whole screen, character (col, row) from text in attr(col, row).
    void fill_background(char (*text)(int col, int row), uint8_t (*attr)(int col, int row));

    struct Window;
    using Framed = Window *;
    Framed open_framed(int left, int top, int width, int height, uint8_t frame_attribute,
                       uint8_t attribute);
    void close(Framed &w);
    void raise(Framed w);
    void hide(Framed w);
    void show(Framed w);
    void move(Framed w, int left, int top);

    void write_at(Framed w, int col, int row, const std::string &text);
    void put_at(Framed w, int col, int row, char ch);
    void insert_at(Framed w, int col, int row, char ch);
    void move_cursor(Framed w, int col, int row);

    // One round of tickit's loop.
    void update();

    // What a window (or the background) shows: its cells, drawn on expose.
    struct Cells {
        int width = 0, height = 0;
        std::vector<char32_t> glyphs;
        std::vector<uint8_t> attributes;
        size_t at(int x, int y) const { return static_cast<size_t>(y * width + x); }
    };

  private:
    TickitPen *pen_of(uint8_t attribute);
    static int expose(TickitWindow *win, int flags, void *info, void *user);

    Tickit *tickit_ = nullptr;
    TickitWindow *root_ = nullptr;
    Cells background_;
    std::array<TickitPen *, 256> pens_{};
    std::vector<std::unique_ptr<Window>> windows_;
    bool cursor_visible_ = false;
};

#endif
