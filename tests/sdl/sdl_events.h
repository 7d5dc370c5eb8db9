// What the window front end's tests share: SDL's dummy video driver (no
// display needed), events pushed as a user's would arrive, and the window's
// picture.
#ifndef TEXTWIN_TESTS_SDL_SDL_EVENTS_H
#define TEXTWIN_TESTS_SDL_SDL_EVENTS_H

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

#include <SDL.h>

#include <textwin/pixels.h>
#include <textwin/simulated_display.h>

namespace textwin::test {

inline constexpr uint32_t kWindow = 1; // the only window the tests open

// A key press with its modifiers, and the text it typed when it typed any.
void push_key(SDL_Scancode key, uint16_t mod, const char *typed = nullptr);
void push_quit();
// Motion to window pixel (x, y).
void push_motion(int x, int y);
void push_button(uint32_t type, uint8_t button, int x, int y);
void push_wheel(int y);

// What the window shows now, as a picture.
RgbImage window_picture();

class SdlTest : public ::testing::Test {
  protected:
    void SetUp() override { setenv("SDL_VIDEODRIVER", "dummy", 1); }
    SimulatedDisplay display;
};

} // namespace textwin::test

#endif
