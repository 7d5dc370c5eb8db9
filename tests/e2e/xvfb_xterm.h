// XvfbXterm: a real xterm on a virtual X display of its own (Xvfb), running
// a program, driven with xdotool as a user's mouse and keyboard would, for
// end-to-end tests.
//
//     XvfbXterm xterm({INPUT_E2E_PROGRAM}, {"INPUT_E2E_LOG=/tmp/..."});
//     ASSERT_TRUE(xterm.ok()) << xterm.error();
//     xterm.click(10, 5);          // the left button on the cell at column 10, row 5
//
// Xvfb picks a free display number; xterm runs with an 80 x 25 window of
// the server's built-in fixed font, no internal border and TERM=xterm. The
// cell under a click is found from the window's size. Everything started is
// ended by the destructor (the XSession's).
#ifndef TEXTWIN_TESTS_E2E_XVFB_XTERM_H
#define TEXTWIN_TESTS_E2E_XVFB_XTERM_H

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

#include "x_session.h"

class XvfbXterm {
  public:
    // Starts the server and the terminal with argv and the environment
    // settings added (NAME=value); ok() tells whether the window came up.
    XvfbXterm(const std::vector<std::string> &argv, const std::vector<std::string> &environment);
    XvfbXterm(const XvfbXterm &) = delete;
    XvfbXterm &operator=(const XvfbXterm &) = delete;

    // Whether Xvfb, xterm and xdotool are installed at all.
    static bool available();
    bool ok() const { return error_.empty(); }
    const std::string &error() const { return error_; }

    // The pointer to the middle of a cell (column, row from 0).
    bool move_to(int col, int row);
    bool click(int col, int row, int button = 1);
    bool press(int button = 1);
    bool release(int button = 1);
    bool type(const std::string &keys); // xdotool type
    // True once xterm has ended (its program ended), waiting at most deadline.
    bool wait_for_exit(std::chrono::milliseconds deadline);

  private:
    bool xdotool(const std::vector<std::string> &arguments, std::string *output = nullptr);
    bool find_window(const std::string &title);

    XSession x_;
    pid_t xterm_ = -1;
    std::string window_;
    int cell_width_ = 0, cell_height_ = 0;
    std::string error_;
};

#endif
