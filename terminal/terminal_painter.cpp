#include "terminal_painter.h"

#include <algorithm>
#include <cstring>

namespace textwin::detail {

namespace {

// DECSCUSR styles: blinking block and blinking underline, like the PC's.
constexpr int kBlockStyle = 1;
constexpr int kUnderlineStyle = 3;
// Runs shorter than this are appended glyph by glyph; longer ones are
// copied into room made for them at once.
constexpr int kShortRun = 8;

} // namespace

TerminalPainter::TerminalPainter(const TerminalCaps &caps, bool utf8, bool newline_moves_down)
    : caps_(caps), glyphs_(glyph_table(caps, utf8)), blank_glyph_{{' '}, 1, false},
      has_line_drawing_glyphs_(uses_line_drawing(glyphs_)),
      // DECSC and DECRC keep the attributes and the character set with the
      // position; other saves may keep the position alone.
      can_save_cursor_(caps.save_cursor == "\0337" && caps.restore_cursor == "\0338"), cache_(caps),
      pen_(caps, cache_), motion_(caps, cache_, newline_moves_down) {
    const bool has_colors =
        caps.colors >= 8 && !caps.foreground_color.empty() && !caps.background_color.empty();
    tier_ = !has_colors          ? ColorTier::kNone
            : caps.direct_colour ? ColorTier::kTrueColor
                                 : color_tier(caps.colors);
    can_blink_ = !caps.blink.empty();
    // One ASCII byte in the normal character set: every terminal shows it
    // in one cell.
    for (size_t code = 0; code < 256; ++code) {
        const Glyph &glyph = glyphs_[code];
        one_cell_[code] = glyph.length == 1 && static_cast<unsigned char>(glyph.bytes[0]) < 0x80 &&
                          !glyph.line_drawing;
    }
    for (int attribute = 0; attribute < 256; ++attribute) {
        const auto a = static_cast<uint8_t>(attribute);
        styles_[0][a] = cell_style(a, tier_, can_blink_, false, colours_);
        styles_[1][a] = cell_style(a, tier_, can_blink_, true);
    }
}

bool TerminalPainter::set_colours(const ColourTable &colours, bool blink,
                                  std::array<bool, 256> &changed) {
    if (colours == colours_ && blink == blink_) {
        return false;
    }
    changed.fill(false);
    colours_ = colours;
    blink_ = blink;
    bool any = false;
    for (int attribute = 0; attribute < 256; ++attribute) {
        const auto a = static_cast<uint8_t>(attribute);
        const CellStyle style = cell_style(a, tier_, can_blink_ && blink, false, colours_);
        CellStyle &now = styles_[0][a];
        if (style.foreground != now.foreground || style.background != now.background ||
            style.bold != now.bold || style.blink != now.blink) {
            now = style;
            changed[a] = true;
            any = true;
        }
    }
    return any;
}

PlanOptions TerminalPainter::plan_options(bool monochrome, bool rows_end_at_edge) const {
    PlanOptions options;
    options.erase = !caps_.erase_chars.empty();
    options.insert_delete = !caps_.parm_ich.empty() && !caps_.parm_dch.empty();
    options.rows_end_at_edge = rows_end_at_edge;
    for (int attribute = 0; attribute < 256; ++attribute) {
        const CellStyle &s = style(static_cast<uint8_t>(attribute), monochrome);
        // An erased cell has the current colours and no other attribute;
        // without bce it has the default background.
        options.erasable[static_cast<size_t>(attribute)] =
            !s.bold && !s.blink && !s.underline && !s.reverse &&
            (s.background < 0 || caps_.back_color_erase);
    }
    for (int code = 0; code < 256; ++code) {
        const Glyph &glyph = glyphs_[static_cast<size_t>(code)];
        options.glyph_bytes[static_cast<size_t>(code)] =
            static_cast<uint8_t>(glyph.line_drawing ? 4 : glyph.length);
    }
    return options;
}

void TerminalPainter::set_size(int columns, int rows) {
    columns_ = columns;
    rows_ = rows;
}

void TerminalPainter::forget() {
    wrap_row_ = -1;
    pen_.forget();
    motion_.forget();
    visibility_ = -1;
    look_ = CursorLook::kHidden;
}

void TerminalPainter::clear(std::string &out) {
    wrap_row_ = -1;
    pen_.reset(out);
    out += caps_.clear;
    motion_.moved_to(0, 0, true); // clear homes the cursor
}

void TerminalPainter::text_ended(int row, int end, bool exact) {
    if (end >= columns_) {
        // Where the cursor waits (or, without the glitch, has gone) is
        // unknown to some descriptions, but on every terminal with auto
        // margins the next glyph goes to the start of the next row: where
        // the row's glyphs are sure to have filled it exactly.
        motion_.forget();
        wrap_row_ = caps_.auto_margins && exact && row + 1 < rows_ ? row : -1;
    } else {
        motion_.moved_to(row, end, exact);
    }
}

void TerminalPainter::paint(std::span<const PlanStep> steps, std::span<const Cell> target,
                            bool monochrome, std::string &out) {
    for (const PlanStep &step : steps) {
        // Text that goes on from the row filled last to the start of the
        // next needs no move: only its attributes (which move no cursor)
        // may come before its first glyph.
        if (wrap_row_ >= 0 && step.kind == PlanStep::kPut && step.row == wrap_row_ + 1 &&
            step.col == 0 && keeps_character_set(style(step.attribute, monochrome), target[0])) {
            motion_.moved_to(step.row, 0, true);
        }
        wrap_row_ = -1;
        motion_.move_to(step.row, step.col, out);
        switch (step.kind) {
        case PlanStep::kPut: {
            const CellStyle &s = style(step.attribute, monochrome);
            pen_.set_style(s, out);
            // On a terminal that wraps at once, the last cell of the screen
            // would scroll it: that one cell is left out.
            int count = step.count;
            if (step.col + count == columns_ && step.row == rows_ - 1 && caps_.auto_margins &&
                !caps_.wrap_glitch) {
                --count;
            }
            const Cell *cells = target.data() + step.col;
            // Whether the text starts where the cursor surely is.
            const bool exact = motion_.exact();
            if (s.invisible || !has_line_drawing_glyphs_) {
                // The common case, with no character set to switch: the
                // glyphs go straight into the buffer.
                pen_.set_line_drawing(false, out);
                if (count < kShortRun) {
                    for (int i = 0; i < count; ++i) {
                        const Glyph &glyph = s.invisible ? blank_glyph_ : glyphs_[cells[i] & 0xFF];
                        out.append(glyph.bytes, glyph.length);
                    }
                } else {
                    size_t at = out.size();
                    out.resize(at + static_cast<size_t>(count) * 4);
                    char *bytes = out.data();
                    for (int i = 0; i < count; ++i) {
                        const Glyph &glyph = s.invisible ? blank_glyph_ : glyphs_[cells[i] & 0xFF];
                        std::memcpy(bytes + at, glyph.bytes, 4);
                        at += glyph.length;
                    }
                    out.resize(at);
                }
            } else {
                for (int i = 0; i < count; ++i) {
                    const Glyph &glyph = glyphs_[cells[i] & 0xFF];
                    pen_.set_line_drawing(glyph.line_drawing, out);
                    out.append(glyph.bytes, glyph.length);
                }
            }
            // Whether the glyphs surely took one cell each.
            const bool sure =
                exact && (s.invisible || std::all_of(cells, cells + count, [&](Cell cell) {
                              return one_cell_[cell & 0xFF] != 0;
                          }));
            text_ended(step.row, step.col + step.count, sure);
            break;
        }
        case PlanStep::kErase:
            pen_.set_style(style(step.attribute, monochrome), out);
            out += cache_.formatted(Capability::kEraseChars, step.count).text;
            break;
        case PlanStep::kInsert:
            out += step.count == 1 && !caps_.insert_character.empty()
                       ? caps_.insert_character
                       : cache_.formatted(Capability::kParmIch, step.count).text;
            break;
        case PlanStep::kDelete:
            out += step.count == 1 && !caps_.delete_character.empty()
                       ? caps_.delete_character
                       : cache_.formatted(Capability::kParmDch, step.count).text;
            break;
        }
    }
}

bool TerminalPainter::keeps_character_set(const CellStyle &style, Cell first) const {
    const bool line_drawing =
        !style.invisible && has_line_drawing_glyphs_ && glyphs_[first & 0xFF].line_drawing;
    return pen_.state().line_drawing == line_drawing;
}

void TerminalPainter::put_text(int row, int col, std::string_view text, const CellStyle &style,
                               std::string &out) {
    wrap_row_ = -1;
    int room = columns_ - col;
    if (row == rows_ - 1 && caps_.auto_margins && !caps_.wrap_glitch) {
        --room; // as in paint: the screen's last cell is left out
    }
    text = text.substr(0, static_cast<size_t>(std::max(room, 0)));
    if (text.empty()) {
        return;
    }
    motion_.move_to(row, col, out);
    pen_.set_style(style, out);
    pen_.set_line_drawing(false, out);
    out.append(text);
    text_ended(row, col + static_cast<int>(text.size()), false);
}

void TerminalPainter::begin_update(const std::string &out) {
    update_start_ = out.size();
    saved_pen_ = pen_.state();
    // Only a cursor surely where it is known to be is worth coming back to.
    saved_row_ = motion_.known() && motion_.exact() ? motion_.row() : -1;
    saved_col_ = motion_.col();
}

void TerminalPainter::return_cursor(int row, int col, const CellStyle &next, std::string &out) {
    if (!can_save_cursor_ || saved_row_ < 0 || row != saved_row_ || col != saved_col_ ||
        out.size() == update_start_) {
        return;
    }
    // The character set goes back by its own string, whether the terminal
    // restores it or not.
    std::string line_drawing;
    Pen trial = pen_;
    trial.set_line_drawing(saved_pen_.line_drawing, line_drawing);
    const size_t restoring = caps_.save_cursor.size() + line_drawing.size() +
                             caps_.restore_cursor.size() + Pen::cost(pen_, saved_pen_, next);
    if (restoring >= motion_.cost(row, col) + Pen::cost(pen_, pen_.state(), next)) {
        return;
    }
    out.insert(update_start_, caps_.save_cursor);
    out += line_drawing;
    out += caps_.restore_cursor;
    pen_.restore(saved_pen_);
    motion_.moved_to(row, col, true);
}

void TerminalPainter::place_cursor(CursorLook look, int row, int col, const CellStyle &under,
                                   std::string &out) {
    wrap_row_ = -1;
    const bool style_by_visibility = caps_.set_cursor_style.empty();
    const int visibility = look == CursorLook::kHidden                           ? 0
                           : (look == CursorLook::kBlock && style_by_visibility) ? 2
                                                                                 : 1;
    if (look != CursorLook::kHidden) {
        return_cursor(row, col, under, out);
        motion_.move_to(row, col, out);
    }
    const bool visibility_changed = visibility != visibility_;
    if (visibility_changed) {
        // Some terminals' very visible cursor (screen's) does not show a
        // hidden one: it is shown normally first.
        if (visibility == 0) {
            out += caps_.cursor_invisible;
        } else if (visibility == 1 || visibility_ != 1 || caps_.cursor_visible.empty()) {
            out += caps_.cursor_normal;
        }
        if (visibility == 2) {
            out += caps_.cursor_visible;
        }
        visibility_ = visibility;
    }
    // Showing the cursor may reset its style (xterm's cnorm does), so the
    // style follows every change of visibility.
    if (!style_by_visibility && look != CursorLook::kHidden &&
        (visibility_changed || look != look_)) {
        out += cache_
                   .formatted(Capability::kSetCursorStyle,
                              look == CursorLook::kBlock ? kBlockStyle : kUnderlineStyle)
                   .text;
    }
    look_ = look;
}

} // namespace textwin::detail
