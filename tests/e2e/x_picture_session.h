// XPictureSession: an XSession that also reads the server with Xlib:
// windows found by name and pictures of them taken with XGetImage.
//
//     XPictureSession x;
//     x.start({PROGRAM, "--window"});
//     const unsigned long window = x.find_window("textwin-demo", 10s);
//     RgbImage shown = x.window_picture(window);
#ifndef TEXTWIN_TESTS_E2E_X_PICTURE_SESSION_H
#define TEXTWIN_TESTS_E2E_X_PICTURE_SESSION_H

#include <chrono>
#include <string>

#include "x_session.h"
#include <textwin/pixels.h>

struct _XDisplay;

class XPictureSession : public XSession {
  public:
    // Starts the server and connects to it; ok() tells whether both worked.
    XPictureSession();
    ~XPictureSession();

    bool ok() const { return display_ != nullptr; }

    // The first shown window whose name is name; 0 when none came up before
    // the deadline.
    unsigned long find_window(const std::string &name, std::chrono::milliseconds deadline);
    // The window's contents; empty when it cannot be read.
    textwin::RgbImage window_picture(unsigned long window);

  private:
    _XDisplay *display_ = nullptr;
};

#endif
