#include "cell_look.h"

#include <textwin/attributes.h>

namespace textwin::detail {

namespace {

constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kNormal = 0xAAAAAA; // the monochrome display's two intensities
constexpr uint32_t kBright = 0xFFFFFF;

CellLook colour_look(uint8_t attr, const LookState &state) {
    const uint32_t foreground = state.colours[static_cast<size_t>(tw_attr_foreground(attr))];
    const uint32_t background = state.colours[static_cast<size_t>(
        state.bright_background ? attr >> 4 : tw_attr_background(attr))];
    const bool hidden = !state.bright_background && tw_attr_blinks(attr) && !state.blink_visible;
    return {hidden ? background : foreground, background, foreground, false};
}

// The monochrome display knows only these attribute forms: black (0x00),
// reverse (0x70), underline (foreground 1) and normal (everything else),
// each with bit 3 for intensity, in two greys of their own.
CellLook monochrome_look(uint8_t attr, const LookState &state) {
    const int foreground = attr & 0x7;
    const int background = attr >> 4 & 0x7;
    const bool intense = tw_colour_is_bright(attr & 0xF);
    const bool high_bit = (attr & TW_BLINK) != 0;
    CellLook look{};
    if (foreground == 0 && background == 0) {
        look = {kBlack, kBlack, kBlack, false};
    } else if (foreground == 0 && background == 7) {
        const uint32_t back = state.bright_background && high_bit ? kBright : kNormal;
        look = {kBlack, back, kBlack, false};
    } else {
        const uint32_t front = intense ? kBright : kNormal;
        look = {front, kBlack, front, foreground == 1};
    }
    if (!state.bright_background && high_bit && !state.blink_visible) {
        look.foreground = look.background;
        look.underline = false;
    }
    return look;
}

} // namespace

CellLook cell_look(uint8_t attr, bool monochrome, const LookState &state) {
    return monochrome ? monochrome_look(attr, state) : colour_look(attr, state);
}

} // namespace textwin::detail
