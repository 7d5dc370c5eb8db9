#include "terminal_picture.h"

#include <array>

#include "terminal/cell_style.h"
#include "terminal/glyphs.h"
#include <textwin/attributes.h>
#include <textwin/cp437.h>
#include <textwin/video_modes.h>

using namespace textwin;
using namespace textwin::detail;

namespace {

// What the terminal shows for a letter of the VT100 line-drawing set.
char32_t vt100_graphic(unsigned char ch) {
    static const char32_t kGraphics[] = {
        U'◆', U'▒', U'␉', U'␌', U'␍', U'␊', U'°', U'±', U'␤', U'␋', U'┘',
        U'┐', U'┌', U'└', U'┼', U'⎺', U'⎻', U'─', U'⎼', U'⎽', U'├', U'┤',
        U'┴', U'┬', U'│', U'⩽', U'⩾', U'π', U'≠', U'£', U'·',
    };
    return ch >= 0x60 && ch <= 0x7E ? kGraphics[ch - 0x60] : static_cast<char32_t>(ch);
}

// What a terminal with the description caps offers for the page, and the
// glyphs of the codes met so far (0: not yet looked up).
struct Offer {
    ColorTier tier;
    bool can_bold, can_blink, can_underline, can_reverse;
    bool utf8;
    bool line_drawing;
    std::array<char32_t, 256> glyphs{};
};

char32_t glyph(uint8_t code, const TerminalCaps &caps, Offer &offer) {
    char32_t &known = offer.glyphs[code];
    if (known != 0) {
        return known;
    }
    if (offer.utf8) {
        return known = cp437_to_unicode(code);
    }
    const auto letter = static_cast<unsigned char>(vt100_line_drawing_letter(code));
    const auto drawn =
        static_cast<unsigned char>(letter != 0 && letter < 128 ? caps.line_drawing[letter] : 0);
    // A description's glyph that is a control byte (C0, DEL, C1) is never sent.
    const bool printable = drawn >= 0x20 && drawn != 0x7F && (drawn < 0x80 || drawn >= 0xA0);
    return known = printable && offer.line_drawing ? vt100_graphic(drawn)
                                                   : static_cast<char32_t>(cp437_ascii(code));
}

// The terminal's number for PC colour 0-15 shown as rgb: for the CGA's own
// colour the ANSI colours in 16 or 8 (intensity dropped), the palette entry
// or RGB value the front end picks in the larger tiers; for a colour the
// colour registers changed, the nearest the terminal has.
int terminal_colour(int colour, uint32_t rgb, ColorTier tier) {
    if (tier != ColorTier::kNone && rgb != kCgaColours[static_cast<size_t>(colour)]) {
        return terminal_color(colour, rgb, tier);
    }
    switch (tier) {
    case ColorTier::k16:
        return tw_ansi_colour(colour);
    case ColorTier::k8:
        return tw_ansi_colour(colour) & 0x7;
    case ColorTier::k256:
    case ColorTier::kTrueColor:
        return terminal_color(colour, tier);
    case ColorTier::kNone:
        break;
    }
    return -1;
}

// The cell showing code in attribute: in colour, the foreground and
// background in the terminal's colours, bit 7 blinking where the terminal
// blinks and brightening the background where it does not, the bright
// foreground as bold with 8 colours; in monochrome, the MDA's meaning.
PictureCell styled(uint8_t code, uint8_t attribute, const ShownPage &page, bool monochrome,
                   const TerminalCaps &caps, Offer &offer) {
    PictureCell cell;
    cell.has_look = true;
    const int foreground = tw_attr_foreground(attribute);
    int background = tw_attr_background(attribute);
    const bool blinks = tw_attr_blinks(attribute) != 0;
    if (monochrome || offer.tier == ColorTier::kNone) {
        const int shade = foreground & 0x7; // the intensity bit is bold
        cell.bold = tw_colour_is_bright(foreground) != 0 && offer.can_bold;
        cell.blink = blinks && offer.can_blink;
        cell.underline = shade == TW_BLUE && background == TW_BLACK && offer.can_underline;
        cell.reverse = shade == TW_BLACK && background == TW_LIGHT_GREY && offer.can_reverse;
        const bool invisible = shade == TW_BLACK && background == TW_BLACK;
        cell.ch = invisible ? U' ' : glyph(code, caps, offer);
        return cell;
    }
    if (blinks) {
        if (offer.can_blink && page.blink) {
            cell.blink = true;
        } else {
            background |= 0x8;
        }
    }
    cell.ch = glyph(code, caps, offer);
    cell.foreground =
        terminal_colour(foreground, page.colours[static_cast<size_t>(foreground)], offer.tier);
    cell.background =
        terminal_colour(background, page.colours[static_cast<size_t>(background)], offer.tier);
    cell.bold =
        offer.tier == ColorTier::k8 && tw_colour_is_bright(foreground) != 0 && offer.can_bold;
    return cell;
}

std::string at(int col, int row) {
    return std::to_string(col) + "," + std::to_string(row);
}

std::string describe(char32_t ch, int foreground, int background, bool bold, bool blink,
                     bool underline, bool reverse) {
    return "U+" + std::to_string(static_cast<unsigned>(ch)) + " fg " + std::to_string(foreground) +
           " bg " + std::to_string(background) + (bold ? " bold" : "") + (blink ? " blink" : "") +
           (underline ? " underline" : "") + (reverse ? " reverse" : "");
}

} // namespace

TerminalPicture terminal_picture(const ShownPage &page, const TerminalCaps &caps, bool utf8,
                                 int columns, int rows, const Viewport &view) {
    const bool has_colours =
        caps.colors >= 8 && !caps.foreground_color.empty() && !caps.background_color.empty();
    // True colour where the description says so (a 2^24-colour entry, the
    // RGB or Tc flag, or COLORTERM), else the tier of its colour count.
    const ColorTier tier = !has_colours         ? ColorTier::kNone
                           : caps.direct_colour ? ColorTier::kTrueColor
                                                : color_tier(caps.colors);
    Offer offer{tier,
                !caps.bold.empty(),
                !caps.blink.empty(),
                !caps.underline.empty(),
                !caps.reverse.empty(),
                utf8,
                !caps.enter_acs.empty() && !caps.exit_acs.empty()};
    const bool monochrome = video_mode_is_monochrome(page.mode);
    // Without xenl, writing the last cell of an auto-margin terminal
    // scrolls it: the front end leaves that cell out.
    const bool last_cell_left_out = caps.auto_margins && !caps.wrap_glitch;

    TerminalPicture picture;
    picture.columns = columns;
    picture.rows = rows;
    picture.direct_colour = offer.tier == ColorTier::kTrueColor;
    picture.cells.resize(static_cast<size_t>(columns * rows));
    const std::string status =
        view.status_line ? hidden_part_message(view, page.columns, page.rows) : "";
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < columns; ++x) {
            PictureCell &shown = picture.cells[static_cast<size_t>(y * columns + x)];
            const bool last = x == columns - 1 && y == rows - 1;
            if (x < view.columns && y < view.rows) {
                const int col = view.left + x, row = view.top + y;
                const Cell cell = page.cell(col, row);
                shown = styled(static_cast<uint8_t>(cell & 0xFF), static_cast<uint8_t>(cell >> 8),
                               page, monochrome, caps, offer);
                shown.page_col = col;
                shown.page_row = row;
                shown.cell = cell;
                shown.checked = !(last && last_cell_left_out);
                continue;
            }
            // Around the part in view: blanks, or the status line, which
            // may leave its last cell out.
            const bool on_status = view.status_line && y == rows - 1;
            shown.ch = on_status && x < static_cast<int>(status.size())
                           ? static_cast<char32_t>(status[static_cast<size_t>(x)])
                           : U' ';
            shown.checked = !(last && (view.status_line || last_cell_left_out));
        }
    }

    // The cursor: hidden by bit 5 of its start line or a start below its
    // end, a block where it covers more than half of the cell's scan lines,
    // else an underline; hidden too outside the part in view.
    const VideoMode *mode = video_mode(video_mode_number(page.mode));
    const int cell_lines = mode != nullptr ? mode->cell_lines : 8;
    const int col = page.cursor_col - view.left, row = page.cursor_row - view.top;
    picture.cursor_visible = page.cursor_start <= page.cursor_end && page.cursor_start < 0x20 &&
                             col >= 0 && col < view.columns && row >= 0 && row < view.rows;
    picture.cursor_col = col;
    picture.cursor_row = row;
    picture.cursor_shape = (page.cursor_end - page.cursor_start + 1) * 2 > cell_lines
                               ? CursorShape::kBlock
                               : CursorShape::kUnderline;
    picture.cursor_hideable = !caps.cursor_invisible.empty();
    picture.cursor_shape_checked = !caps.set_cursor_style.empty();
    picture.cursor_text = "shape " + std::to_string(page.cursor_start) + ".." +
                          std::to_string(page.cursor_end) + " at " +
                          at(page.cursor_col, page.cursor_row);
    return picture;
}

std::string picture_mismatch(const ShownScreen &screen, const TerminalPicture &picture) {
    if (screen.columns != picture.columns || screen.rows != picture.rows) {
        return "terminal of " + at(screen.columns, screen.rows) + ", expected " +
               at(picture.columns, picture.rows);
    }
    const auto number = [&](const ShownColour &colour) {
        if (colour.is_default) {
            return -1;
        }
        if (colour.index >= 0) {
            return colour.index;
        }
        return picture.direct_colour ? static_cast<int>(colour.rgb) : -2;
    };
    for (int y = 0; y < picture.rows; ++y) {
        for (int x = 0; x < picture.columns; ++x) {
            const PictureCell &expected = picture.cell(x, y);
            const ShownCell got = screen.cell(x, y);
            if (!expected.checked) {
                continue;
            }
            if (!expected.has_look) {
                if (got.ch != expected.ch) {
                    return "terminal cell " + at(x, y) + " shows U+" +
                           std::to_string(static_cast<unsigned>(got.ch)) + ", expected U+" +
                           std::to_string(static_cast<unsigned>(expected.ch));
                }
                continue;
            }
            const int foreground = number(got.foreground), background = number(got.background);
            if (got.ch != expected.ch || foreground != expected.foreground ||
                background != expected.background || got.bold != expected.bold ||
                got.blink != expected.blink || got.underline != expected.underline ||
                got.reverse != expected.reverse) {
                return "display cell " + at(expected.page_col, expected.page_row) + " (" +
                       std::to_string(expected.cell) + ") shown at " + at(x, y) + " as " +
                       describe(got.ch, foreground, background, got.bold, got.blink, got.underline,
                                got.reverse) +
                       ", expected " +
                       describe(expected.ch, expected.foreground, expected.background,
                                expected.bold, expected.blink, expected.underline,
                                expected.reverse);
            }
        }
    }
    if (screen.cursor_visible != picture.cursor_visible &&
        (picture.cursor_visible || picture.cursor_hideable)) {
        return std::string("cursor ") + (screen.cursor_visible ? "shown" : "hidden") +
               ", display " + picture.cursor_text;
    }
    if (!picture.cursor_visible) {
        return {};
    }
    if (screen.cursor_col != picture.cursor_col || screen.cursor_row != picture.cursor_row) {
        return "cursor at " + at(screen.cursor_col, screen.cursor_row) + ", expected " +
               at(picture.cursor_col, picture.cursor_row);
    }
    if (picture.cursor_shape_checked && screen.cursor_shape != picture.cursor_shape) {
        return picture.cursor_shape == CursorShape::kBlock ? "cursor not a block"
                                                           : "cursor not an underline";
    }
    return {};
}
