/*
 * Renders part of a display page as text, so that a whole screen can be compared with one string.
 * Both picture functions walk the rectangle row by row and take one half of each cell, the low
 * byte for the character or the high byte for the attribute. They hand each finished row to
 * end_row, which trims and appends it.
 */
#include "screen_picture.h"

using namespace textwin;

namespace {

std::string box_glyph(int code) {
    switch (code) {
    case 0xB3:
        return "│";
    case 0xBF:
        return "┐";
    case 0xC0:
        return "└";
    case 0xC4:
        return "─";
    case 0xD9:
        return "┘";
    case 0xDA:
        return "┌";
    default:
        return code >= 0x20 && code < 0x7F ? std::string(1, static_cast<char>(code)) : "?";
    }
}

void end_row(std::string &picture, std::string row) {
    // On an all-blank row the search gives npos, and npos + 1 wraps to 0, so the whole row goes
    // and an empty line remains.
    row.erase(row.find_last_not_of(' ') + 1);
    picture += row;
    picture += '\n';
}

} // namespace

std::string glyph_picture(const SimulatedDisplay &display, int page, ScreenRect rect) {
    std::string picture;
    for (int row = rect.top; row < rect.top + rect.height; ++row) {
        std::string line;
        for (int col = rect.left; col < rect.left + rect.width; ++col) {
            line += box_glyph(display.cell(page, col, row) & 0xFF);
        }
        end_row(picture, line);
    }
    return picture;
}

std::string attr_picture(const SimulatedDisplay &display, int page,
                         const std::map<int, char> &legend, ScreenRect rect) {
    std::string picture;
    for (int row = rect.top; row < rect.top + rect.height; ++row) {
        std::string line;
        for (int col = rect.left; col < rect.left + rect.width; ++col) {
            const auto found = legend.find(display.cell(page, col, row) >> 8);
            line += found != legend.end() ? found->second : '?';
        }
        end_row(picture, line);
    }
    return picture;
}
