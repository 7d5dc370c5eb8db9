/*
 * Plays the int 33h mouse driver for a mouse that exists only in memory. The host side moves,
 * clicks and turns the wheel through move_to, press, release and turn_wheel; the program side
 * reads the result through service(), reached from the installed provider. Both meet in the
 * position, button counts, motion and wheel members. Counts, motion and wheel steps are used up as
 * they are read, and unread_ marks input that no reading call has fetched yet.
 */
#include <textwin/simulated_mouse.h>

#include <algorithm>
#include <utility>

#include <textwin/video_modes.h>

namespace textwin {

namespace {

constexpr int kMickeysAcross = 1; // per virtual unit
constexpr int kMickeysDown = 2;

// The video mode as the video services report it (0Fh), bit 7 cleared.
int current_video_mode() {
    return video_mode_number(static_cast<uint8_t>(int10_get_mode()));
}

} // namespace

// Clamped because the button number indexes presses_ and releases_, which hold kButtons entries.
SimulatedMouse::SimulatedMouse(int buttons) : buttons_(std::clamp(buttons, 0, kButtons)) {
    reset();
}

SimulatedMouse::~SimulatedMouse() {
    void *context = nullptr;
    // provide is common to all SimulatedMouse objects, so only the context shows whether this one
    // is still installed.
    if (int33_get_provider(&context) == provide && context == this) {
        int33_set_provider(nullptr, nullptr);
    }
}

void SimulatedMouse::install() {
    int33_set_provider(provide, this);
}

void SimulatedMouse::provide(MouseRegisters *regs, void *context) {
    static_cast<SimulatedMouse *>(context)->service(*regs);
}

// Restores the driver's defaults but leaves down_ alone: a button held through a reset still reads
// as held.
void SimulatedMouse::reset() {
    min_x_ = 0;
    min_y_ = 0;
    max_x_ = (columns_ - 1) * kUnitsPerCell;
    max_y_ = (rows_ - 1) * kUnitsPerCell;
    // The middle of the screen: 80 columns put it at the left edge of column 40.
    x_ = columns_ * kUnitsPerCell / 2;
    y_ = rows_ * kUnitsPerCell / 2;
    // Needed on a screen of one column or row, where the middle is half a cell but the maximum is
    // 0.
    clip();
    // One below zero, so the pointer starts hidden and a single show brings it up.
    counter_ = -1;
    for (int b = 0; b < kButtons; ++b) {
        presses_[b] = {};
        releases_[b] = {};
    }
    motion_x_ = 0;
    motion_y_ = 0;
    wheel_ = 0;
    hardware_ = false;
    screen_mask_ = INT33_DEFAULT_SCREEN_MASK;
    cursor_mask_ = INT33_DEFAULT_CURSOR_MASK;
    unread_ = false;
}

void SimulatedMouse::clip() {
    x_ = std::clamp(x_, min_x_, max_x_);
    y_ = std::clamp(y_, min_y_, max_y_);
}

void SimulatedMouse::set_screen(int columns, int rows) {
    // At least one cell keeps each maximum from falling below 0, which std::clamp in clip()
    // requires.
    columns_ = std::clamp(columns, 1, 256);
    rows_ = std::clamp(rows, 1, 256);
    // A range the program had set is dropped in favour of the whole new screen.
    min_x_ = 0;
    min_y_ = 0;
    max_x_ = (columns_ - 1) * kUnitsPerCell;
    max_y_ = (rows_ - 1) * kUnitsPerCell;
    clip();
}

void SimulatedMouse::move_to(int x, int y) {
    if (!present()) {
        return;
    }
    // Motion is taken from the requested place before clipping, so pushing against an edge still
    // counts. Moving down by 10 adds 20 mickeys; moving left by 3 adds 0xFFFD, which reads back as
    // -3.
    motion_x_ = static_cast<uint16_t>(motion_x_ + (x - x_) * kMickeysAcross);
    motion_y_ = static_cast<uint16_t>(motion_y_ + (y - y_) * kMickeysDown);
    x_ = x;
    y_ = y;
    clip();
    unread_ = true;
}

void SimulatedMouse::press(int button) {
    if (button < 0 || button >= buttons_) {
        return;
    }
    const uint16_t bit = static_cast<uint16_t>(1u << button);
    // A button already down is not counted again until it has been released.
    if ((down_ & bit) != 0) {
        return;
    }
    down_ |= bit;
    ButtonCounts &counts = presses_[button];
    ++counts.count;
    counts.x = static_cast<int16_t>(x_);
    counts.y = static_cast<int16_t>(y_);
    unread_ = true;
}

void SimulatedMouse::release(int button) {
    if (button < 0 || button >= buttons_) {
        return;
    }
    const uint16_t bit = static_cast<uint16_t>(1u << button);
    if ((down_ & bit) == 0) {
        return;
    }
    down_ &= static_cast<uint16_t>(~bit);
    ButtonCounts &counts = releases_[button];
    ++counts.count;
    counts.x = static_cast<int16_t>(x_);
    counts.y = static_cast<int16_t>(y_);
    unread_ = true;
}

void SimulatedMouse::turn_wheel(int steps) {
    if (!present() || steps == 0) {
        return;
    }
    // Steps add up until 03h fetches them; opposite turns cancel out.
    wheel_ = std::clamp(wheel_ + steps, -32768, 32767);
    unread_ = true;
}

// Takes the bounds in either order, then pulls the pointer inside the new range at once.
void SimulatedMouse::set_range(int16_t a, int16_t b, int &min, int &max) {
    min = std::min(a, b);
    max = std::max(a, b);
    clip();
}

void SimulatedMouse::take_counts(MouseRegisters &regs, ButtonCounts (&counts)[kButtons]) {
    const unsigned button = regs.bx;
    regs.ax = down_;
    // A button the mouse lacks reads as no clicks at 0, 0, with AX still holding the button state;
    // unread_ stays set.
    if (button >= static_cast<unsigned>(buttons_)) {
        regs.bx = regs.cx = regs.dx = 0;
        return;
    }
    ButtonCounts &c = counts[button];
    regs.bx = c.count;
    regs.cx = static_cast<uint16_t>(c.x);
    regs.dx = static_cast<uint16_t>(c.y);
    // The count starts afresh after each query, while the last position stays.
    c.count = 0;
    unread_ = false;
}

void SimulatedMouse::service(MouseRegisters &regs) {
    if (!present()) {
        // No driver answers: reset reports no mouse, and nothing changes.
        if (regs.ax == INT33_RESET) {
            regs.ax = 0;
            regs.bx = 0;
        }
        return;
    }
    switch (regs.ax) {
    case INT33_RESET: {
        const VideoMode *mode = video_mode(current_video_mode());
        // A mode missing from the table leaves the previous screen size in force.
        if (mode != nullptr) {
            columns_ = mode->columns;
            rows_ = mode->rows;
        }
        reset();
        regs.ax = 0xFFFF;
        regs.bx = static_cast<uint16_t>(buttons_);
        return;
    }
    case INT33_SHOW_POINTER:
        // Never rises above 0, so extra shows are not saved up; after two hides from 0 it takes
        // two shows to return.
        counter_ = std::min(counter_ + 1, 0);
        return;
    case INT33_HIDE_POINTER:
        counter_ = std::max(counter_ - 1, -32768);
        return;
    case INT33_GET_POSITION: {
        // BH holds one signed byte, so a big turn comes in parts: 300 steps are handed over as
        // 127, 127 and 46.
        const int steps = std::clamp(wheel_, -128, 127);
        wheel_ -= steps;
        regs.bx = static_cast<uint16_t>(static_cast<uint8_t>(steps) << 8 | down_);
        regs.cx = static_cast<uint16_t>(x_);
        regs.dx = static_cast<uint16_t>(y_);
        unread_ = false;
        return;
    }
    // Placing the pointer this way adds no motion and does not set unread_.
    case INT33_SET_POSITION:
        x_ = static_cast<int16_t>(regs.cx);
        y_ = static_cast<int16_t>(regs.dx);
        clip();
        return;
    case INT33_PRESS_INFO:
        take_counts(regs, presses_);
        return;
    case INT33_RELEASE_INFO:
        take_counts(regs, releases_);
        return;
    case INT33_SET_X_RANGE:
        set_range(static_cast<int16_t>(regs.cx), static_cast<int16_t>(regs.dx), min_x_, max_x_);
        return;
    case INT33_SET_Y_RANGE:
        set_range(static_cast<int16_t>(regs.cx), static_cast<int16_t>(regs.dx), min_y_, max_y_);
        return;
    case INT33_SET_TEXT_POINTER:
        // Anything but 0 asks for the hardware pointer.
        hardware_ = regs.bx != INT33_SOFTWARE_POINTER;
        screen_mask_ = regs.cx;
        cursor_mask_ = regs.dx;
        return;
    case INT33_READ_MOTION:
        // Read and cleared together, so each call reports only the motion since the last one.
        regs.cx = std::exchange(motion_x_, 0);
        regs.dx = std::exchange(motion_y_, 0);
        unread_ = false;
        return;
    default:
        return;
    }
}

} // namespace textwin
