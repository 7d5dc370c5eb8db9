// Five overlapping windows in any order, drawn in this terminal. Tab raises
// the window at the bottom, F6 hides the top window (and the next F6 shows
// the one hidden last), the arrows move the top window, typing goes into the
// top window; Esc ends.
#include <vector>

#include <textwin/attributes.h>
#include <textwin/keys.h>
#include <textwin/simulated_display.h>
#include <textwin/terminal.h>
#include <textwin/window.h>

using namespace textwin;

namespace {

constexpr int kWindows = 5;

// The windows shown, bottom to top, and the ones hidden, hidden last at
// the back: the order the library keeps, as the program needs it.
struct Desktop {
    std::vector<Window *> shown;
    std::vector<Window *> hidden;

    Window *top() const { return shown.empty() ? nullptr : shown.back(); }
};

void write_help() {
    const char *help = " Tab raises   F6 hides/shows   arrows move   type into the top   Esc ends ";
    const Cell attr = tw_attr(TW_BLACK, TW_CYAN) << 8;
    for (int16_t col = 0; help[col] != '\0'; ++col) {
        scr_put_cell(col, 24, static_cast<Cell>(attr | static_cast<unsigned char>(help[col])));
    }
}

bool open_windows(Desktop &desktop) {
    static const int colours[kWindows][2] = {
        {TW_WHITE, TW_BLUE}, {TW_BLACK, TW_GREEN},   {TW_YELLOW, TW_RED},
        {TW_BLACK, TW_CYAN}, {TW_WHITE, TW_MAGENTA},
    };
    for (int i = 0; i < kWindows; ++i) {
        const uint16_t attr = tw_attr(colours[i][0], colours[i][1]);
        const BorderSet frame = tw_single_border(attr);
        Window *w = win_open(&frame, static_cast<int16_t>(2 + 8 * i),
                             static_cast<int16_t>(2 + 3 * i), 30, 8, attr);
        if (w == nullptr) {
            return false;
        }
        desktop.shown.push_back(w);
        win_printf(w, "Window %d\r\n", i + 1);
    }
    return true;
}

void handle_key(Desktop &desktop, uint16_t key) {
    Window *top = desktop.top();
    if (key == TW_KEY_TAB && !desktop.shown.empty()) {
        Window *bottom = desktop.shown.front();
        win_raise(bottom);
        desktop.shown.erase(desktop.shown.begin());
        desktop.shown.push_back(bottom);
    } else if (key == TW_KEY_F6) {
        if (!desktop.hidden.empty()) {
            Window *w = desktop.hidden.back();
            win_show(w);
            desktop.hidden.pop_back();
            desktop.shown.push_back(w);
        } else if (top != nullptr) {
            win_hide(top);
            desktop.shown.pop_back();
            desktop.hidden.push_back(top);
        }
    } else if (top == nullptr) {
        return;
    } else if (key == TW_KEY_UP || key == TW_KEY_DOWN || key == TW_KEY_LEFT ||
               key == TW_KEY_RIGHT) {
        const int dx = key == TW_KEY_LEFT ? -1 : key == TW_KEY_RIGHT ? 1 : 0;
        const int dy = key == TW_KEY_UP ? -1 : key == TW_KEY_DOWN ? 1 : 0;
        win_move(top, static_cast<int16_t>(top->left + dx), static_cast<int16_t>(top->top + dy));
    } else if (key == TW_KEY_ENTER) {
        win_puts(top, "\r\n");
    } else if (key == TW_KEY_BACKSPACE) {
        win_putc(top, 0x7F);
    } else if (tw_key_char(key) >= 0x20) {
        win_putc(top, tw_key_char(key));
    }
}

int run_desktop(Console &console) {
    write_help();
    Desktop desktop;
    if (!open_windows(desktop)) {
        console.print("out of memory\n");
        return 1;
    }
    for (;;) {
        if (Window *top = desktop.top()) {
            win_goto(top, 0, 0); // the hardware cursor onto the top window
        }
        const uint16_t key = console.read_keystroke();
        if (key == TW_KEY_ESC) {
            break;
        }
        handle_key(desktop, key);
    }
    // Stacked windows close in any order, hidden ones too.
    for (Window *w : desktop.hidden) {
        win_close(w);
    }
    for (Window *w : desktop.shown) {
        win_close(w);
    }
    return 0;
}

} // namespace

int main() {
    SimulatedDisplay display; // mode 3, 80 x 25
    display.install();
    win_set_stacking(1);
    return terminal_run(display, run_desktop);
}
