// A window that closes itself at the end of its scope.
//
// Unstacked windows restore the screen only when they close in the reverse
// order of opening, which is the order in which C++ ends the handles of one
// scope: open each window into its own handle, and the screen comes back as
// it was however the scope is left. Stacked windows (win_set_stacking) close
// in any order, so their handles may be kept, moved and ended freely.
#ifndef TEXTWIN_WINDOW_HANDLE_H
#define TEXTWIN_WINDOW_HANDLE_H

#include <cstdint>
#include <utility>

#include <textwin/window.h>

// The declarations below are the shared library's exports.
#if defined(__GNUC__)
#pragma GCC visibility push(default)
#endif

namespace textwin {

class WindowHandle {
  public:
    // Holds no window.
    WindowHandle() noexcept = default;

    // Takes over w (from win_open, or NULL): the handle closes it.
    explicit WindowHandle(Window *w) noexcept : w_(w) {}

    // win_open(&border, left, top, width, height, attr); test the handle
    // for the NULL of a failed open.
    WindowHandle(const BorderSet &border, int16_t left, int16_t top, int16_t width, int16_t height,
                 uint16_t attr) noexcept
        : w_(win_open(&border, left, top, width, height, attr)) {}

    ~WindowHandle() { reset(); }

    WindowHandle(const WindowHandle &) = delete;
    WindowHandle &operator=(const WindowHandle &) = delete;

    // The window passes to the new handle; the old one holds none.
    WindowHandle(WindowHandle &&other) noexcept : w_(std::exchange(other.w_, nullptr)) {}

    // Closes the window this handle held first, then takes other's: assign
    // only to a handle that is empty or whose window is on top.
    WindowHandle &operator=(WindowHandle &&other) noexcept {
        if (this != &other) {
            reset(std::exchange(other.w_, nullptr));
        }
        return *this;
    }

    // The window for the win_ calls; NULL when the handle holds none, which
    // every win_ call takes as a window to do nothing with.
    Window *get() const noexcept { return w_; }
    Window *operator->() const noexcept { return w_; }
    explicit operator bool() const noexcept { return w_ != nullptr; }

    // Closes the window held, if any, and holds w instead.
    void reset(Window *w = nullptr) noexcept {
        Window *const old = std::exchange(w_, w);
        if (old != nullptr) {
            win_close(old);
        }
    }

    // win_raise, win_lower, win_hide, win_show and win_move on the window
    // held: 0, or the call's negative code with nothing changed (an empty
    // handle gives WIN_NOT_STACKED, and WIN_MOVE_NOT_LAST for move).
    int16_t raise() const noexcept { return win_raise(w_); }
    int16_t lower() const noexcept { return win_lower(w_); }
    int16_t hide() const noexcept { return win_hide(w_); }
    int16_t show() const noexcept { return win_show(w_); }
    int16_t move(int16_t left, int16_t top) const noexcept { return win_move(w_, left, top); }

    // Gives the window up without closing it; the caller closes it.
    [[nodiscard]] Window *release() noexcept { return std::exchange(w_, nullptr); }

  private:
    Window *w_ = nullptr;
};

} // namespace textwin

#if defined(__GNUC__)
#pragma GCC visibility pop
#endif

#endif
