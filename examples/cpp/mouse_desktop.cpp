// A desktop of windows worked with the mouse, on a display the size of the
// terminal: a click raises a window, a drag by its title bar moves it, a
// click on [x] closes it, the wheel scrolls the top window's text, and the
// status line shows where the pointer is. The display follows a resize. Tab
// raises the bottom window and Up and Down scroll, for terminals without a
// mouse; Esc ends it.
//
// The windows are the library's own, which close in the reverse order of
// opening: to raise or move one under others, the example closes those
// above, and opens them again in the new order from its own notes of them.
#include <algorithm>
#include <string>
#include <vector>

#include <textwin/attributes.h>
#include <textwin/int10.h>
#include <textwin/int16.h>
#include <textwin/int33.h>
#include <textwin/keys.h>
#include <textwin/screen.h>
#include <textwin/simulated_display.h>
#include <textwin/terminal.h>
#include <textwin/window.h>

using namespace textwin;

namespace {

constexpr int kCell = 8; // virtual mouse units per cell

struct Pane {
    std::string title;
    int left, top, width, height;
    uint16_t attr;
    int scroll = 0; // the first line shown
    Window *window = nullptr;
};

class Desktop {
  public:
    explicit Desktop(SimulatedDisplay &display) : display_(display) {
        const char *titles[] = {"Notes", "Mail", "Tasks"};
        const uint16_t attrs[] = {tw_attr(TW_BLACK, TW_LIGHT_GREY), tw_attr(TW_WHITE, TW_BLUE),
                                  tw_attr(TW_YELLOW, TW_MAGENTA)};
        for (int i = 0; i < 3; ++i) {
            panes_.push_back({titles[i], 4 + 14 * i, 2 + 3 * i, 30, 9, attrs[i]});
        }
    }

    void draw_all() {
        close_from(0);
        const Cell backdrop = static_cast<Cell>(tw_attr(TW_BLUE, TW_CYAN) << 8 | 0xB1);
        for (int row = 0; row + 1 < display_.rows(); ++row) {
            scr_put_cells(0, static_cast<int16_t>(row), static_cast<int16_t>(display_.columns()),
                          backdrop);
        }
        open_from(0);
    }

    // The topmost pane whose frame holds the cell; -1 for none.
    int pane_at(int col, int row) const {
        for (int i = static_cast<int>(panes_.size()) - 1; i >= 0; --i) {
            const Pane &p = panes_[static_cast<size_t>(i)];
            if (col >= p.left && col <= p.left + p.width + 1 && row >= p.top &&
                row <= p.top + p.height + 1) {
                return i;
            }
        }
        return -1;
    }
    bool on_title(int i, int row) const { return row == panes_[static_cast<size_t>(i)].top; }
    bool on_close_box(int i, int col, int row) const {
        const Pane &p = panes_[static_cast<size_t>(i)];
        return row == p.top && col >= p.left + p.width - 2 && col <= p.left + p.width;
    }

    // Brings pane i to the top; returns its new index.
    int raise(int i) {
        const int top = static_cast<int>(panes_.size()) - 1;
        if (i == top) {
            return i;
        }
        close_from(i);
        std::rotate(panes_.begin() + i, panes_.begin() + i + 1, panes_.end());
        open_from(i);
        return top;
    }
    void close_top() {
        close_from(static_cast<int>(panes_.size()) - 1);
        panes_.pop_back();
    }
    // Moves the top pane so that its frame's corner is at (left, top), kept
    // on the screen above the status line.
    void move_top(int left, int top) {
        Pane &p = panes_.back();
        left = std::clamp(left, 0, std::max(0, display_.columns() - p.width - 2));
        top = std::clamp(top, 0, std::max(0, display_.rows() - p.height - 3));
        if (left != p.left || top != p.top) {
            p.left = left;
            p.top = top;
            win_move(p.window, static_cast<int16_t>(left), static_cast<int16_t>(top));
        }
    }
    void scroll_top(int lines) {
        if (panes_.empty()) {
            return;
        }
        Pane &p = panes_.back();
        p.scroll = std::clamp(p.scroll + lines, 0, kLines - p.height);
        fill(p);
    }
    void fit() {
        for (Pane &p : panes_) {
            p.left = std::clamp(p.left, 0, std::max(0, display_.columns() - p.width - 2));
            p.top = std::clamp(p.top, 0, std::max(0, display_.rows() - p.height - 3));
        }
    }
    // Closes every window, for a new grid.
    void close_all() { close_from(0); }
    ~Desktop() { close_from(0); }
    bool empty() const { return panes_.empty(); }
    int top_left() const { return panes_.back().left; }
    int count() const { return static_cast<int>(panes_.size()); }

  private:
    static constexpr int kLines = 40;

    void close_from(int first) {
        for (int i = static_cast<int>(panes_.size()) - 1; i >= first; --i) {
            Pane &p = panes_[static_cast<size_t>(i)];
            if (p.window != nullptr) {
                win_close(p.window);
                p.window = nullptr;
            }
        }
    }
    void open_from(int first) {
        for (size_t i = static_cast<size_t>(first); i < panes_.size(); ++i) {
            Pane &p = panes_[i];
            const BorderSet frame = tw_single_border(p.attr);
            p.window =
                win_open(&frame, static_cast<int16_t>(p.left), static_cast<int16_t>(p.top),
                         static_cast<int16_t>(p.width), static_cast<int16_t>(p.height), p.attr);
            if (p.window == nullptr) {
                continue;
            }
            const std::string title = " " + p.title + " ";
            for (size_t c = 0; c < title.size(); ++c) {
                scr_put_cell(static_cast<int16_t>(p.left + 2 + static_cast<int>(c)),
                             static_cast<int16_t>(p.top),
                             static_cast<Cell>(p.attr << 8 | static_cast<uint8_t>(title[c])));
            }
            const char box[] = "[x]";
            for (int c = 0; c < 3; ++c) {
                scr_put_cell(static_cast<int16_t>(p.left + p.width - 2 + c),
                             static_cast<int16_t>(p.top),
                             static_cast<Cell>(p.attr << 8 | static_cast<uint8_t>(box[c])));
            }
            fill(p);
        }
    }
    void fill(Pane &p) {
        if (p.window == nullptr) {
            return;
        }
        for (int row = 1; row <= p.height; ++row) {
            win_printf_at(1, static_cast<int16_t>(row), p.window, "%-*s", p.width,
                          (p.title + " line " + std::to_string(p.scroll + row)).c_str());
        }
    }

    SimulatedDisplay &display_;
    std::vector<Pane> panes_; // bottom to top
};

void status(SimulatedDisplay &display, const std::string &text) {
    const int row = display.rows() - 1;
    for (int col = 0; col < display.columns(); ++col) {
        const char ch = col < static_cast<int>(text.size()) ? text[static_cast<size_t>(col)] : ' ';
        scr_put_cell(
            static_cast<int16_t>(col), static_cast<int16_t>(row),
            static_cast<Cell>(tw_attr(TW_BLACK, TW_LIGHT_GREY) << 8 | static_cast<uint8_t>(ch)));
    }
}

int run(SimulatedDisplay &display, Console &console) {
    int10_set_cursor_type(15, 14); // no text cursor: the pointer is the one to watch
    Desktop desktop(display);
    desktop.draw_all();
    const bool mouse = int33_reset(nullptr) == 0xFFFF;
    int33_show_pointer();
    int drag = -1; // while a title bar is held: the column held, from the frame's left
    std::string last;
    while (true) {
        int16_t x = 0, y = 0;
        const uint16_t buttons = mouse ? int33_get_position(&x, &y) : 0;
        status(display,
               !mouse ? "no mouse: Tab raises, Up/Down scroll, Esc ends"
                      : "pointer " + std::to_string(x / kCell) + "," + std::to_string(y / kCell) +
                            ((buttons & INT33_LEFT_DOWN) != 0 ? " left" : "") + "  " +
                            std::to_string(desktop.count()) + " windows  " + last + "  Esc ends");
        const int what = console.wait_input(-1);
        if (what == TW_INPUT_RESIZE) {
            // The windows close on the old grid and open again on the new.
            const TerminalSize size = console.terminal_size();
            desktop.close_all();
            display.set_text_size(size.columns, size.rows);
            desktop.fit();
            desktop.draw_all();
            continue;
        }
        if (what == TW_INPUT_KEY) {
            const uint16_t key = int16_read_extended_key();
            if (key == TW_KEY_ESC) {
                return 0;
            }
            if (key == TW_KEY_TAB && !desktop.empty()) {
                desktop.raise(0);
            } else if (key == TW_KEY_UP || key == TW_KEY_DOWN) {
                desktop.scroll_top(key == TW_KEY_UP ? -1 : 1);
            }
            continue;
        }
        // The mouse: a press picks a window, a held title bar drags it, the
        // wheel scrolls the top one.
        uint16_t presses = 0, releases = 0;
        int16_t px = 0, py = 0, rx = 0, ry = 0;
        int33_press_info(INT33_BUTTON_LEFT, &presses, &px, &py);
        int33_release_info(INT33_BUTTON_LEFT, &releases, &rx, &ry);
        int33_get_position(&x, &y);
        if (presses > 0) {
            const int col = px / kCell, row = py / kCell;
            const int i = desktop.pane_at(col, row);
            drag = -1;
            if (i >= 0 && desktop.on_close_box(i, col, row)) {
                desktop.raise(i);
                desktop.close_top();
                last = "closed";
            } else if (i >= 0) {
                const int top = desktop.raise(i);
                if (desktop.on_title(top, row)) {
                    drag = col - desktop.top_left();
                }
                last = drag >= 0 ? "dragging" : "raised";
            }
        }
        if (drag >= 0 && !desktop.empty()) {
            // Where the button came up, or where the pointer is while held.
            const int16_t to_x = releases > 0 ? rx : x, to_y = releases > 0 ? ry : y;
            desktop.move_top(to_x / kCell - drag, to_y / kCell);
            if (releases > 0) {
                drag = -1;
                last = "moved";
            }
        }
        if (const int steps = int33_read_wheel(); steps != 0) {
            desktop.scroll_top(steps);
        }
        int33_read_motion(nullptr, nullptr);
    }
}

} // namespace

int main() {
    const TerminalSize size = terminal_size();
    SimulatedDisplay display(3, size.columns > 0 ? size.columns : 80,
                             size.rows > 0 ? size.rows : 25);
    display.install();
    return terminal_run(display, [&](Console &console) { return run(display, console); });
}
