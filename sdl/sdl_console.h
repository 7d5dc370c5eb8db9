// The console services of a program in a window: the display drawn into
// the window by the pixel renderer, SDL's key events as the PC's
// keystrokes, and, while it lives, the mouse and keyboard services.
#ifndef TEXTWIN_SDL_SDL_CONSOLE_H
#define TEXTWIN_SDL_SDL_CONSOLE_H

#include <cstdint>
#include <deque>
#include <string>

#include <SDL.h>

#include "sdl_keys.h"
#include "sdl_mouse.h"
#include "sdl_shift_flags.h"
#include <textwin/int16.h>
#include <textwin/pixels.h>
#include <textwin/simulated_keyboard.h>
#include <textwin/terminal.h>

namespace textwin::detail {

// The blink phases of the VGA at a time in milliseconds: 70 frames a
// second, the cursor on for 8 frames and off for 8, blinking text shown
// for 16 and hidden for 16.
PixelOptions blink_phases(uint64_t ms);
// The milliseconds from ms until the next phase change (of the cursor,
// the quicker of the two).
int until_next_phase(uint64_t ms);

class SdlConsole : public Console, public KeystrokeQueue {
  public:
    // Draws into renderer's window; end_by_break ends the process when
    // Ctrl-C is the break key or the window is closed, and does not return.
    SdlConsole(SimulatedDisplay &display, SDL_Renderer *renderer, void (*end_by_break)());
    ~SdlConsole() override;
    SdlConsole(const SdlConsole &) = delete;
    SdlConsole &operator=(const SdlConsole &) = delete;

    uint8_t read_key() override;
    void present() override;
    bool key_ready() override;
    uint16_t read_keystroke() override;
    int wait_keystroke(int timeout_ms) override;
    void set_ctrl_c(CtrlC what) override { ctrl_c_ = what; }
    void put_char(uint8_t code) override;
    void print(const char *text) override { pending_output_ += text; }
    int wait_input(int timeout_ms) override;
    TerminalSize terminal_size() override;

    // For the keyboard services: the first keystroke in the queue, left
    // there (false when none); a word stored at the end, 15 at most; the
    // shift keys held now.
    bool peek_keystroke(uint16_t &keystroke) const override;
    bool store_keystroke(uint16_t keystroke) override;
    uint16_t shift_flags() const override { return sdl_shift_flags(SDL_GetModState()); }

    // Brings the window up to date with the display and the blink phases.
    void draw();
    const std::string &pending_output() const { return pending_output_; }

  private:
    // Waits at most timeout_ms (-1: no limit; 0: only looks) for a key,
    // drawing at every blink phase change meanwhile; true when one waits.
    bool wait_for_key(int timeout_ms);
    // As wait_for_key, for any input; what wait_input reports.
    int wait_for(int timeout_ms, int (SdlConsole::*waiting)() const);
    int key_waiting_input() const { return key_waiting() ? TW_INPUT_KEY : TW_INPUT_TIMEOUT; }
    int input_waiting() const;
    void take(const SDL_Event &event);
    void follow_picture_size(const RgbImage &image);
    // Draws the mouse pointer over the texture where it shows, putting the
    // picture back where it was; true when the texture changed.
    bool draw_pointer(bool picture_changed, const PixelOptions &phases);
    bool key_waiting() const { return half_read_ != 0 || !keystrokes_.empty(); }
    uint16_t take_keystroke();

    SimulatedDisplay &display_;
    SDL_Renderer *renderer_;
    SDL_Texture *texture_ = nullptr;
    int texture_width_ = 0, texture_height_ = 0;
    bool shown_ = false; // the window shows the texture as it is
    void (*end_by_break_)();
    PixelRenderer pixels_;
    KeyTranslator keys_;
    std::deque<uint16_t> keystrokes_;
    uint16_t half_read_ = 0; // the extended key whose 0 read_key has returned
    CtrlC ctrl_c_ = CtrlC::kEndsProgram;
    std::string pending_output_;
    SdlMouse mouse_;
    SdlMouse::Pointer pointer_drawn_;
    bool pointer_blink_visible_ = true; // the blink phase it was drawn in
    bool resized_ = false;              // since the program last asked terminal_size()
    KeyboardProvider previous_keyboard_ = nullptr;
    void *previous_keyboard_context_ = nullptr;
};

} // namespace textwin::detail

#endif
