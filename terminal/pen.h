// The pen: the attributes (the select-graphic-rendition state) and the
// character set the terminal draws in now, and the bytes that change them,
// never sending what is already in effect.
//
// Owns: the pen (what the terminal draws in now). Shares the painter's
// capability cache; no descriptor.
#ifndef TEXTWIN_TERMINAL_PEN_H
#define TEXTWIN_TERMINAL_PEN_H

#include <string>

#include "capability_cache.h"
#include "cell_style.h"
#include "terminfo.h"

namespace textwin::detail {

class Pen {
  public:
    // For the terminal caps describes (kept by reference, as cache is).
    Pen(const TerminalCaps &caps, CapabilityCache &cache);

    // The terminal's attributes and character set are unknown now.
    void forget() { now_ = {}; }
    // Appends the terminal's normal attributes (sgr0).
    void reset(std::string &out);
    // Appends what draws in style from here on.
    void set_style(const CellStyle &style, std::string &out) {
        if (!now_.known || !same_as_now(style)) {
            change_style(style, out);
        }
    }
    // Appends what enters or leaves the alternate (line-drawing) set.
    void set_line_drawing(bool on, std::string &out) {
        if (now_.line_drawing != on) {
            out += on ? caps_.enter_acs : caps_.exit_acs;
            now_.line_drawing = on;
        }
    }

    // What the terminal draws in: the style, the character set, whether
    // those are known.
    struct State {
        CellStyle style;
        bool line_drawing = false;
        bool known = false;
    };
    const State &state() const { return now_; }
    // The terminal draws in state again by other means (a restored cursor).
    void restore(const State &state) { now_ = state; }
    // The bytes pen (a pen of the same terminal) would send to draw in
    // style from state from.
    static size_t cost(const Pen &pen, const State &from, const CellStyle &style);

  private:
    bool same_as_now(const CellStyle &style) const {
        const CellStyle &now = now_.style;
        return style.foreground == now.foreground && style.background == now.background &&
               style.bold == now.bold && style.blink == now.blink &&
               style.underline == now.underline && style.reverse == now.reverse;
    }
    void change_style(const CellStyle &style, std::string &out);

    const TerminalCaps &caps_;
    CapabilityCache &cache_;
    bool sgr0_leaves_line_drawing_;
    // Which of the attributes' texts are plain select-graphic-rendition
    // sequences, which merge with the next.
    struct Plain {
        bool bold, blink, underline, reverse, orig_pair;
    };
    Plain plain_;

    State now_;
};

} // namespace textwin::detail

#endif
