// The font table of the 14-line cells: code page 437 at 8 x 14.
#ifndef TEXTWIN_PIXELS_FONT_8X14_H
#define TEXTWIN_PIXELS_FONT_8X14_H

#include <cstdint>

namespace textwin::detail {

// 14 scan lines a code, top to bottom, bit 7 the leftmost pixel.
extern const uint8_t kFont8x14[256][14];

} // namespace textwin::detail

#endif
