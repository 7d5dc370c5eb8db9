#include "drained_pty.h"

#include <pty.h>
#include <unistd.h>

#include <string_view>

namespace {

// Ends a batch of output on the drained side, so that the drain can tell
// when everything before it has arrived. ncurses never writes these bytes
// (they are no UTF-8).
constexpr std::string_view kMarker = "\xff\xfe\xfd";

} // namespace

DrainedPty::DrainedPty() {
    winsize size{};
    size.ws_col = 80;
    size.ws_row = 25;
    openpty(&master_, &slave_, nullptr, nullptr, &size);
    drain_ = std::thread([this] { drain(); });
}

DrainedPty::~DrainedPty() {
    close(slave_); // the drain's read then fails and it ends
    drain_.join();
    close(master_);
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

void DrainedPty::drain() {
    char buffer[65536];
    size_t matched = 0; // marker bytes matched at the end of the stream
    while (true) {
        const ssize_t count = read(master_, buffer, sizeof buffer);
        if (count <= 0) {
            return;
        }
        std::lock_guard lock(mutex_);
        for (ssize_t i = 0; i < count; ++i) {
            ++bytes_;
            matched =
                buffer[i] == kMarker[matched] ? matched + 1 : (buffer[i] == kMarker[0] ? 1 : 0);
            if (matched == kMarker.size()) {
                bytes_ -= kMarker.size();
                matched = 0;
                ++markers_seen_;
                seen_.notify_all();
            }
        }
    }
}
