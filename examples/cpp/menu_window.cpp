// A menu in a framed window on a simulated display drawn in this terminal:
// Up and Down move the highlight bar (wrapping at either end), Enter chooses
// and prints the chosen item on standard output once the terminal is given
// back, Esc leaves with nothing printed.
#include <iterator>
#include <string>

#include <textwin/attributes.h>
#include <textwin/int10.h>
#include <textwin/keys.h>
#include <textwin/simulated_display.h>
#include <textwin/terminal.h>
#include <textwin/window.h>

using namespace textwin;

namespace {

constexpr const char *kItems[] = {"New", "Open", "Save", "Print", "Quit"};
constexpr int kItemCount = static_cast<int>(std::size(kItems));

const uint16_t kNormal = tw_attr(TW_BLACK, TW_LIGHT_GREY);
const uint16_t kBar = tw_attr(TW_WHITE, TW_BLUE);

// One item per row, the chosen one in the bar's colours.
void draw_items(Window *menu, int chosen) {
    for (int i = 0; i < kItemCount; ++i) {
        menu->attr = i == chosen ? kBar : kNormal;
        win_printf_at(1, static_cast<int16_t>(i + 1), menu, " %-9s", kItems[i]);
    }
    menu->attr = kNormal;
}

int run_menu(Console &console) {
    const BorderSet frame = tw_single_border(kNormal);
    Window *menu = win_open(&frame, 34, 8, 10, kItemCount, kNormal);
    if (menu == nullptr) {
        console.print("menu_window: out of memory\n");
        return 1;
    }
    int10_set_cursor_type(15, 14); // no cursor: the bar shows where we are
    int chosen = 0;
    for (;;) {
        draw_items(menu, chosen);
        const uint16_t key = console.read_keystroke();
        if (key == TW_KEY_UP) {
            chosen = (chosen + kItemCount - 1) % kItemCount;
        } else if (key == TW_KEY_DOWN) {
            chosen = (chosen + 1) % kItemCount;
        } else if (key == TW_KEY_ENTER) {
            console.print((std::string(kItems[chosen]) + "\n").c_str());
            break;
        } else if (key == TW_KEY_ESC) {
            break;
        }
    }
    win_close(menu);
    return 0;
}

} // namespace

int main() {
    SimulatedDisplay display; // mode 3, 80 x 25
    display.install();
    return terminal_run(display, run_menu);
}
