/*
 * Renders one page of a simulated display as a string, either plain UTF-8 or with ANSI colour
 * sequences. Both forms walk the grid row by row, convert the low byte of each cell and end each
 * row with a newline. They read the cells directly rather than through the video services, so the
 * cursor stays put. A page the display does not have gives an empty string.
 */
#include <textwin/page_dump.h>

#include <textwin/attributes.h>
#include <textwin/cp437.h>

namespace textwin {

namespace {

bool page_exists(const SimulatedDisplay &display, int page) {
    return page >= 0 && page < display.pages();
}

// "\x1b[0;FG;BG[;5]m": the foreground one of the 16 colours (30-37, bright
// 90-97), the background one of 40-47, blink as 5.
std::string sgr(uint8_t attribute) {
    const int foreground = tw_ansi_colour(tw_attr_foreground(attribute));
    // The leading 0 resets everything, or blink would carry over from the attribute before.
    std::string out = "\x1b[0;";
    // Foreground 12 gives 94, foreground 4 gives 34.
    out += std::to_string(tw_colour_is_bright(foreground) ? 90 + foreground - 8 : 30 + foreground);
    out += ';';
    out += std::to_string(40 + tw_ansi_colour(tw_attr_background(attribute)));
    if (tw_attr_blinks(attribute)) {
        out += ";5";
    }
    out += 'm';
    return out;
}

} // namespace

std::string page_text(const SimulatedDisplay &display, int page) {
    std::string out;
    if (!page_exists(display, page)) {
        return out;
    }
    for (int row = 0; row < display.rows(); ++row) {
        for (int col = 0; col < display.columns(); ++col) {
            out += cp437_to_utf8(display.cell(page, col, row) & 0xFF);
        }
        out += '\n';
    }
    return out;
}

std::string page_ansi(const SimulatedDisplay &display, int page) {
    std::string out;
    if (!page_exists(display, page)) {
        return out;
    }
    for (int row = 0; row < display.rows(); ++row) {
        int drawn_attribute = -1; // none yet on this row
        for (int col = 0; col < display.columns(); ++col) {
            const Cell cell = display.cell(page, col, row);
            const int attribute = cell >> 8;
            // No attribute equals -1, so each row opens with its own sequence, needed after the
            // reset that ends the row before.
            if (attribute != drawn_attribute) {
                out += sgr(static_cast<uint8_t>(attribute));
                drawn_attribute = attribute;
            }
            out += cp437_to_utf8(cell & 0xFF);
        }
        out += "\x1b[0m\n";
    }
    return out;
}

} // namespace textwin
