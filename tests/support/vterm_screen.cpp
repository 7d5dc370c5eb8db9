/*
 * Runs a libvterm terminal in memory and reads back what it shows. Bytes fed in change libvterm's
 * own cell grid, while callbacks keep the cursor's look, the screen in use and the bell count in
 * the object's members. Reading combines both: cells and cursor position are asked of libvterm on
 * demand, the rest comes from the members. A snapshot gathers all of this except the bell count,
 * the cursor blink and the alternate screen flag.
 */
#include "vterm_screen.h"

#include <vterm.h>

#include <textwin/cp437.h>

struct VtermScreenCallbacks {
    static int settermprop(VTermProp prop, VTermValue *value, void *user) {
        auto *self = static_cast<VtermScreen *>(user);
        switch (prop) {
        case VTERM_PROP_CURSORVISIBLE:
            self->cursor_visible_ = value->boolean != 0;
            break;
        case VTERM_PROP_CURSORBLINK:
            self->cursor_blink_ = value->boolean != 0;
            break;
        case VTERM_PROP_ALTSCREEN:
            self->alternate_screen_ = value->boolean != 0;
            break;
        case VTERM_PROP_CURSORSHAPE:
            self->cursor_shape_ =
                value->number == VTERM_PROP_CURSORSHAPE_UNDERLINE  ? CursorShape::kUnderline
                : value->number == VTERM_PROP_CURSORSHAPE_BAR_LEFT ? CursorShape::kBar
                                                                   : CursorShape::kBlock;
            break;
        default:
            break;
        }
        // Returned for properties not tracked here as well, because libvterm takes 0 as a refusal
        // and would not apply the change.
        return 1;
    }
    static int bell(void *user) {
        ++static_cast<VtermScreen *>(user)->bells_;
        return 1;
    }
    static void output(const char *bytes, size_t length, void *user) {
        auto *self = static_cast<VtermScreen *>(user);
        // Replies of the terminal to queries in its input; they are dropped when no handler is
        // set. The view is valid only during the call.
        if (self->answer_) {
            self->answer_(std::string_view(bytes, length));
        }
    }
};

namespace {

// The entries are positional and must follow libvterm's order of members; a null entry means the
// event is not wanted.
const VTermScreenCallbacks kScreenCallbacks = {
    nullptr, nullptr, nullptr, VtermScreenCallbacks::settermprop, VtermScreenCallbacks::bell,
    nullptr, nullptr, nullptr,
};

} // namespace

// Outside the screen this gives a default cell, so callers may probe past the edges.
ShownCell ShownScreen::cell(int col, int row) const {
    if (col < 0 || col >= columns || row < 0 || row >= rows) {
        return {};
    }
    return cells[static_cast<size_t>(row * columns + col)];
}

std::string ShownScreen::row_text(int row) const {
    std::string text;
    for (int col = 0; col < columns; ++col) {
        text += textwin::utf8(cell(col, row).ch);
    }
    return text;
}

VtermScreen::VtermScreen(int columns, int rows, bool utf8) : columns_(columns), rows_(rows) {
    // libvterm takes rows before columns, the reverse of the order used here.
    vterm_ = vterm_new(rows, columns);
    vterm_set_utf8(vterm_, utf8 ? 1 : 0);
    vterm_output_set_callback(vterm_, VtermScreenCallbacks::output, this);
    screen_ = vterm_obtain_screen(vterm_);
    vterm_screen_set_callbacks(screen_, &kScreenCallbacks, this);
    vterm_screen_enable_altscreen(screen_, 1);
    // The hard reset comes after the callbacks are set, so the cursor properties libvterm reports
    // during it reach the members.
    vterm_screen_reset(screen_, 1);
}

VtermScreen::~VtermScreen() {
    // This frees the screen and state layers too, which belong to the terminal.
    vterm_free(vterm_);
}

void VtermScreen::feed(std::string_view bytes) {
    vterm_input_write(vterm_, bytes.data(), bytes.size());
}

void VtermScreen::resize(int columns, int rows) {
    // The members must change along with libvterm's size, as they bound cell() and shape the
    // snapshot.
    columns_ = columns;
    rows_ = rows;
    vterm_set_size(vterm_, rows, columns);
}

ShownCell VtermScreen::cell(int col, int row) const {
    ShownCell result;
    if (col < 0 || col >= columns_ || row < 0 || row >= rows_) {
        return result;
    }
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen_, VTermPos{row, col}, &cell);
    // A cell never written or erased holds 0 and counts as a blank. Of a character with combining
    // marks only the base is kept.
    result.ch = cell.chars[0] == 0 ? U' ' : static_cast<char32_t>(cell.chars[0]);
    const auto convert = [&](VTermColor color, bool foreground) {
        ShownColour out;
        // Default and palette markers must be read before the conversion below, which overwrites
        // the colour with plain RGB. The parameter is a copy, so that stays local. All three forms
        // are kept because a comparison may need the palette number rather than its RGB value.
        out.is_default =
            foreground ? VTERM_COLOR_IS_DEFAULT_FG(&color) : VTERM_COLOR_IS_DEFAULT_BG(&color);
        if (VTERM_COLOR_IS_INDEXED(&color)) {
            out.index = color.indexed.idx;
        }
        vterm_screen_convert_color_to_rgb(screen_, &color);
        out.rgb = static_cast<uint32_t>(color.rgb.red) << 16 |
                  static_cast<uint32_t>(color.rgb.green) << 8 | color.rgb.blue;
        return out;
    };
    result.foreground = convert(cell.fg, true);
    result.background = convert(cell.bg, false);
    result.bold = cell.attrs.bold != 0;
    result.underline = cell.attrs.underline != 0;
    result.blink = cell.attrs.blink != 0;
    result.reverse = cell.attrs.reverse != 0;
    return result;
}

ShownScreen VtermScreen::shown() const {
    ShownScreen shown;
    shown.columns = columns_;
    shown.rows = rows_;
    shown.cells.reserve(static_cast<size_t>(columns_ * rows_));
    for (int row = 0; row < rows_; ++row) {
        for (int col = 0; col < columns_; ++col) {
            shown.cells.push_back(cell(col, row));
        }
    }
    shown.cursor_col = cursor_col();
    shown.cursor_row = cursor_row();
    shown.cursor_visible = cursor_visible_;
    shown.cursor_shape = cursor_shape_;
    return shown;
}

int VtermScreen::cursor_col() const {
    VTermPos pos{};
    // Asked of the state layer each time, so no cursor movement callback is needed.
    vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &pos);
    return pos.col;
}

int VtermScreen::cursor_row() const {
    VTermPos pos{};
    vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &pos);
    return pos.row;
}
