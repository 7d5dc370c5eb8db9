#include "pen.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

namespace textwin::detail {

namespace {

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

// The 24-bit colour sequence of a terminal whose setaf takes palette
// numbers: selector 38 the foreground, 48 the background.
std::string direct_colour_sgr(int selector, int rgb) {
    char sgr[32];
    std::snprintf(sgr, sizeof sgr, "\033[%d;2;%d;%d;%dm", selector, rgb >> 16 & 0xFF,
                  rgb >> 8 & 0xFF, rgb & 0xFF);
    return sgr;
}

} // namespace

Pen::Pen(const TerminalCaps &caps, CapabilityCache &cache)
    : caps_(caps), cache_(cache),
      sgr0_leaves_line_drawing_(caps.exit_acs.empty() ||
                                caps.sgr0.find(caps.exit_acs) != std::string::npos) {}

void Pen::reset(std::string &out) {
    out += caps_.sgr0;
    // The line-drawing set may be on from before (a repaint after a failed
    // write or a resize): where sgr0 leaves it on (VT52 has no sgr0 at all),
    // it goes off by its own string.
    if (!sgr0_leaves_line_drawing_) {
        out += caps_.exit_acs;
    }
    now_ = {};
    now_.known = true;
}

void Pen::change_style(const CellStyle &style, std::string &out) {
    const CellStyle &now = now_.style;
    // Attributes go off only all together.
    if (!now_.known || (now.bold && !style.bold) || (now.blink && !style.blink) ||
        (now.underline && !style.underline) || (now.reverse && !style.reverse)) {
        const bool line_drawing = now_.known && now_.line_drawing && !sgr0_leaves_line_drawing_;
        out += caps_.sgr0;
        now_ = {};
        now_.known = true;
        now_.line_drawing = line_drawing;
    }
    size_t merged_from = std::string::npos;
    const auto turn_on = [&](bool wanted, bool &in_effect, const std::string &sgr) {
        if (wanted && !in_effect && !sgr.empty()) {
            append_sgr(out, merged_from, sgr);
            in_effect = true;
        }
    };
    CellStyle &pen = now_.style;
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
        append_sgr(out, merged_from,
                   caps_.direct_colour
                       ? direct_colour_sgr(38, style.foreground)
                       : cache_.formatted(caps_.foreground_color, style.foreground));
        pen.foreground = style.foreground;
    }
    if (style.background != pen.background) {
        append_sgr(out, merged_from,
                   caps_.direct_colour
                       ? direct_colour_sgr(48, style.background)
                       : cache_.formatted(caps_.background_color, style.background));
        pen.background = style.background;
    }
}

} // namespace textwin::detail
