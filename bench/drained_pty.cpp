#include "drained_pty.h"

#include <pty.h>
#include <unistd.h>

#include <string_view>

#include <vterm.h>

namespace {

// Ends a batch of output on the drained side, so that the drain can tell
// when everything before it has arrived. No front end writes these bytes
// (they are no UTF-8).
constexpr std::string_view kMarker = "\xff\xfe\xfd";

constexpr int kColumns = 80, kRows = 25;

int on_termprop(VTermProp prop, VTermValue *value, void *user) {
    if (prop == VTERM_PROP_CURSORVISIBLE) {
        *static_cast<bool *>(user) = value->boolean != 0;
    }
    return 1;
}

const VTermScreenCallbacks kCallbacks = {
    nullptr, nullptr, nullptr, on_termprop, nullptr, nullptr, nullptr, nullptr,
};

} // namespace

DrainedPty::DrainedPty(bool keep_screen) {
    winsize size{};
    size.ws_col = kColumns;
    size.ws_row = kRows;
    openpty(&master_, &slave_, nullptr, nullptr, &size);
    if (keep_screen) {
        vterm_ = vterm_new(kRows, kColumns);
        vterm_set_utf8(vterm_, 1);
        VTermScreen *screen = vterm_obtain_screen(vterm_);
        vterm_screen_set_callbacks(screen, &kCallbacks, &cursor_visible_);
        vterm_screen_enable_altscreen(screen, 1);
        vterm_screen_reset(screen, 1);
    }
    drain_ = std::thread([this] { drain(); });
}

DrainedPty::~DrainedPty() {
    close(slave_); // the drain's read then fails and it ends
    drain_.join();
    close(master_);
    stop_keeping_screen();
}

size_t DrainedPty::bytes_so_far() {
    std::unique_lock lock(mutex_);
    const int wanted = markers_seen_ + 1;
    if (write(slave_, kMarker.data(), kMarker.size()) < 0) {
        return bytes_;
    }
    seen_.wait(lock, [&] { return markers_seen_ >= wanted; });
    return bytes_;
}

ShownScreen DrainedPty::shown() {
    bytes_so_far();
    std::lock_guard lock(mutex_);
    ShownScreen shown;
    if (vterm_ == nullptr) {
        return shown;
    }
    VTermScreen *screen = vterm_obtain_screen(vterm_);
    for (int row = 0; row < kRows; ++row) {
        for (int col = 0; col < kColumns; ++col) {
            VTermScreenCell cell{};
            vterm_screen_get_cell(screen, VTermPos{row, col}, &cell);
            const auto index = [](const VTermColor &color, bool is_default) {
                return is_default ? -1 : VTERM_COLOR_IS_INDEXED(&color) ? color.indexed.idx : -2;
            };
            shown.cells.push_back({cell.chars[0] == 0 ? U' ' : static_cast<char32_t>(cell.chars[0]),
                                   index(cell.fg, VTERM_COLOR_IS_DEFAULT_FG(&cell.fg)),
                                   index(cell.bg, VTERM_COLOR_IS_DEFAULT_BG(&cell.bg)),
                                   cell.attrs.bold != 0, cell.attrs.underline != 0,
                                   cell.attrs.blink != 0, cell.attrs.reverse != 0});
        }
    }
    VTermPos pos{};
    vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &pos);
    shown.cursor_col = pos.col;
    shown.cursor_row = pos.row;
    shown.cursor_visible = cursor_visible_;
    return shown;
}

void DrainedPty::stop_keeping_screen() {
    std::lock_guard lock(mutex_);
    if (vterm_ != nullptr) {
        vterm_free(vterm_);
        vterm_ = nullptr;
    }
}

void DrainedPty::drain() {
    char buffer[65536];
    size_t matched = 0; // marker bytes matched at the end of the stream
    while (true) {
        const ssize_t count = read(master_, buffer, sizeof buffer);
        if (count <= 0) {
            return;
        }
        std::lock_guard lock(mutex_);
        ssize_t fed = 0; // bytes of buffer given to the emulator
        for (ssize_t i = 0; i < count; ++i) {
            ++bytes_;
            matched =
                buffer[i] == kMarker[matched] ? matched + 1 : (buffer[i] == kMarker[0] ? 1 : 0);
            if (matched == kMarker.size()) {
                bytes_ -= kMarker.size();
                if (vterm_ != nullptr) {
                    const ssize_t end = i + 1 - static_cast<ssize_t>(kMarker.size());
                    if (end > fed) {
                        vterm_input_write(vterm_, buffer + fed, static_cast<size_t>(end - fed));
                    }
                }
                fed = i + 1;
                matched = 0;
                ++markers_seen_;
                seen_.notify_all();
            }
        }
        // A marker split across reads leaves its first bytes to the
        // emulator, which ignores bytes that are no UTF-8.
        if (vterm_ != nullptr && count > fed) {
            vterm_input_write(vterm_, buffer + fed, static_cast<size_t>(count - fed));
        }
    }
}
