/*
 * Runs a text program's console in an SDL window: the simulated display is rendered to a picture,
 * copied into a texture and presented, while SDL events become keystrokes, mouse input and resize
 * notices. Waiting calls go through wait_for, which takes events, draws, tests for the wanted
 * input and sleeps no longer than the next blink phase. Key words pass from take into one queue,
 * shared by the Console's reads and the keyboard services. A half-read extended key stands ahead
 * of that queue, so readers look at it first.
 */
#include "sdl_console.h"

#include <algorithm>
#include <vector>

#include "sdl_pointer.h"
#include "sdl_shift_flags.h"
#include <textwin/int16.h>
#include <textwin/keys.h>

namespace textwin::detail {

namespace {

constexpr uint64_t kFramesPerSecond = 70;
constexpr uint64_t kCursorFrames = 8; // frames per cursor phase
constexpr uint64_t kTextFrames = 16;  // frames per text blink phase

uint64_t frame_at(uint64_t ms) {
    return ms * kFramesPerSecond / 1000;
}

} // namespace

// At 120 ms the frame is 8, so the cursor is off (8 / 8 is odd) while blinking text still shows (8
// / 16 is 0).
PixelOptions blink_phases(uint64_t ms) {
    const uint64_t frame = frame_at(ms);
    PixelOptions options;
    options.cursor_visible = frame / kCursorFrames % 2 == 0;
    options.blink_visible = frame / kTextFrames % 2 == 0;
    return options;
}

// A text phase is exactly two cursor phases, so stopping at each cursor change also catches the
// text changes. The result is at least 1.
int until_next_phase(uint64_t ms) {
    const uint64_t next_frame = (frame_at(ms) / kCursorFrames + 1) * kCursorFrames;
    // The first millisecond of that frame.
    const uint64_t next_ms = (next_frame * 1000 + kFramesPerSecond - 1) / kFramesPerSecond;
    // The division above rounds up to match frame_at's rounding down: from 0 ms the next frame is
    // 8, at 8069 / 70 = 115 ms, and frame_at(114) is still 7.
    return static_cast<int>(next_ms - ms);
}

SdlConsole::SdlConsole(SimulatedDisplay &display, SDL_Renderer *renderer, void (*end_by_break)())
    : display_(display), renderer_(renderer), end_by_break_(end_by_break), mouse_(display) {
    mouse_.install();
    previous_keyboard_ = int16_get_provider(&previous_keyboard_context_);
    // The context travels as void *, so the cast picks the address of the KeystrokeQueue base,
    // which can differ from the SdlConsole's.
    int16_set_provider(provide_keystroke_queue, static_cast<KeystrokeQueue *>(this));
}

SdlConsole::~SdlConsole() {
    int16_set_provider(previous_keyboard_, previous_keyboard_context_);
    if (texture_ != nullptr) {
        SDL_DestroyTexture(texture_);
    }
}

// A picture of another size (another font's rows, or columns) resizes the
// window to it at the whole scale the window had.
void SdlConsole::follow_picture_size(const RgbImage &image) {
    SDL_Window *window = SDL_RenderGetWindow(renderer_);
    if (window == nullptr || texture_width_ <= 0 || texture_height_ <= 0) {
        return;
    }
    int width = 0, height = 0;
    SDL_GetWindowSize(window, &width, &height);
    // texture_width_ and texture_height_ still hold the old picture's size here, so draw must call
    // this before updating them. A 1280 x 800 window on a 640 x 400 picture has scale 2; a 640 x
    // 480 picture then gets 1280 x 960.
    const int scale = std::max(1, std::min(width / texture_width_, height / texture_height_));
    SDL_SetWindowSize(window, image.width * scale, image.height * scale);
}

bool SdlConsole::draw_pointer(bool picture_changed, const PixelOptions &phases) {
    const SdlMouse::Pointer pointer = mouse_.pointer(display_);
    // A hidden pointer does not depend on the blink phase, so only a shown one is redrawn when the
    // phase changes.
    if (!picture_changed && pointer == pointer_drawn_ &&
        (!pointer.shown || phases.blink_visible == pointer_blink_visible_)) {
        return false;
    }
    const RgbImage &image = pixels_.image();
    const int width = image.width / std::max(display_.columns(), 1);
    const int height = image.height / std::max(display_.rows(), 1);
    const auto rect = [&](const SdlMouse::Pointer &at) {
        return SDL_Rect{at.col * width, at.row * height, width, height};
    };
    // The old cell is restored from the rendered picture, since the pointer is drawn into the
    // texture alone.
    if (pointer_drawn_.shown) {
        const SDL_Rect old = rect(pointer_drawn_);
        const size_t at = (static_cast<size_t>(old.y) * static_cast<size_t>(image.width) +
                           static_cast<size_t>(old.x)) *
                          3;
        // The old position is scaled by the present cell size, so after a change of size it may
        // lie outside the picture.
        if (old.x + old.w <= image.width && old.y + old.h <= image.height) {
            SDL_UpdateTexture(texture_, &old, image.pixels.data() + at, image.width * 3);
        }
    }
    if (pointer.shown && width > 0 && height > 0) {
        const SDL_Rect now = rect(pointer);
        const std::vector<uint8_t> cell =
            pointer_pixels(display_, pointer.cell, phases, width, height);
        SDL_UpdateTexture(texture_, &now, cell.data(), width * 3);
    }
    pointer_drawn_ = pointer;
    pointer_blink_visible_ = phases.blink_visible;
    return true;
}

void SdlConsole::draw() {
    const PixelOptions phases = blink_phases(SDL_GetTicks64());
    pixels_.render(display_, display_.active_page(), phases);
    const RgbImage &image = pixels_.image();
    if (texture_ == nullptr || image.width != texture_width_ || image.height != texture_height_) {
        if (texture_ != nullptr) {
            SDL_DestroyTexture(texture_);
            follow_picture_size(image);
        }
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STATIC,
                                     image.width, image.height);
        texture_width_ = image.width;
        texture_height_ = image.height;
        SDL_RenderSetLogicalSize(renderer_, image.width, image.height);
        SDL_UpdateTexture(texture_, nullptr, image.pixels.data(), image.width * 3);
        shown_ = false;
    } else if (!pixels_.changed().empty()) {
        const PixelRect c = pixels_.changed();
        const SDL_Rect rect{c.x, c.y, c.width, c.height};
        const size_t at = (static_cast<size_t>(c.y) * static_cast<size_t>(image.width) +
                           static_cast<size_t>(c.x)) *
                          3;
        SDL_UpdateTexture(texture_, &rect, image.pixels.data() + at, image.width * 3);
        shown_ = false;
    }
    // A changed area may have overwritten the pointer in the texture, so a pending repaint draws
    // it again.
    if (draw_pointer(!shown_, phases)) {
        shown_ = false;
    }
    if (!shown_) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
        SDL_RenderPresent(renderer_);
        shown_ = true;
    }
}

void SdlConsole::take(const SDL_Event &event) {
    if (event.type == SDL_QUIT) {
        end_by_break_();
    }
    if (event.type == SDL_WINDOWEVENT) {
        shown_ = false; // exposed, resized: shown again at the next draw
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            resized_ = true;
        }
        return;
    }
    if (event.type == SDL_MOUSEMOTION || event.type == SDL_MOUSEBUTTONDOWN ||
        event.type == SDL_MOUSEBUTTONUP || event.type == SDL_MOUSEWHEEL) {
        // With the renderer's logical size the positions are the picture's.
        mouse_.take(event, texture_width_, texture_height_);
        return;
    }
    std::vector<uint16_t> words;
    keys_.take(event, words);
    for (const uint16_t word : words) {
        // Ctrl-C acts on arrival, not when the program reads it; under another setting it is
        // queued like other keys.
        if (word == TW_KEY_CTRL_C && ctrl_c_ == CtrlC::kEndsProgram) {
            end_by_break_();
        }
        keystrokes_.push_back(word);
    }
}

bool SdlConsole::wait_for_key(int timeout_ms) {
    return wait_for(timeout_ms, &SdlConsole::key_waiting_input) != TW_INPUT_TIMEOUT;
}

// A key outranks the mouse, and the mouse a resize. Nothing is consumed: a resize is reported
// until terminal_size clears it.
int SdlConsole::input_waiting() const {
    return key_waiting()     ? TW_INPUT_KEY
           : mouse_.unread() ? TW_INPUT_MOUSE
           : resized_        ? TW_INPUT_RESIZE
                             : TW_INPUT_TIMEOUT;
}

int SdlConsole::wait_for(int timeout_ms, int (SdlConsole::*waiting)() const) {
    const uint64_t start = SDL_GetTicks64();
    for (;;) {
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {
            take(event);
        }
        // Drawn before the test, so the window is current when a waiting call returns, and a
        // timeout of 0 still polls and draws once.
        draw();
        if (const int what = (this->*waiting)(); what != TW_INPUT_TIMEOUT) {
            return what;
        }
        const uint64_t now = SDL_GetTicks64();
        int wait = until_next_phase(now);
        if (timeout_ms >= 0) {
            const int left = timeout_ms - static_cast<int>(now - start);
            if (left <= 0) {
                return TW_INPUT_TIMEOUT;
            }
            wait = std::min(wait, left);
        }
        if (SDL_WaitEventTimeout(&event, wait) != 0) {
            take(event);
        }
    }
}

// The queue must not be empty; callers first have wait_for_key succeed with half_read_ at 0.
uint16_t SdlConsole::take_keystroke() {
    const uint16_t word = keystrokes_.front();
    keystrokes_.pop_front();
    return word;
}

// An extended key takes two calls: the word 4B00h gives 0 and is kept in half_read_, and the next
// call gives 4Bh without waiting.
uint8_t SdlConsole::read_key() {
    if (half_read_ != 0) {
        const uint8_t scan = tw_key_scan(half_read_);
        half_read_ = 0;
        return scan;
    }
    wait_for_key(-1);
    const uint16_t word = take_keystroke();
    if (tw_key_char(word) == 0) {
        half_read_ = word;
    }
    return tw_key_char(word);
}

void SdlConsole::present() {
    wait_for_key(0);
}

bool SdlConsole::key_ready() {
    return key_waiting() || wait_for_key(0);
}

// A key half read by read_key is handed over whole, as its full word.
uint16_t SdlConsole::read_keystroke() {
    if (half_read_ != 0) {
        const uint16_t word = half_read_;
        half_read_ = 0;
        return word;
    }
    wait_for_key(-1);
    return take_keystroke();
}

// -1 means that no key came in time; a word is 0 to 65535, so the two cannot be confused.
int SdlConsole::wait_keystroke(int timeout_ms) {
    if (half_read_ != 0) {
        return read_keystroke();
    }
    if (!wait_for_key(timeout_ms < 0 ? -1 : timeout_ms)) {
        return -1;
    }
    return take_keystroke();
}

int SdlConsole::wait_input(int timeout_ms) {
    return wait_for(timeout_ms < 0 ? -1 : timeout_ms, &SdlConsole::input_waiting);
}

// The whole cells of the picture's size that the window holds at the scale
// it shows the picture at (80 x 25 for a window of the picture's size).
TerminalSize SdlConsole::terminal_size() {
    resized_ = false;
    SDL_Window *window = SDL_RenderGetWindow(renderer_);
    if (window == nullptr || texture_width_ <= 0 || texture_height_ <= 0) {
        return {};
    }
    int width = 0, height = 0;
    SDL_GetWindowSize(window, &width, &height);
    // The smaller ratio sets the scale: a 1600 x 800 window over a 640 x 400 picture of 80 x 25
    // cells has scale 2 and cells of 16 x 32, so 100 columns by 25 rows fit.
    const int scale = std::max(1, std::min(width / texture_width_, height / texture_height_));
    const int cell_width = texture_width_ / std::max(display_.columns(), 1) * scale;
    const int cell_height = texture_height_ / std::max(display_.rows(), 1) * scale;
    return {width / std::max(cell_width, 1), height / std::max(cell_height, 1)};
}

bool SdlConsole::peek_keystroke(uint16_t &keystroke) const {
    if (half_read_ != 0) {
        keystroke = half_read_;
        return true;
    }
    if (keystrokes_.empty()) {
        return false;
    }
    keystroke = keystrokes_.front();
    return true;
}

bool SdlConsole::store_keystroke(uint16_t keystroke) {
    // take appends typed keys without this limit, so the queue can already be longer than it; the
    // test is therefore >= and not ==.
    if (keystrokes_.size() >= INT16_BUFFER_WORDS) {
        return false;
    }
    keystrokes_.push_back(keystroke);
    return true;
}

void SdlConsole::put_char(uint8_t code) {
    if (code != 7) {
        pending_output_ += static_cast<char>(code);
    }
}

} // namespace textwin::detail
