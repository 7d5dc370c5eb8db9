// XSession: an X server of the test's own (Xvfb, on a display number it
// picks itself), programs started on it and xdotool run against it.
//
//     XSession x;
//     pid_t program = x.start({PROGRAM, "--window"});
//     x.xdotool({"key", "--window", ..., "space"});
//     int status = x.wait_for_exit(program, 10s);
//
// Waits end at a deadline, never after a fixed sleep. Everything started
// is ended when the session goes. No Xlib: the picture of a window is
// XPictureSession's.
#ifndef TEXTWIN_TESTS_E2E_X_SESSION_H
#define TEXTWIN_TESTS_E2E_X_SESSION_H

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

class XSession {
  public:
    // Starts Xvfb with one 1024 x 768 screen of 24-bit colour; ok() tells
    // whether it came up.
    XSession();
    ~XSession();
    XSession(const XSession &) = delete;
    XSession &operator=(const XSession &) = delete;

    // Whether program is an executable on PATH.
    static bool installed(const std::string &program);
    bool ok() const { return !name_.empty(); }
    const std::string &display_name() const { return name_; }

    // Starts argv on the server, with extra NAME=value settings; its pid.
    pid_t start(const std::vector<std::string> &argv,
                const std::vector<std::string> &environment = {});
    // Waits for a program started here to end; its wait status, or -1 after
    // the deadline.
    int wait_for_exit(pid_t pid, std::chrono::milliseconds deadline);

    // Runs xdotool with args on the server; its exit status (-1 when it did
    // not run or end), its standard output into output when given.
    int xdotool(const std::vector<std::string> &args, std::string *output = nullptr);

    // Polls condition until it holds or the deadline passes.
    static bool wait_for(const std::function<bool()> &condition,
                         std::chrono::milliseconds deadline);

  private:
    pid_t server_ = -1;
    std::string name_;
    std::vector<pid_t> started_;
};

#endif
