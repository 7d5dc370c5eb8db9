/*
 * Starts xterm on a private X server and turns cell coordinates into xdotool pointer and key
 * actions. Construction launches the terminal under a title containing the test's pid, polls for
 * that title, then derives the cell size from the window's geometry. The pointer methods depend on
 * that window id and cell size, so they are meaningful after ok() holds.
 */
#include "xvfb_xterm.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

namespace {

constexpr auto kStartDeadline = std::chrono::seconds(20);

} // namespace

bool XvfbXterm::available() {
    return XSession::installed("Xvfb") && XSession::installed("xterm") &&
           XSession::installed("xdotool");
}

XvfbXterm::XvfbXterm(const std::vector<std::string> &argv,
                     const std::vector<std::string> &environment) {
    if (!x_.ok()) {
        error_ = "Xvfb did not start";
        return;
    }
    const std::string title = "textwin-xterm-" + std::to_string(getpid());
    std::vector<std::string> xterm_argv = {"xterm", "-geometry", "80x25", "-b",  "0",
                                           "-fn",   "fixed",     "-T",    title, "-e"};
    // xterm takes what follows -e as the program and its arguments, so argv has to come last.
    xterm_argv.insert(xterm_argv.end(), argv.begin(), argv.end());
    std::vector<std::string> settings = environment;
    settings.push_back("LC_ALL=C.UTF-8");
    xterm_ = x_.start(xterm_argv, settings);
    if (!find_window(title)) {
        // A zero deadline just looks: -1 means that no exit was seen, which selects the wording of
        // the error.
        const bool ended = x_.wait_for_exit(xterm_, std::chrono::milliseconds(0)) != -1;
        error_ = "the xterm window did not show on " + x_.display_name() +
                 (ended ? " (xterm ended)" : " (xterm runs)");
    }
}

bool XvfbXterm::xdotool(const std::vector<std::string> &arguments, std::string *output) {
    return x_.xdotool(arguments, output) == 0;
}

bool XvfbXterm::find_window(const std::string &title) {
    std::string found;
    const bool shown = XSession::wait_for(
        [&] {
            return xdotool({"search", "--onlyvisible", "--name", title}, &found) && !found.empty();
        },
        kStartDeadline);
    if (!shown) {
        return false;
    }
    // The search prints one window id per line, and the first is used.
    window_ = found.substr(0, found.find('\n'));
    std::string geometry;
    if (!xdotool({"getwindowgeometry", "--shell", window_}, &geometry)) {
        return false;
    }
    const size_t width = geometry.find("WIDTH=");
    const size_t height = geometry.find("HEIGHT=");
    if (width == std::string::npos || height == std::string::npos) {
        return false;
    }
    // The window is 80 x 25 cells without an inner border, so WIDTH=480 and HEIGHT=325 give cells
    // of 6 x 13. The 6 and 7 skip the labels.
    cell_width_ = std::atoi(geometry.c_str() + width + 6) / 80;
    cell_height_ = std::atoi(geometry.c_str() + height + 7) / 25;
    return cell_width_ > 0 && cell_height_ > 0;
}

bool XvfbXterm::move_to(int col, int row) {
    // Half a cell is added to hit the middle: column 10 with 6-pixel cells becomes 10 * 6 + 3 =
    // 63.
    return xdotool({"mousemove", "--window", window_,
                    std::to_string(col * cell_width_ + cell_width_ / 2),
                    std::to_string(row * cell_height_ + cell_height_ / 2)});
}

bool XvfbXterm::click(int col, int row, int button) {
    return move_to(col, row) && xdotool({"click", std::to_string(button)});
}

bool XvfbXterm::press(int button) {
    return xdotool({"mousedown", std::to_string(button)});
}

bool XvfbXterm::release(int button) {
    return xdotool({"mouseup", std::to_string(button)});
}

bool XvfbXterm::type(const std::string &keys) {
    return xdotool({"type", keys});
}

bool XvfbXterm::wait_for_exit(std::chrono::milliseconds deadline) {
    return x_.wait_for_exit(xterm_, deadline) != -1;
}
