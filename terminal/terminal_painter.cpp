#include "terminal/terminal_painter.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include <textwin/cp437.h>

namespace textwin::detail {

namespace {

// DECSCUSR styles: blinking block and blinking underline, like the PC's.
constexpr int kBlockStyle = 1;
constexpr int kUnderlineStyle = 3;

// A plain select-graphic-rendition sequence ("\e[1m", "\e[38;5;248m"),
// which can share one sequence with the next.
bool mergeable_sgr(std::string_view sgr) {
    if (sgr.size() < 4 || sgr.substr(0, 2) != "\033[" || sgr.back() != 'm') {
        return false;
    }
    return std::all_of(sgr.begin() + 2, sgr.end() - 1,
                       [](char c) { return (c >= '0' && c <= '9') || c == ';' || c == ':'; });
}

// Appends sgr to out; where out ends in a plain sequence that this call
// began at merged_from, the two become one ("\e[1;38;5;248m").
void append_sgr(std::string &out, size_t &merged_from, std::string_view sgr) {
    if (merged_from != std::string::npos && mergeable_sgr(sgr)) {
        out.back() = ';';
        out.append(sgr.substr(2));
        return;
    }
    merged_from = mergeable_sgr(sgr) ? out.size() : std::string::npos;
    out.append(sgr);
}

void repeat(std::string &out, const std::string &text, int times) {
    for (int i = 0; i < times; ++i) {
        out += text;
    }
}

} // namespace

TerminalPainter::TerminalPainter(const TerminalCaps &caps, bool utf8, bool newline_moves_down)
    : caps_(caps), newline_moves_down_(newline_moves_down) {
    const bool has_colors =
        caps.colors >= 8 && !caps.foreground_color.empty() && !caps.background_color.empty();
    tier_ = has_colors ? color_tier(caps.colors) : ColorTier::kNone;
    can_blink_ = !caps.blink.empty();
    for (int attribute = 0; attribute < 256; ++attribute) {
        const auto a = static_cast<uint8_t>(attribute);
        styles_[0][a] = cell_style(a, tier_, can_blink_, false);
        styles_[1][a] = cell_style(a, tier_, can_blink_, true);
    }
    const bool has_line_drawing = !caps.enter_acs.empty() && !caps.exit_acs.empty();
    for (int code = 0; code < 256; ++code) {
        Glyph &glyph = glyphs_[static_cast<size_t>(code)];
        glyph = {};
        if (utf8) {
            const std::string text = cp437_to_utf8(static_cast<uint8_t>(code));
            glyph.length = static_cast<uint8_t>(std::min<size_t>(text.size(), 4));
            std::copy_n(text.begin(), glyph.length, glyph.bytes);
            continue;
        }
        const Cp437Fallback fallback = cp437_fallback(static_cast<uint8_t>(code));
        const auto letter = static_cast<unsigned char>(fallback.line_drawing);
        const char drawn = letter != 0 && letter < 128 ? caps.line_drawing[letter] : 0;
        glyph.length = 1;
        glyph.line_drawing = has_line_drawing && drawn != 0;
        glyph.bytes[0] = glyph.line_drawing ? drawn : fallback.ascii;
    }
    blank_glyph_ = {{' '}, 1, false};
    has_line_drawing_glyphs_ = std::any_of(glyphs_.begin(), glyphs_.end(),
                                           [](const Glyph &glyph) { return glyph.line_drawing; });
    erase_clears_colors_ =
        caps.exit_acs.empty() || caps.sgr0.find(caps.exit_acs) != std::string::npos;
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
    pen_ = {};
    row_ = col_ = -1;
    visibility_ = -1;
    look_ = CursorLook::kHidden;
}

const std::string &TerminalPainter::formatted(const std::string &capability, int p1, int p2) {
    if (capability.empty()) {
        return capability;
    }
    auto cache = std::find_if(formatted_.begin(), formatted_.end(), [&](const Formatted &entry) {
        return entry.capability == &capability;
    });
    if (cache == formatted_.end()) {
        formatted_.push_back({&capability, {}, {}, {}});
        cache = std::prev(formatted_.end());
    }
    // Counts and positions on the screen are small: those by index.
    constexpr int kSmall = 4096;
    if (p2 == 0 && p1 >= 0 && p1 < kSmall) {
        const auto index = static_cast<size_t>(p1);
        if (index >= cache->made.size()) {
            cache->made.resize(index + 1, 0);
            cache->small.resize(index + 1);
        }
        if (cache->made[index] == 0) {
            cache->small[index] = format_capability(capability, p1);
            cache->made[index] = 1;
        }
        return cache->small[index];
    }
    const uint64_t key =
        static_cast<uint64_t>(static_cast<uint32_t>(p1)) << 32 | static_cast<uint32_t>(p2);
    auto found = cache->other.find(key);
    if (found == cache->other.end()) {
        found = cache->other.emplace(key, format_capability(capability, p1, p2)).first;
    }
    return found->second;
}

void TerminalPainter::clear(std::string &out) {
    out += caps_.sgr0;
    out += caps_.clear;
    pen_ = {};
    pen_.known = true;
    row_ = col_ = 0; // clear homes the cursor
}

void TerminalPainter::reset_attributes(std::string &out) {
    out += caps_.sgr0;
    pen_ = {};
    pen_.known = true;
}

void TerminalPainter::set_line_drawing(bool on, std::string &out) {
    if (pen_.line_drawing != on) {
        out += on ? caps_.enter_acs : caps_.exit_acs;
        pen_.line_drawing = on;
    }
}

void TerminalPainter::set_pen(const CellStyle &style, std::string &out) {
    const CellStyle &now = pen_.style;
    if (pen_.known && style.foreground == now.foreground && style.background == now.background &&
        style.bold == now.bold && style.blink == now.blink && style.underline == now.underline &&
        style.reverse == now.reverse) {
        return;
    }
    // Attributes go off only all together.
    if (!pen_.known || (now.bold && !style.bold) || (now.blink && !style.blink) ||
        (now.underline && !style.underline) || (now.reverse && !style.reverse)) {
        const bool line_drawing = pen_.known && pen_.line_drawing && !erase_clears_colors_;
        out += caps_.sgr0;
        pen_ = {};
        pen_.known = true;
        pen_.line_drawing = line_drawing;
    }
    size_t merged_from = std::string::npos;
    const auto turn_on = [&](bool wanted, bool &in_effect, const std::string &sgr) {
        if (wanted && !in_effect && !sgr.empty()) {
            append_sgr(out, merged_from, sgr);
            in_effect = true;
        }
    };
    CellStyle &pen = pen_.style;
    turn_on(style.bold, pen.bold, caps_.bold);
    turn_on(style.blink, pen.blink, caps_.blink);
    turn_on(style.underline, pen.underline, caps_.underline);
    turn_on(style.reverse, pen.reverse, caps_.reverse);
    if ((style.foreground < 0 && pen.foreground >= 0) ||
        (style.background < 0 && pen.background >= 0)) {
        append_sgr(out, merged_from, caps_.orig_pair);
        pen.foreground = pen.background = -1;
    }
    if (style.foreground != pen.foreground) {
        append_sgr(out, merged_from, formatted(caps_.foreground_color, style.foreground));
        pen.foreground = style.foreground;
    }
    if (style.background != pen.background) {
        append_sgr(out, merged_from, formatted(caps_.background_color, style.background));
        pen.background = style.background;
    }
}

void TerminalPainter::put_glyph(const Glyph &glyph, std::string &out) {
    set_line_drawing(glyph.line_drawing, out);
    out.append(glyph.bytes, glyph.length);
}

namespace {

const std::string kNothing;

// A way to move the cursor: up to three capability strings, the first and
// the last repeated, and their length in bytes.
struct Motion {
    const std::string *first = nullptr;
    int first_times = 0;
    const std::string *middle = nullptr;
    const std::string *last = nullptr;
    int last_times = 0;
    size_t length = 0;
    bool possible = false;

    void append_to(std::string &out) const {
        repeat(out, *first, first_times);
        if (middle != nullptr) {
            out += *middle;
        }
        repeat(out, *last, last_times);
    }
};

// The shortest of one capability repeated n times (up to 4), its
// parameterised form and an absolute one, as (text, times); times 0 when
// none is possible.
struct Steps {
    const std::string *text = nullptr;
    int times = 0;
    size_t length() const {
        return text != nullptr ? text->size() * static_cast<size_t>(times) : 0;
    }
};

Steps shortest(const std::string &one, bool one_usable, const std::string &many,
               const std::string &absolute, int n) {
    Steps best;
    const auto consider = [&](const std::string &text, int times) {
        if (!text.empty() &&
            (best.times == 0 || text.size() * static_cast<size_t>(times) < best.length())) {
            best = {&text, times};
        }
    };
    if (one_usable && n <= 4) {
        consider(one, n);
    }
    consider(many, 1);
    consider(absolute, 1);
    return best;
}

} // namespace

void TerminalPainter::move_to(int row, int col, std::string &out) {
    if (row == row_ && col == col_) {
        return;
    }
    Motion best;
    best.first = &formatted(caps_.cursor_address, row, col);
    best.first_times = 1;
    best.length = best.first->size();
    if (row == 0 && col == 0 && !caps_.cursor_home.empty() &&
        caps_.cursor_home.size() <= best.length) {
        best.first = &caps_.cursor_home;
        best.length = caps_.cursor_home.size();
    }
    if (row_ >= 0 && col_ >= 0) {
        // Up or down first, then along the row from where the cursor is or
        // from the row's start.
        Steps vertical{&kNothing, 0};
        const int down = row - row_;
        if (down != 0) {
            const int n = std::abs(down);
            const std::string &one = down > 0 ? caps_.cursor_down : caps_.cursor_up;
            const bool one_usable = one != "\n" || newline_moves_down_;
            vertical =
                shortest(one, one_usable, formatted(down > 0 ? caps_.parm_down : caps_.parm_up, n),
                         formatted(caps_.row_address, row), n);
        }
        const auto along = [&](int from) {
            const int right = col - from;
            if (right == 0) {
                return Steps{&kNothing, 0};
            }
            const int n = std::abs(right);
            return shortest(right > 0 ? caps_.cursor_right : caps_.cursor_left, true,
                            formatted(right > 0 ? caps_.parm_right : caps_.parm_left, n),
                            formatted(caps_.column_address, col), n);
        };
        if (down == 0 || vertical.times > 0) {
            const auto consider = [&](const std::string *middle, Steps horizontal) {
                const bool moves = col == (middle != nullptr ? 0 : col_) || horizontal.times > 0;
                const size_t length = vertical.length() + (middle != nullptr ? middle->size() : 0) +
                                      horizontal.length();
                if (moves && length < best.length) {
                    best = {vertical.text,    vertical.times, middle, horizontal.text,
                            horizontal.times, length,         true};
                    if (best.last == nullptr) {
                        best.last = &kNothing;
                    }
                }
            };
            consider(nullptr, along(col_));
            if (!caps_.carriage_return.empty()) {
                consider(&caps_.carriage_return, along(0));
            }
        }
    }
    if (best.last == nullptr) {
        best.last = &kNothing;
    }
    best.append_to(out);
    row_ = row;
    col_ = col;
}

void TerminalPainter::paint(std::span<const PlanStep> steps, std::span<const Cell> target,
                            bool monochrome, std::string &out) {
    for (const PlanStep &step : steps) {
        move_to(step.row, step.col, out);
        switch (step.kind) {
        case PlanStep::kPut: {
            const CellStyle &s = style(step.attribute, monochrome);
            set_pen(s, out);
            // On a terminal that wraps at once, the last cell of the screen
            // would scroll it: that one cell is left out.
            int count = step.count;
            if (step.col + count == columns_ && step.row == rows_ - 1 && caps_.auto_margins &&
                !caps_.wrap_glitch) {
                --count;
            }
            const Cell *cells = target.data() + step.col;
            if (s.invisible || !has_line_drawing_glyphs_) {
                // The common case, with no character set to switch: the
                // glyphs go straight into the buffer.
                set_line_drawing(false, out);
                size_t at = out.size();
                out.resize(at + static_cast<size_t>(count) * 4);
                char *bytes = out.data();
                for (int i = 0; i < count; ++i) {
                    const Glyph &glyph = s.invisible ? blank_glyph_ : glyphs_[cells[i] & 0xFF];
                    std::memcpy(bytes + at, glyph.bytes, 4);
                    at += glyph.length;
                }
                out.resize(at);
            } else {
                for (int i = 0; i < count; ++i) {
                    put_glyph(glyphs_[cells[i] & 0xFF], out);
                }
            }
            col_ = step.col + step.count;
            if (col_ >= columns_) {
                row_ = col_ = -1; // at the margin, where terminals differ
            }
            break;
        }
        case PlanStep::kErase:
            set_pen(style(step.attribute, monochrome), out);
            out += formatted(caps_.erase_chars, step.count);
            break;
        case PlanStep::kInsert:
            out += step.count == 1 && !caps_.insert_character.empty()
                       ? caps_.insert_character
                       : formatted(caps_.parm_ich, step.count);
            break;
        case PlanStep::kDelete:
            out += step.count == 1 && !caps_.delete_character.empty()
                       ? caps_.delete_character
                       : formatted(caps_.parm_dch, step.count);
            break;
        }
    }
}

void TerminalPainter::put_text(int row, int col, std::string_view text, const CellStyle &style,
                               std::string &out) {
    int room = columns_ - col;
    if (row == rows_ - 1 && caps_.auto_margins && !caps_.wrap_glitch) {
        --room; // as in paint: the screen's last cell is left out
    }
    text = text.substr(0, static_cast<size_t>(std::max(room, 0)));
    if (text.empty()) {
        return;
    }
    move_to(row, col, out);
    set_pen(style, out);
    set_line_drawing(false, out);
    out.append(text);
    col_ = col + static_cast<int>(text.size());
    if (col_ >= columns_) {
        row_ = col_ = -1;
    }
}

void TerminalPainter::place_cursor(CursorLook look, int row, int col, std::string &out) {
    const bool style_by_visibility = caps_.set_cursor_style.empty();
    const int visibility = look == CursorLook::kHidden                           ? 0
                           : (look == CursorLook::kBlock && style_by_visibility) ? 2
                                                                                 : 1;
    if (look != CursorLook::kHidden) {
        move_to(row, col, out);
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
        out += formatted(caps_.set_cursor_style,
                         look == CursorLook::kBlock ? kBlockStyle : kUnderlineStyle);
    }
    look_ = look;
}

} // namespace textwin::detail
