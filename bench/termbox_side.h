// termbox (1.1) doing the same visible work as a textwin program, for the
// side-by-side benchmarks, written as a competent termbox program would:
// termbox keeps the back buffer and draws by difference on tb_present; the
// program keeps what it shows (the background and its windows, bottom to
// top) and puts into the back buffer only the cells that change, drawing
// again from that model the part of the screen a window uncovers. Output
// mode 256 colours, each PC attribute in the colours the front end gives it.
// termbox has one terminal per process.
#ifndef TEXTWIN_BENCH_TERMBOX_SIDE_H
#define TEXTWIN_BENCH_TERMBOX_SIDE_H

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TermboxSide {
  public:
    // Takes the terminal fd (tb_init_fd), TERM naming its type.
    explicit TermboxSide(int fd);
    ~TermboxSide();
    TermboxSide(const TermboxSide &) = delete;
    TermboxSide &operator=(const TermboxSide &) = delete;

    bool ok() const { return ok_; }
    void select() const {}

    void show_cursor(bool visible) { cursor_visible_ = visible; }

    // The whole screen, character (col, row) from text in attr(col, row).
    void fill_background(char (*text)(int col, int row), uint8_t (*attr)(int col, int row));

    // A frame at (left, top) around a width x height interior, box lines in
    // frame_attribute, the interior blank in attribute, on top.
    struct Window;
    using Framed = Window *;
    Framed open_framed(int left, int top, int width, int height, uint8_t frame_attribute,
                       uint8_t attribute);
    void close(Framed &w);
    void raise(Framed w);
    void hide(Framed w);
    void show(Framed w);
    void move(Framed w, int left, int top);

    // As NcursesSide: text, a character, an insert at 1-based interior
    // positions, and the cursor in the window.
    void write_at(Framed w, int col, int row, const std::string &text);
    void put_at(Framed w, int col, int row, char ch);
    void insert_at(Framed w, int col, int row, char ch);
    void move_cursor(Framed w, int col, int row);

    // tb_present.
    void update();

  private:
    struct Cell {
        char32_t ch = U' ';
        uint8_t attribute = 0x07;
    };
    // Sets a cell of w (frame coordinates) and, where it shows, the back buffer.
    void set(Window &w, int x, int y, Cell cell);
    // Puts the model's cells of the rectangle into the back buffer.
    void draw(int left, int top, int width, int height);
    // The window showing at screen (x, y), or nullptr for the background.
    const Window *showing_at(int x, int y) const;
    void put(int x, int y, Cell cell);

    bool ok_ = false;
    bool cursor_visible_ = false;
    int cursor_x_ = 0, cursor_y_ = 0;
    std::vector<Cell> background_;
    std::vector<std::unique_ptr<Window>> stack_; // bottom to top
};

#endif
