// The mouse driver's software text pointer drawn over the window's picture:
// the cell the pointer masks make of the cell under it, in the picture's
// pixels, so that video memory keeps what the program wrote.
#ifndef TEXTWIN_SDL_SDL_POINTER_H
#define TEXTWIN_SDL_SDL_POINTER_H

#include <cstdint>
#include <vector>

#include <textwin/pixels.h>
#include <textwin/simulated_display.h>

namespace textwin::detail {

// The pixels (RGB, width x height, rows top to bottom) of cell drawn as a
// cell of the display's picture at blink phase options: its glyph from the
// display's font, its colours from the display's (mode 7 in its two greys,
// without the underline).
std::vector<uint8_t> pointer_pixels(const SimulatedDisplay &display, Cell cell,
                                    const PixelOptions &options, int width, int height);

} // namespace textwin::detail

#endif
