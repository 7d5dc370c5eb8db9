#include "vterm_mirror.h"

#include <vterm.h>

#include "terminal/glyphs.h"
#include <textwin/cp437.h>

using namespace textwin;
using namespace textwin::detail;

namespace {

int settermprop(VTermProp prop, VTermValue *value, void *user) {
    auto *self = static_cast<VtermMirror *>(user);
    if (prop == VTERM_PROP_CURSORVISIBLE) {
        self->cursor_visible = value->boolean != 0;
    } else if (prop == VTERM_PROP_CURSORSHAPE) {
        self->cursor_shape = value->number;
    }
    return 1;
}

const VTermScreenCallbacks kCallbacks = {
    nullptr, nullptr, nullptr, settermprop, nullptr, nullptr, nullptr, nullptr,
};

// What libvterm shows for a character of the VT100 line-drawing set.
char32_t vt100_graphic(char ch) {
    static const char32_t kGraphics[] = {
        U'◆', U'▒', U'␉', U'␌', U'␍', U'␊', U'°', U'±', U'␤', U'␋', U'┘',
        U'┐', U'┌', U'└', U'┼', U'⎺', U'⎻', U'─', U'⎼', U'⎽', U'├', U'┤',
        U'┴', U'┬', U'│', U'⩽', U'⩾', U'π', U'≠', U'£', U'·',
    };
    return ch >= 0x60 && ch <= 0x7E ? kGraphics[ch - 0x60] : static_cast<char32_t>(ch);
}

std::string at(int col, int row) {
    return std::to_string(col) + "," + std::to_string(row);
}

struct Shown {
    char32_t ch;
    int foreground, background; // palette index, -1 for the default
    bool bold, blink, underline, reverse;
};

std::string describe(const Shown &s) {
    return "U+" + std::to_string(static_cast<unsigned>(s.ch)) + " fg " +
           std::to_string(s.foreground) + " bg " + std::to_string(s.background) +
           (s.bold ? " bold" : "") + (s.blink ? " blink" : "") + (s.underline ? " underline" : "") +
           (s.reverse ? " reverse" : "");
}

} // namespace

VtermMirror::VtermMirror(const TerminalCaps &caps, bool utf8, int columns, int rows)
    : caps_(caps), utf8_(utf8), styles_(caps, utf8, true), columns_(columns), rows_(rows) {
    vterm_ = vterm_new(rows, columns);
    vterm_set_utf8(vterm_, utf8 ? 1 : 0);
    screen_ = vterm_obtain_screen(vterm_);
    vterm_screen_set_callbacks(screen_, &kCallbacks, this);
    vterm_screen_enable_altscreen(screen_, 1);
    vterm_screen_reset(screen_, 1);
}

VtermMirror::~VtermMirror() {
    vterm_free(vterm_);
}

void VtermMirror::feed(std::string_view bytes) {
    vterm_input_write(vterm_, bytes.data(), bytes.size());
}

void VtermMirror::resize(int columns, int rows) {
    columns_ = columns;
    rows_ = rows;
    vterm_set_size(vterm_, rows, columns);
}

std::string VtermMirror::mismatch(const SimulatedDisplay &display) {
    const int page = display.active_page();
    view_ = follow_cursor(view_, display.columns(), display.rows(), columns_, rows_,
                          display.cursor_col(page), display.cursor_row(page));
    const bool monochrome = display.mode() == 7;
    // The colours as the display's colour registers and blink switch make them.
    ColourTable colours;
    for (int colour = 0; colour < 16; ++colour) {
        colours[static_cast<size_t>(colour)] = display.attribute_rgb(colour);
    }
    std::array<bool, 256> restyled{};
    styles_.set_colours(colours, display.blink(), restyled);

    const auto shown = [&](int col, int row) {
        VTermScreenCell cell{};
        vterm_screen_get_cell(screen_, VTermPos{row, col}, &cell);
        const auto index = [](const VTermColor &color, bool is_default) {
            if (is_default) {
                return -1;
            }
            if (VTERM_COLOR_IS_INDEXED(&color)) {
                return static_cast<int>(color.indexed.idx);
            }
            return color.rgb.red << 16 | color.rgb.green << 8 | color.rgb.blue;
        };
        return Shown{cell.chars[0] == 0 ? U' ' : static_cast<char32_t>(cell.chars[0]),
                     index(cell.fg, VTERM_COLOR_IS_DEFAULT_FG(&cell.fg)),
                     index(cell.bg, VTERM_COLOR_IS_DEFAULT_BG(&cell.bg)),
                     cell.attrs.bold != 0,
                     cell.attrs.blink != 0,
                     cell.attrs.underline != 0,
                     cell.attrs.reverse != 0};
    };
    const auto glyph = [&](uint8_t code) -> char32_t {
        if (utf8_) {
            return cp437_to_unicode(code);
        }
        const auto letter = static_cast<unsigned char>(vt100_line_drawing_letter(code));
        const char drawn = letter != 0 && letter < 128 ? caps_.line_drawing[letter] : 0;
        if (drawn != 0 && !caps_.enter_acs.empty() && !caps_.exit_acs.empty()) {
            return vt100_graphic(drawn);
        }
        return static_cast<char32_t>(cp437_ascii(code));
    };

    for (int y = 0; y < view_.rows; ++y) {
        for (int x = 0; x < view_.columns; ++x) {
            if (x == columns_ - 1 && y == rows_ - 1 && caps_.auto_margins && !caps_.wrap_glitch) {
                continue; // the front end leaves this cell out
            }
            const Cell cell = display.cell(page, view_.left + x, view_.top + y);
            const CellStyle &style = styles_.style(static_cast<uint8_t>(cell >> 8), monochrome);
            const Shown expected{style.invisible ? U' ' : glyph(cell & 0xFF),
                                 style.foreground,
                                 style.background,
                                 style.bold,
                                 style.blink,
                                 style.underline,
                                 style.reverse};
            const Shown got = shown(x, y);
            if (got.ch != expected.ch || got.foreground != expected.foreground ||
                got.background != expected.background || got.bold != expected.bold ||
                got.blink != expected.blink || got.underline != expected.underline ||
                got.reverse != expected.reverse) {
                return "display cell " + at(view_.left + x, view_.top + y) + " (" +
                       std::to_string(cell) + ") shown at " + at(x, y) + " as " + describe(got) +
                       ", expected " + describe(expected);
            }
        }
    }
    // Around the viewport: blanks, or the status line.
    const std::string status =
        view_.status_line ? hidden_part_message(view_, display.columns(), display.rows()) : "";
    for (int y = 0; y < rows_; ++y) {
        for (int x = y < view_.rows ? view_.columns : 0; x < columns_; ++x) {
            const bool on_status = view_.status_line && y == rows_ - 1;
            const char32_t expected = on_status && x < static_cast<int>(status.size())
                                          ? static_cast<char32_t>(status[static_cast<size_t>(x)])
                                          : U' ';
            if (x == columns_ - 1 && y == rows_ - 1) {
                continue; // the status line may leave the last cell out
            }
            if (shown(x, y).ch != expected) {
                return "terminal cell " + at(x, y) + " shows U+" +
                       std::to_string(static_cast<unsigned>(shown(x, y).ch)) + ", expected U+" +
                       std::to_string(static_cast<unsigned>(expected));
            }
        }
    }

    const int col = display.cursor_col(page) - view_.left;
    const int row = display.cursor_row(page) - view_.top;
    CursorLook look = cursor_look(display.cursor_start(), display.cursor_end(), display.mode());
    if (col < 0 || col >= view_.columns || row < 0 || row >= view_.rows) {
        look = CursorLook::kHidden;
    }
    if (cursor_visible != (look != CursorLook::kHidden)) {
        return std::string("cursor ") + (cursor_visible ? "shown" : "hidden") + ", shape " +
               std::to_string(display.cursor_start()) + ".." + std::to_string(display.cursor_end());
    }
    if (look == CursorLook::kHidden) {
        return {};
    }
    VTermPos pos{};
    vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &pos);
    if (pos.col != col || pos.row != row) {
        return "cursor at " + at(pos.col, pos.row) + ", expected " + at(col, row);
    }
    if (!caps_.set_cursor_style.empty()) {
        const int shape = look == CursorLook::kBlock ? VTERM_PROP_CURSORSHAPE_BLOCK
                                                     : VTERM_PROP_CURSORSHAPE_UNDERLINE;
        if (cursor_shape != shape) {
            return look == CursorLook::kBlock ? "cursor not a block" : "cursor not an underline";
        }
    }
    return {};
}
