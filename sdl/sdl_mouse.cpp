/*
 * Feeds SDL's mouse events into a simulated mouse and answers the program's mouse calls from it.
 * Calls arrive through the provider callback and end in service(), events come in through take(),
 * and the drawing side reads the result from pointer(). They share reset_: until the program's
 * first reset, events are dropped and no pointer is shown. The mouse's grid is brought in line
 * with the display's after a call and before a move.
 */
#include "sdl_mouse.h"

#include <algorithm>

namespace textwin::detail {

namespace {

// SDL's button numbers as the driver's: 0 left, 1 right, 2 middle.
int driver_button(uint8_t button) {
    switch (button) {
    case SDL_BUTTON_LEFT:
        return INT33_BUTTON_LEFT;
    case SDL_BUTTON_RIGHT:
        return INT33_BUTTON_RIGHT;
    case SDL_BUTTON_MIDDLE:
        return INT33_BUTTON_MIDDLE;
    default:
        return -1;
    }
}

} // namespace

SdlMouse::SdlMouse(SimulatedDisplay &display) : display_(display) {}

SdlMouse::~SdlMouse() {
    if (installed_) {
        int33_set_provider(previous_, previous_context_);
    }
}

void SdlMouse::install() {
    previous_ = int33_get_provider(&previous_context_);
    // The context is this object's address, so the object must stay where it is while installed.
    int33_set_provider(provide, this);
    installed_ = true;
}

void SdlMouse::provide(MouseRegisters *regs, void *context) {
    static_cast<SdlMouse *>(context)->service(*regs);
}

void SdlMouse::follow_display() {
    if (display_.columns() != columns_ || display_.rows() != rows_) {
        columns_ = display_.columns();
        rows_ = display_.rows();
        mouse_.set_screen(columns_, rows_);
    }
}

void SdlMouse::service(MouseRegisters &regs) {
    // Taken before the call, because the service answers in the same registers and a reset puts
    // its result in ax.
    const uint16_t function = regs.ax;
    if (function == INT33_RESET) {
        columns_ = rows_ = 0; // the reset took the mode's grid: the display's again
    }
    mouse_.service(regs);
    follow_display();
    if (function == INT33_RESET) {
        // At the centre of the display's grid, which may not be the mode's.
        MouseRegisters centre{INT33_SET_POSITION, 0,
                              static_cast<uint16_t>(columns_ * SimulatedMouse::kUnitsPerCell / 2),
                              static_cast<uint16_t>(rows_ * SimulatedMouse::kUnitsPerCell / 2)};
        mouse_.service(centre);
        reset_ = true;
    }
}

// The cell under picture pixel (x, y): the picture is the display's grid of
// equal cells.
void SdlMouse::move(int x, int y, int picture_width, int picture_height) {
    if (picture_width <= 0 || picture_height <= 0) {
        return;
    }
    follow_display();
    // Clamping to the last pixel keeps the result on the grid: in a picture 640 wide with 80
    // columns, x = 700 becomes 639, and 639 * 80 / 640 gives column 79.
    const int col = std::clamp(x, 0, picture_width - 1) * columns_ / picture_width;
    const int row = std::clamp(y, 0, picture_height - 1) * rows_ / picture_height;
    mouse_.move_to_cell(col, row);
}

void SdlMouse::take(const SDL_Event &event, int picture_width, int picture_height) {
    if (!reset_) {
        return;
    }
    switch (event.type) {
    case SDL_MOUSEMOTION:
        move(event.motion.x, event.motion.y, picture_width, picture_height);
        return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        // The pointer moves first, so that the press or release counts at the cell where it
        // happened; a button the driver lacks still moves it.
        move(event.button.x, event.button.y, picture_width, picture_height);
        const int button = driver_button(event.button.button);
        if (button < 0) {
            return;
        }
        if (event.type == SDL_MOUSEBUTTONDOWN) {
            mouse_.press(button);
        } else {
            mouse_.release(button);
        }
        return;
    }
    case SDL_MOUSEWHEEL: {
        // SDL counts away from the user (up) positive, the wheel drivers
        // negative.
        const int steps =
            event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? event.wheel.y : -event.wheel.y;
        if (steps != 0) {
            mouse_.turn_wheel(steps);
        }
        return;
    }
    default:
        return;
    }
}

SdlMouse::Pointer SdlMouse::pointer(const SimulatedDisplay &display) const {
    Pointer pointer;
    // The display may have shrunk since the mouse last followed it, so the position is checked
    // against its present size before the cell is read.
    pointer.shown = reset_ && mouse_.pointer_shown() && mouse_.column() < display.columns() &&
                    mouse_.row() < display.rows();
    if (!pointer.shown) {
        return pointer;
    }
    pointer.col = mouse_.column();
    pointer.row = mouse_.row();
    const Cell under = display.cell(display.active_page(), pointer.col, pointer.row);
    pointer.cell =
        mouse_.hardware_pointer()
            ? static_cast<Cell>((under & INT33_DEFAULT_SCREEN_MASK) ^ INT33_DEFAULT_CURSOR_MASK)
            : mouse_.pointer_cell(under);
    return pointer;
}

} // namespace textwin::detail
