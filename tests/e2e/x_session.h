// XSession: an X server of the test's own (Xvfb, on a display number it
// picks itself), programs started on it, keys typed with xdotool, and
// pictures of windows read back with XGetImage.
//
//     XSession x;
//     pid_t program = x.start({PROGRAM, "--window"});
//     const unsigned long window = x.find_window("textwin-demo", 10s);
//     x.xdotool({"key", "--window", ..., "space"});
//     RgbImage shown = x.window_picture(window);
//
// Waits end at a deadline, never after a fixed sleep. Everything started
// is ended when the session goes.
#ifndef TEXTWIN_TESTS_E2E_X_SESSION_H
#define TEXTWIN_TESTS_E2E_X_SESSION_H

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include <textwin/pixels.h>

struct _XDisplay;

class XSession {
  public:
    // Starts Xvfb with one 1024 x 768 screen of 24-bit colour; ok() tells
    // whether it came up.
    XSession();
    ~XSession();
    XSession(const XSession &) = delete;
    XSession &operator=(const XSession &) = delete;

    bool ok() const { return display_ != nullptr; }
    const std::string &display_name() const { return name_; }

    // Starts argv on the server, with extra NAME=value settings; its pid.
    pid_t start(const std::vector<std::string> &argv,
                const std::vector<std::string> &environment = {});
    // Waits for a program started here to end; its wait status, or -1 after
    // the deadline.
    int wait_for_exit(pid_t pid, std::chrono::milliseconds deadline);

    // Runs xdotool with args on the server; its exit status.
    int xdotool(const std::vector<std::string> &args);
    // The first shown window whose name is name; 0 when none came up before
    // the deadline.
    unsigned long find_window(const std::string &name, std::chrono::milliseconds deadline);
    // The window's contents; empty when it cannot be read.
    textwin::RgbImage window_picture(unsigned long window);

    // Polls condition until it holds or the deadline passes.
    static bool wait_for(const std::function<bool()> &condition,
                         std::chrono::milliseconds deadline);

  private:
    pid_t server_ = -1;
    std::string name_;
    _XDisplay *display_ = nullptr;
    std::vector<pid_t> started_;
};

#endif
