#include "terminal_screen.h"

#include <langinfo.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstring>

#include "handover.h"
#include "write_all.h"

namespace textwin::detail {

TerminalScreen::TerminalScreen(int in_fd, int out_fd, const char *term,
                               WriteFunction write_function)
    : in_fd_(in_fd), out_fd_(out_fd), write_function_(write_function) {
    // Without cursor addressing (dumb, a printing terminal) no screen can
    // be drawn.
    if (!load_terminal_caps(term, out_fd, caps_) || caps_.cursor_address.empty()) {
        return;
    }
    const bool utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    // Output processing goes off with the other modes, so a line feed only
    // moves down.
    renderer_ = std::make_unique<DisplayRenderer>(caps_, utf8, true);

    take_bytes_ = take_over_bytes(caps_);
    restore_bytes_ = give_back_bytes(caps_);

    have_modes_ = tcgetattr(in_fd_, &saved_modes_) == 0;
    take_modes();
    follow_resize();
}

TerminalScreen::~TerminalScreen() {
    give_back();
}

void TerminalScreen::take_modes() {
    if (have_modes_) {
        termios modes = saved_modes_;
        modes.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR |
                                                ICRNL | IXON | IXOFF);
        modes.c_oflag &= ~static_cast<tcflag_t>(OPOST);
        modes.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
        modes.c_cc[VMIN] = 1;
        modes.c_cc[VTIME] = 0;
#ifdef VDSUSP
        modes.c_cc[VDSUSP] = _POSIX_VDISABLE; // Ctrl-Y on BSD systems
#endif
        tcsetattr(in_fd_, TCSANOW, &modes);
    }
    send(take_bytes_ + mouse_tracking_bytes(MouseTracking::kOff, mouse_tracking_));
}

void TerminalScreen::send(const std::string &bytes) {
    // What the terminal shows is not known after a failed write: the next
    // draw repaints.
    if (!write_all(out_fd_, bytes.data(), bytes.size(), write_function_) && renderer_ != nullptr) {
        renderer_->forget();
    }
}

void TerminalScreen::give_back() {
    if (renderer_ == nullptr || given_back_) {
        return;
    }
    std::string bytes;
    if (caps_.exit_ca.empty() && !caps_.cursor_address.empty()) {
        // No alternate screen: what follows goes below the picture.
        bytes += format_capability(caps_.cursor_address, rows_ - 1, 0) + "\r\n";
    }
    bytes += restore_bytes_;
    send(bytes);
    if (have_modes_) {
        tcsetattr(in_fd_, TCSANOW, &saved_modes_);
    }
    renderer_->forget();
    given_back_ = true;
}

void TerminalScreen::take_again() {
    if (renderer_ == nullptr || !given_back_) {
        return;
    }
    given_back_ = false;
    // The modes as the shell left them are the ones to give back next.
    have_modes_ = tcgetattr(in_fd_, &saved_modes_) == 0;
    take_modes();
    follow_resize();
}

void TerminalScreen::follow_resize() {
    winsize size{};
    if (ioctl(out_fd_, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
        columns_ = size.ws_col;
        rows_ = size.ws_row;
    } else if (caps_.columns > 0 && caps_.lines > 0) {
        columns_ = caps_.columns;
        rows_ = caps_.lines;
    }
    if (renderer_ != nullptr) {
        renderer_->forget(); // what the terminal shows after a resize is unknown
    }
}

const Viewport &TerminalScreen::viewport() const {
    static const Viewport kNone;
    return renderer_ != nullptr ? renderer_->viewport() : kNone;
}

bool TerminalScreen::set_mouse_tracking(MouseTracking tracking) {
    if (renderer_ == nullptr || tracking == mouse_tracking_) {
        return false;
    }
    if (!given_back_) {
        send(mouse_tracking_bytes(mouse_tracking_, tracking));
    }
    const bool first = !mouse_tracked_;
    if (first) {
        restore_bytes_ = mouse_tracking_off_bytes() + restore_bytes_;
        mouse_tracked_ = true;
    }
    mouse_tracking_ = tracking;
    return first;
}

void TerminalScreen::set_pointer(const PointerOverlay &pointer) {
    if (renderer_ != nullptr) {
        renderer_->set_pointer(pointer);
    }
}

void TerminalScreen::bell() {
    if (renderer_ != nullptr) {
        send(caps_.bell);
    }
}

void TerminalScreen::draw(SimulatedDisplay &display) {
    if (renderer_ == nullptr || given_back_) {
        return;
    }
    update_.clear();
    renderer_->render(display, columns_, rows_, update_);
    send(update_);
}

} // namespace textwin::detail
