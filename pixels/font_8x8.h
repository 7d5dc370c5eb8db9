// The font table of the 8-line cells: code page 437 at 8 x 8.
#ifndef TEXTWIN_PIXELS_FONT_8X8_H
#define TEXTWIN_PIXELS_FONT_8X8_H

#include <cstdint>

namespace textwin::detail {

// 8 scan lines a code, top to bottom, bit 7 the leftmost pixel.
extern const uint8_t kFont8x8[256][8];

} // namespace textwin::detail

#endif
