// Pictures of a rectangle of a simulated display page, one line per row,
// with the blanks at the end of each row left off.
#ifndef TEXTWIN_TESTS_DEMO_SCREEN_PICTURE_H
#define TEXTWIN_TESTS_DEMO_SCREEN_PICTURE_H

#include <map>
#include <string>

#include <textwin/simulated_display.h>

struct ScreenRect {
    int left = 0, top = 0, width = 80, height = 25;
};

// Printable ASCII as itself, the single-line box drawing characters of code
// page 437 as their Unicode box characters (UTF-8), every other code as '?'.
// Trailing spaces are dropped.
std::string glyph_picture(const textwin::SimulatedDisplay &display, int page, ScreenRect rect = {});

// One character per cell from legend by the cell's attribute, '?' for an
// attribute not in it. Trailing cells whose attribute maps to ' ' are
// dropped.
std::string attr_picture(const textwin::SimulatedDisplay &display, int page,
                         const std::map<int, char> &legend, ScreenRect rect = {});

#endif
