/*
 * Puts hand-made events on SDL's queue and reads the window's pixels back. The push functions fill
 * a zeroed event, address it to kWindow where the event has a window, and hand it to one helper.
 * Nothing reacts until the program under test next looks at the queue, so a test pushes first and
 * then reads or presents.
 */
#include "sdl_events.h"

#include <cstring>

namespace textwin::test {

namespace {

void push(SDL_Event event) {
    // SDL copies the event into its queue, so the local one may end with this call.
    SDL_PushEvent(&event);
}

} // namespace

void push_key(SDL_Scancode key, uint16_t mod, const char *typed) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.windowID = kWindow;
    event.key.keysym.scancode = key;
    event.key.keysym.mod = mod;
    push(event);
    // The text follows its key press, the order in which a translator can pair the two.
    if (typed != nullptr) {
        SDL_Event text{};
        text.type = SDL_TEXTINPUT;
        text.text.windowID = kWindow;
        // The event is zeroed and the last byte is left alone, so the text stays terminated.
        std::strncpy(text.text.text, typed, sizeof text.text.text - 1);
        push(text);
    }
}

void push_quit() {
    SDL_Event event{};
    event.type = SDL_QUIT;
    push(event);
}

void push_motion(int x, int y) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.windowID = kWindow;
    event.motion.x = x;
    event.motion.y = y;
    push(event);
}

void push_button(uint32_t type, uint8_t button, int x, int y) {
    SDL_Event event{};
    event.type = type;
    event.button.windowID = kWindow;
    event.button.button = button;
    event.button.x = x;
    event.button.y = y;
    push(event);
}

void push_wheel(int y) {
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.windowID = kWindow;
    event.wheel.y = y;
    event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    push(event);
}

RgbImage window_picture() {
    SDL_Surface *shown = SDL_GetWindowSurface(SDL_GetWindowFromID(kWindow));
    SDL_Surface *rgb = SDL_ConvertSurfaceFormat(shown, SDL_PIXELFORMAT_RGB24, 0);
    RgbImage image;
    image.width = rgb->w;
    image.height = rgb->h;
    for (int y = 0; y < rgb->h; y++) {
        // Rows are pitch bytes apart, which may be more than width * 3, so they are copied one by
        // one.
        const auto *row = static_cast<const uint8_t *>(rgb->pixels) + y * rgb->pitch;
        image.pixels.insert(image.pixels.end(), row, row + rgb->w * 3);
    }
    // Only the converted copy is freed; the other surface belongs to the window.
    SDL_FreeSurface(rgb);
    return image;
}

} // namespace textwin::test
