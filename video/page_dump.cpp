#include <textwin/page_dump.h>

#include <textwin/cp437.h>

namespace textwin {

namespace {

bool page_exists(const SimulatedDisplay &display, int page) {
    return page >= 0 && page < display.pages();
}

// CGA colours are IRGB (bit 0 blue), ANSI colours BGR (bit 0 red).
int ansi_color(int cga) {
    return ((cga & 1) << 2) | (cga & 2) | ((cga & 4) >> 2);
}

std::string sgr(uint8_t attribute) {
    const int foreground = attribute & 0x0F;
    const int background = (attribute >> 4) & 0x07;
    std::string out = "\x1b[0;";
    out += std::to_string((foreground & 8 ? 90 : 30) + ansi_color(foreground & 7));
    out += ';';
    out += std::to_string(40 + ansi_color(background));
    if (attribute & 0x80) {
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
