#include "faulty_screen.h"

#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <string_view>

#include "test_terminfo.h"

using namespace textwin;
using namespace textwin::detail;

namespace {

constexpr const char *kTerms[] = {
    "xterm-256color", "xterm", "screen-256color", "tmux-256color", "linux",           "vt220",
    "ansi",           "vt100", "rxvt-unicode",    "vt52",          kSynchronizedTerm,
};

// xterm with synchronized output: updates past a few kilobytes go out
// between its begin and end.
constexpr const char *kSynchronizedSource = "textwin-synchronized|xterm with synchronized output,\n"
                                            "\tSync=\\E[?2026%?%p1%{1}%-%tl%eh%;,\n"
                                            "\tuse=xterm-256color,\n";

// The screen whose writes go through faulty_write now (one at a time).
FaultyScreen *writing = nullptr;

winsize size_of(int columns, int rows) {
    winsize size{};
    size.ws_col = static_cast<unsigned short>(columns);
    size.ws_row = static_cast<unsigned short>(rows);
    return size;
}

} // namespace

std::span<const char *const> checked_terms() {
    return kTerms;
}

bool emulated(const char *term, bool utf8) {
    return utf8 || std::string_view(term) != "ansi";
}

void fit_addressing(const char *term, int &columns, int &rows) {
    // VT52 addresses a position with a byte 32 past it, printable up to 94.
    if (std::string_view(term) == "vt52") {
        columns = std::min(columns, 95);
        rows = std::min(rows, 95);
    }
}

bool use_test_terminfo() {
    static TestTerminfo *terminfo = nullptr;
    if (terminfo == nullptr) {
        terminfo = new TestTerminfo;
        std::atexit([] { delete terminfo; });
        if (!terminfo->compile(kSynchronizedSource)) {
            return false;
        }
        setenv("TERMINFO", terminfo->path().c_str(), 1);
    }
    return true;
}

FaultyScreen::FaultyScreen(const char *term, bool utf8, int columns, int rows, WritePlan plan)
    : plan_(std::move(plan)), utf8_(utf8) {
    std::setlocale(LC_CTYPE, utf8 ? "C.UTF-8" : "C");
    winsize size = size_of(columns, rows);
    if (!load_terminal_caps(term, -1, caps_) ||
        openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) {
        return;
    }
    mirror_ = std::make_unique<VtermMirror>(caps_, utf8, columns, rows);
    if (caps_.cursor_address.starts_with("\x1bY")) {
        vt52_ = std::make_unique<Vt52Front>();
    }
    if (!caps_.synchronized.empty()) {
        begin_update_ = format_capability(caps_.synchronized, 1);
        end_update_ = format_capability(caps_.synchronized, 2);
    }
    writing = this;
    screen_ = std::make_unique<TerminalScreen>(slave_, slave_, term, faulty_write);
    writing = nullptr;
}

FaultyScreen::~FaultyScreen() {
    writing = this;
    screen_.reset();
    writing = nullptr;
    if (master_ >= 0) {
        close(slave_);
        close(master_);
    }
}

void FaultyScreen::resize(int columns, int rows) {
    const winsize size = size_of(columns, rows);
    ioctl(master_, TIOCSWINSZ, &size);
    mirror_->resize(columns, rows);
    screen_->follow_resize();
}

std::string FaultyScreen::mismatch(const SimulatedDisplay &display) {
    if (in_update_) {
        return "the terminal is left inside a synchronized update";
    }
    return mirror_->mismatch(display);
}

void FaultyScreen::follow_synchronized_updates(std::string_view bytes) {
    if (begin_update_.empty()) {
        return;
    }
    update_tail_ += bytes;
    const size_t begin = update_tail_.rfind(begin_update_), end = update_tail_.rfind(end_update_);
    if (begin != std::string::npos || end != std::string::npos) {
        in_update_ = begin != std::string::npos && (end == std::string::npos || begin > end);
    }
    const size_t keep = std::max(begin_update_.size(), end_update_.size()) - 1;
    if (update_tail_.size() > keep) {
        update_tail_.erase(0, update_tail_.size() - keep);
    }
}

bool FaultyScreen::draw(SimulatedDisplay &display) {
    failed_ = false;
    writing = this;
    drawing_ = true;
    screen_->draw(display);
    drawing_ = false;
    writing = nullptr;
    if (failed_) {
        // The part in view follows the cursor from where it was, whatever
        // the terminal got.
        mirror_->mismatch(display);
    }
    return !failed_;
}

ssize_t FaultyScreen::faulty_write(int, const void *data, size_t length) {
    FaultyScreen &screen = *writing;
    const auto *bytes = static_cast<const unsigned char *>(data);
    size_t taken = screen.drawing_ ? std::min(screen.plan_(length), length) : length;
    if (taken == 0 && screen.character_left_ > 0) {
        // A terminal drops a character cut short at the next control, as
        // libvterm does not: a write fails only between characters, and
        // this one takes the rest of the character first.
        taken = std::min(screen.character_left_, length);
    }
    if (taken == 0) {
        screen.failed_ = true;
        errno = EIO;
        return -1;
    }
    if (screen.utf8_) {
        for (size_t i = 0; i < taken; ++i) {
            if ((bytes[i] & 0xC0) == 0x80) {
                screen.character_left_ -= screen.character_left_ > 0 ? 1 : 0;
            } else {
                screen.character_left_ = bytes[i] >= 0xF0   ? 3
                                         : bytes[i] >= 0xE0 ? 2
                                         : bytes[i] >= 0xC0 ? 1
                                                            : 0;
            }
        }
    }
    // libvterm takes the end of what it is fed as the end of a character:
    // a character cut short waits for the rest, as a terminal's would.
    screen.held_.append(static_cast<const char *>(data), taken);
    const size_t whole = screen.held_.size() - (screen.utf8_ ? screen.cut_bytes() : 0);
    const std::string_view fed = std::string_view(screen.held_).substr(0, whole);
    screen.mirror_->feed(screen.vt52_ ? std::string_view(screen.vt52_->translate(fed)) : fed);
    screen.follow_synchronized_updates(fed);
    screen.held_.erase(0, whole);
    return static_cast<ssize_t>(taken);
}

size_t FaultyScreen::cut_bytes() const {
    // The bytes of the last character that are through: its lead and the
    // continuation bytes after it, while more are due.
    if (character_left_ == 0) {
        return 0;
    }
    size_t cut = 1;
    while (cut < held_.size() &&
           (static_cast<unsigned char>(held_[held_.size() - cut]) & 0xC0) == 0x80) {
        ++cut;
    }
    return cut;
}
