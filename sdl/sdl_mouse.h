// The mouse services during sdl_run: a SimulatedMouse that SDL's mouse
// events move, on the display's grid. Events count from the program's first
// reset on (until then nothing waits unread for a program that never asks).
#ifndef TEXTWIN_SDL_SDL_MOUSE_H
#define TEXTWIN_SDL_SDL_MOUSE_H

#include <SDL.h>

#include <textwin/int33.h>
#include <textwin/simulated_display.h>
#include <textwin/simulated_mouse.h>

namespace textwin::detail {

class SdlMouse {
  public:
    explicit SdlMouse(SimulatedDisplay &display);
    ~SdlMouse();
    SdlMouse(const SdlMouse &) = delete;
    SdlMouse &operator=(const SdlMouse &) = delete;

    // Makes this mouse the provider of the mouse services until it is
    // destroyed, which puts the previous provider back.
    void install();
    static void provide(MouseRegisters *regs, void *context);

    // Acts on a mouse event whose position is in the picture's pixels
    // (picture_width x picture_height); other events are ignored.
    void take(const SDL_Event &event, int picture_width, int picture_height);
    // Input the program has not asked for yet.
    bool unread() const { return mouse_.unread(); }

    // The software pointer as the driver's counter and masks say (a
    // hardware pointer shows as the default software one: the window's one
    // cursor is the display's).
    struct Pointer {
        bool shown = false;
        int col = 0, row = 0;
        Cell cell = 0; // how the cell under it looks
        bool operator==(const Pointer &) const = default;
    };
    Pointer pointer(const SimulatedDisplay &display) const;

  private:
    void service(MouseRegisters &regs);
    // The mouse's grid is the display's, which a program may resize.
    void follow_display();
    void move(int x, int y, int picture_width, int picture_height);

    SimulatedDisplay &display_;
    SimulatedMouse mouse_;
    bool reset_ = false; // since the program's first reset
    int columns_ = 0, rows_ = 0;
    MouseProvider previous_ = nullptr;
    void *previous_context_ = nullptr;
    bool installed_ = false;
};

} // namespace textwin::detail

#endif
