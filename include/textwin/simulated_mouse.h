// An in-memory PC mouse that performs the mouse services (INT 33h) the way
// the mouse driver does, for tests and front ends: the front end moves it
// and presses its buttons, the program asks it through int33_*.
//
// The driver's state:
// - The pointer's counter: 0 shows the pointer, below 0 hides it. Show
//   (01h) adds one but never past 0; hide (02h) takes one.
// - The position in virtual coordinates, 8 per column and 8 per row of the
//   text grid, always inside the ranges (07h, 08h), which start as the
//   whole grid (0 .. 8 * columns - 8, 0 .. 8 * rows - 8).
// - Per button: how often it was pressed and released since the program
//   last asked (05h, 06h), and where the last press and release were.
// - The motion counters (0Bh), in mickeys, from every move the front end
//   makes, also against a range's edge: 1 mickey per virtual unit across, 2
//   down (the driver's default 8 mickeys per 8 pixels across, 16 down).
// - The wheel steps since the program last asked, up negative (BH of 03h).
// - The text pointer (0Ah): a software pointer, the cell under it made
//   (cell AND screen mask) XOR cursor mask, 0x77FF and 0x7700 after a
//   reset; or a hardware pointer, a cursor of the scan lines given.
//
// Reset (00h) puts all of that back, the pointer hidden (counter -1) at the
// centre of the screen, and takes the text grid from the mode the video
// services report (service 0Fh): the columns and rows of <textwin/
// video_modes.h>. A front end whose display has another grid sets it with
// set_screen after the reset.
//
// Where it differs from the PC's driver: 8 virtual units per column in every
// text mode (the driver uses 16 in the 40-column modes), the mickey ratios
// are fixed, and the pointer is not written into video memory: whoever shows
// the display draws it over the shown page (pointer_cell).
#ifndef TEXTWIN_SIMULATED_MOUSE_H
#define TEXTWIN_SIMULATED_MOUSE_H

#include <cstdint>

#include <textwin/int10.h>
#include <textwin/int33.h>

// The declarations below are the shared library's exports.
#if defined(__GNUC__)
#pragma GCC visibility push(default)
#endif

namespace textwin {

class SimulatedMouse {
  public:
    static constexpr int kUnitsPerCell = 8;
    static constexpr int kButtons = 3;

    // A mouse with buttons buttons (0: no mouse, so reset reports none) on
    // an 80 x 25 grid, in the state a reset leaves.
    explicit SimulatedMouse(int buttons = kButtons);
    ~SimulatedMouse();
    SimulatedMouse(const SimulatedMouse &) = delete;
    SimulatedMouse &operator=(const SimulatedMouse &) = delete;

    // Makes this mouse the provider of the mouse services. A mouse that is
    // destroyed while installed leaves no mouse behind.
    void install();
    // The provider install() installs: the service on the mouse context
    // points to.
    static void provide(MouseRegisters *regs, void *context);
    // Performs one service on regs, AX the function number. An unknown
    // function changes nothing.
    void service(MouseRegisters &regs);

    // The front end's side. The text grid the pointer moves on (each
    // clamped to 1 .. 256): the ranges become the whole grid and the
    // pointer is kept inside.
    void set_screen(int columns, int rows);
    // Moves the pointer towards (x, y), virtual coordinates, counting the
    // motion; it stops at the ranges' edges.
    void move_to(int x, int y);
    // Moves the pointer to the cell's top left corner.
    void move_to_cell(int col, int row) { move_to(col * kUnitsPerCell, row * kUnitsPerCell); }
    // A button (0 left, 1 right, 2 middle) goes down or up where the pointer
    // is: counted when its state changes (a press of a button that is down,
    // a release of one that is up, or a button the mouse lacks does
    // nothing).
    void press(int button);
    void release(int button);
    // The wheel turns steps notches, up negative.
    void turn_wheel(int steps);

    // What the driver holds.
    bool present() const { return buttons_ > 0; }
    int x() const { return x_; }
    int y() const { return y_; }
    int column() const { return x_ / kUnitsPerCell; }
    int row() const { return y_ / kUnitsPerCell; }
    uint16_t button_state() const { return down_; }
    int pointer_counter() const { return counter_; }
    bool pointer_shown() const { return counter_ == 0; }
    bool hardware_pointer() const { return hardware_; }
    // The software pointer's masks; for a hardware pointer its first and
    // last scan lines.
    uint16_t screen_mask() const { return screen_mask_; }
    uint16_t cursor_mask() const { return cursor_mask_; }
    // How the software pointer shows over the cell under it.
    Cell pointer_cell(Cell under) const {
        return static_cast<Cell>((under & screen_mask_) ^ cursor_mask_);
    }
    // True from a move, a press, a release or a wheel step until the
    // program next asks for the position, the press or release counts, or
    // the motion (03h, 05h, 06h, 0Bh).
    bool unread() const { return unread_; }

  private:
    struct ButtonCounts {
        uint16_t count = 0;
        int16_t x = 0, y = 0;
    };

    void reset();
    // The pointer moved into the ranges.
    void clip();
    void set_range(int16_t a, int16_t b, int &min, int &max);
    void take_counts(MouseRegisters &regs, ButtonCounts (&counts)[kButtons]);

    int buttons_;
    int columns_ = 80, rows_ = 25;
    int x_ = 0, y_ = 0;
    int min_x_ = 0, max_x_ = 0, min_y_ = 0, max_y_ = 0;
    int counter_ = -1;
    uint16_t down_ = 0;
    ButtonCounts presses_[kButtons] = {};
    ButtonCounts releases_[kButtons] = {};
    uint16_t motion_x_ = 0, motion_y_ = 0; // mickeys, wrapping as the driver's words do
    int wheel_ = 0;
    bool hardware_ = false;
    uint16_t screen_mask_ = INT33_DEFAULT_SCREEN_MASK;
    uint16_t cursor_mask_ = INT33_DEFAULT_CURSOR_MASK;
    bool unread_ = false;
};

} // namespace textwin

#if defined(__GNUC__)
#pragma GCC visibility pop
#endif

#endif
