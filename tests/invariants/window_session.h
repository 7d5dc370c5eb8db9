// Random sessions of window operations on a simulated display, checked
// against what every caller of the window library relies on.
//
// Windows nest and overlap and close in the reverse order of opening; now
// and then a frame lies partly or wholly off the screen, has a size below
// 1 x 1, or the page or the video mode changes while windows are open;
// window cursors, offsets and attributes are set to any value, as callers
// may. Frames on the screen are checked exactly; the rest is held to what is
// true whatever a position off the grid addresses, so that the checks hold
// on a display that drops such positions and on one that, like the PC's
// video memory, maps them to memory of its pages:
//
// Always, whatever the geometry, page or mode:
// - no memory error and no endless loop (the sanitizers and the fuzzer's
//   timeout watch these);
// - every status is one of the nine WinStatus values, win_cursor_key gives 0
//   or refuses with -1, and win_move refuses any window but the one opened
//   last with nothing changed;
// - closing a window puts back, as the video services read them, the cells
//   of its frame rectangle as they read when it opened (or, after a move, as
//   its save-under holds them), and the hardware cursor; only a mode change
//   since the window opened lifts this, since a mode change remaps the grid;
// - the UTF-8 reads never write past the buffer, always end it with NUL and
//   give a prefix of the text the length they return says; the page text
//   leaves the cursor where it was;
// - win_open short of memory returns NULL with nothing drawn, and every block
//   the library takes is given back.
//
// While every open frame lies on the grid as the services see it (each
// position taken by its low byte, without wrapping past column or row 255)
// and neither page nor mode has changed since the first of them opened:
// - no cell outside the area an operation may write changes (the interior
//   of the window it was asked of; the frame rectangle for open and close;
//   both frames for a move), and none outside every open frame differs from
//   before the first window opened;
// - the reads return what the page shows;
// - a move shows the window's frame and contents at the new place and the
//   screen without the window everywhere else, with that screen's cells at
//   the new place as its save-under;
// - once every window has closed, the whole display (all pages, cursors and
//   cursor shape) is as it was before the first one opened.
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
