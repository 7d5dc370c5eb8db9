#include "drained_pty.h"

#include <pty.h>
#include <unistd.h>

#include <string_view>

namespace {

// Ends a batch of output on the drained side, so that the drain can tell
// when everything before it has arrived. No front end writes these bytes
// (they are no UTF-8).
constexpr std::string_view kMarker = "\xff\xfe\xfd";

constexpr int kColumns = 80, kRows = 25;

} // namespace

DrainedPty::DrainedPty(bool keep_screen) {
    winsize size{};
    size.ws_col = kColumns;
    size.ws_row = kRows;
    openpty(&master_, &slave_, nullptr, nullptr, &size);
    if (keep_screen) {
        screen_ = std::make_unique<VtermScreen>(kColumns, kRows);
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
    return screen_ != nullptr ? screen_->shown() : ShownScreen{};
}

void DrainedPty::stop_keeping_screen() {
    std::lock_guard lock(mutex_);
    screen_.reset();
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
                if (screen_ != nullptr) {
                    const ssize_t end = i + 1 - static_cast<ssize_t>(kMarker.size());
                    if (end > fed) {
                        screen_->feed(
                            std::string_view(buffer + fed, static_cast<size_t>(end - fed)));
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
        if (screen_ != nullptr && count > fed) {
            screen_->feed(std::string_view(buffer + fed, static_cast<size_t>(count - fed)));
        }
    }
}
