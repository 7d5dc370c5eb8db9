// The font table behind font_8x16(): code page 437 at 8 x 16.
#ifndef TEXTWIN_PIXELS_FONT_8X16_H
#define TEXTWIN_PIXELS_FONT_8X16_H

#include <cstdint>

namespace textwin::detail {

// 16 scan lines a code, top to bottom, bit 7 the leftmost pixel.
extern const uint8_t kFont8x16[256][16];

} // namespace textwin::detail

#endif
