#include "pen.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

namespace textwin::detail {

namespace {

// Appends sgr to out; where out ends in a plain sequence that this call
// began at merged_from, the two become one ("\e[1;38;5;248m"). plain:
// sgr is a plain select-graphic-rendition sequence.
void append_sgr(std::string &out, size_t &merged_from, std::string_view sgr, bool plain) {
    if (merged_from != std::string::npos && plain) {
        out.back() = ';';
        out.append(sgr.substr(2));
        return;
    }
    merged_from = plain ? out.size() : std::string::npos;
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
                                caps.sgr0.find(caps.exit_acs) != std::string::npos),
      plain_{is_plain_sgr(caps.bold), is_plain_sgr(caps.blink), is_plain_sgr(caps.underline),
             is_plain_sgr(caps.reverse), is_plain_sgr(caps.orig_pair)} {}

size_t Pen::cost(const Pen &pen, const State &from, const CellStyle &style) {
    Pen trial = pen;
    trial.now_ = from;
    std::string bytes;
    trial.set_style(style, bytes);
    return bytes.size();
}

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
    const auto turn_on = [&](bool wanted, bool &in_effect, const std::string &sgr, bool plain) {
        if (wanted && !in_effect && !sgr.empty()) {
            append_sgr(out, merged_from, sgr, plain);
            in_effect = true;
        }
    };
    CellStyle &pen = now_.style;
    turn_on(style.bold, pen.bold, caps_.bold, plain_.bold);
    turn_on(style.blink, pen.blink, caps_.blink, plain_.blink);
    turn_on(style.underline, pen.underline, caps_.underline, plain_.underline);
    turn_on(style.reverse, pen.reverse, caps_.reverse, plain_.reverse);
    if ((style.foreground < 0 && pen.foreground >= 0) ||
        (style.background < 0 && pen.background >= 0)) {
        append_sgr(out, merged_from, caps_.orig_pair, plain_.orig_pair);
        pen.foreground = pen.background = -1;
    }
    const auto colour = [&](int selector, Capability capability, int number) {
        if (caps_.direct_colour) {
            append_sgr(out, merged_from, direct_colour_sgr(selector, number), true);
        } else {
            const FormattedCapability &sgr = cache_.formatted(capability, number);
            append_sgr(out, merged_from, sgr.text, sgr.sgr);
        }
    };
    if (style.foreground != pen.foreground) {
        colour(38, Capability::kForegroundColor, style.foreground);
        pen.foreground = style.foreground;
    }
    if (style.background != pen.background) {
        colour(48, Capability::kBackgroundColor, style.background);
        pen.background = style.background;
    }
}

} // namespace textwin::detail
