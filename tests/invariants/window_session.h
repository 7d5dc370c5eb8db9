// Random sessions of window operations on a simulated display, checked
// against what every caller of the window library relies on:
//
// - closing a window puts its frame rectangle and the hardware cursor back
//   exactly as they were when it opened, so once every window has closed the
//   whole display (all pages, cursors and cursor shape) is as it was before
//   the first one opened;
// - no cell outside the frame rectangles of the open windows ever changes;
// - every status is one of the nine WinStatus values, win_cursor_key gives 0
//   or refuses with -1, and the reads return what the page shows;
// - win_open short of memory returns NULL with nothing drawn, and every
//   block the library takes is given back.
//
// The windows keep the preconditions (frame on the screen, size at least
// 1 x 1), nest and overlap, and close in the reverse order of opening; the
// page changes only through scr_select_page while no window is open. Window
// cursors, offsets and attributes are set to any value, as callers may.
//
// The same generator drives the deterministic invariant test and the window
// fuzz target.
#ifndef TEXTWIN_TESTS_WINDOW_SESSION_H
#define TEXTWIN_TESTS_WINDOW_SESSION_H

#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct SessionGeometry {
    int mode;
    int columns; // at least 3, at most 256
    int rows;    // at least 3, at most 256
};

struct SessionResult {
    // The first invariant that broke, with the operations that led to it;
    // empty when every check held.
    std::string failure;
    int operations = 0;
    int deepest_nesting = 0;
    // The kinds of operation the session never performed.
    std::vector<std::string> not_performed;
};

// Runs operations decoded from bytes on a fresh display of the geometry,
// until the bytes run out, max_operations are done or a check fails; then
// closes the windows still open, in reverse order, and checks the display.
SessionResult run_window_session(const SessionGeometry &geometry, std::span<const uint8_t> bytes,
                                 int max_operations);

// The geometry from the first three bytes, then the operations from the rest.
SessionResult run_window_session(std::span<const uint8_t> bytes);

#endif
