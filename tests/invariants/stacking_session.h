// Random sessions of stacked windows on an 80 x 25 display with two pages,
// checked after every operation against a reference model: each window's
// own contents come from the same window alone on a display of its own
// (unstacked, the slow obvious way), and the page must equal the screen as
// it was before the first window opened with every shown window's contents
// laid over it from the bottom of its page's order up.
//
// The operations are open (frames partly off the screen included, frames so
// far out that their positions pass 32767, and opens short of memory, which must return NULL with
// nothing changed), close at any depth, raise, lower, hide, show, move of any window, output,
// clearing, line and character edits, cursor keys and read-back, into any window of either page,
// shown, covered or hidden. After every step:
// - each page equals the composition of the model;
// - each window's results, read-backs and cursor equal its lone twin's;
// - win_window_at answers as the model's topmost shown frame;
// - an operation on a hidden window leaves every hardware cursor;
// and at the end, the windows closed in a random order, the display shows
// the screen (as it was before the first window opened, with the direct
// writes to it) and the cursors are as they were, and every block the
// library took is given back.
//
// The same generator drives the randomized test and the stacking fuzz target.
#ifndef TEXTWIN_TESTS_STACKING_SESSION_H
#define TEXTWIN_TESTS_STACKING_SESSION_H

#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct StackingResult {
    // The first check that failed, with the operations that led to it;
    // empty when every check held.
    std::string failure;
    int operations = 0;
    int deepest_stack = 0;
    // The kinds of operation the session never performed.
    std::vector<std::string> not_performed;
};

// Runs operations decoded from bytes until they run out or max_operations
// are done or a check fails, then closes the open windows in an order the
// bytes choose (the first window on top of the stack closes last if they
// have run out) and checks the display.
StackingResult run_stacking_session(std::span<const uint8_t> bytes, int max_operations);

#endif
