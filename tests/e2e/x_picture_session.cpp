/*
 * Finds windows on a test's X server by title and copies their pixels into an RGB image over an
 * Xlib connection. The base class must have its server up first, since the connection is opened to
 * the display name it obtained. The search polls the window tree until its deadline, and the
 * window id it yields is what the picture step takes. Requests can fail while windows come and go,
 * so failures turn into another poll, 0 or an empty image.
 */
#include "x_picture_session.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

XPictureSession::XPictureSession() {
    // The unqualified ok() would test display_, which is still null here, so the base's check is
    // named explicitly.
    if (!XSession::ok()) {
        return;
    }
    display_ = XOpenDisplay(display_name().c_str());
    // A window found by XQueryTree may be gone by the next request (the
    // program under test makes and drops windows as it starts); Xlib's
    // default handler would end the test for that.
    XSetErrorHandler([](Display *, XErrorEvent *) { return 0; });
}

XPictureSession::~XPictureSession() {
    // The base destructor, which ends the server, runs after this body, so the connection closes
    // while its server still exists.
    if (display_ != nullptr) {
        XCloseDisplay(display_);
    }
}

unsigned long XPictureSession::find_window(const std::string &name,
                                           std::chrono::milliseconds deadline) {
    unsigned long found = 0;
    wait_for(
        [&] {
            Window root_return, parent;
            Window *children = nullptr;
            unsigned count = 0;
            if (XQueryTree(display_, DefaultRootWindow(display_), &root_return, &parent, &children,
                           &count) == 0) {
                return false;
            }
            for (unsigned i = 0; i < count && found == 0; i++) {
                char *window_name = nullptr;
                XWindowAttributes attributes;
                if (XFetchName(display_, children[i], &window_name) != 0 &&
                    window_name != nullptr && name == window_name &&
                    XGetWindowAttributes(display_, children[i], &attributes) &&
                    attributes.map_state == IsViewable) {
                    found = children[i];
                }
                if (window_name != nullptr) {
                    XFree(window_name);
                }
            }
            if (children != nullptr) {
                XFree(children);
            }
            return found != 0;
        },
        deadline);
    return found;
}

textwin::RgbImage XPictureSession::window_picture(unsigned long window) {
    textwin::RgbImage picture;
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display_, window, &attributes) == 0) {
        return picture;
    }
    XImage *image = XGetImage(display_, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (image == nullptr) {
        return picture;
    }
    picture.width = attributes.width;
    picture.height = attributes.height;
    for (int y = 0; y < picture.height; y++) {
        for (int x = 0; x < picture.width; x++) {
            const unsigned long pixel = XGetPixel(image, x, y);
            // The shifts fit 8-bit channels laid out as 0xRRGGBB: pixel 0x336699 is stored as
            // 0x33, 0x66, 0x99.
            picture.pixels.push_back(static_cast<uint8_t>((pixel & image->red_mask) >> 16));
            picture.pixels.push_back(static_cast<uint8_t>((pixel & image->green_mask) >> 8));
            picture.pixels.push_back(static_cast<uint8_t>(pixel & image->blue_mask));
        }
    }
    XDestroyImage(image);
    return picture;
}
