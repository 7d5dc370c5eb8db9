#include <textwin/sdl.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include <SDL.h>

#include "sdl_console.h"

namespace textwin {

namespace {

// The window of the running program, for the break key's way out.
struct Session {
    SDL_Window *window = nullptr;
    SDL_Renderer *renderer = nullptr;
    std::unique_ptr<detail::SdlConsole> console;
};
Session *running = nullptr;

// Closes the window, then writes the kept output.
void close(Session &session) {
    std::string output;
    if (session.console) {
        output = session.console->pending_output();
        session.console.reset();
    }
    if (session.renderer != nullptr) {
        SDL_DestroyRenderer(session.renderer);
    }
    if (session.window != nullptr) {
        SDL_DestroyWindow(session.window);
    }
    SDL_Quit();
    std::fwrite(output.data(), 1, output.size(), stdout);
    std::fflush(stdout);
}

[[noreturn]] void end_by_break() {
    close(*running);
    running = nullptr;
    std::exit(130);
}

struct Closer {
    Session &session;
    ~Closer() {
        close(session);
        running = nullptr;
    }
};

} // namespace

int sdl_run(SimulatedDisplay &display, const std::function<int(Console &)> &program,
            const SdlOptions &options) {
    // Nearest-pixel scaling keeps the VGA's pixels whole.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    // The click that gives the window the focus is a click for the mouse
    // services too, as every click is on the PC.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "textwin: cannot open a window: %s\n", SDL_GetError());
        return 2;
    }
    Session session;
    Closer closer{session};
    const int scale = std::max(options.scale, 1);
    const RgbImage first = render_page(display, display.active_page());
    session.window =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                         first.width * scale, first.height * scale, SDL_WINDOW_RESIZABLE);
    if (session.window != nullptr) {
        session.renderer = SDL_CreateRenderer(session.window, -1, 0);
    }
    if (session.renderer == nullptr) {
        std::fprintf(stderr, "textwin: cannot open a window: %s\n", SDL_GetError());
        return 2;
    }
    SDL_RenderSetIntegerScale(session.renderer, SDL_TRUE);
    session.console = std::make_unique<detail::SdlConsole>(display, session.renderer, end_by_break);
    running = &session;
    SDL_StartTextInput();
    session.console->draw();
    const int status = program(*session.console);
    session.console->draw();
    return status;
}

} // namespace textwin
