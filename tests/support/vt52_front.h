// VT52's sequences as the ANSI ones libvterm knows: the front end's output
// for a VT52 description read by the emulator. Cursor moves, direct
// addressing (ESC Y and two position bytes), erasing, reverse index and
// the graphics mode (as the VT100 line-drawing set, which the picture
// reads a description's line-drawing glyphs as); the keypad modes pass as
// they are. A sequence split over two calls is held until its end.
#ifndef TEXTWIN_TESTS_SUPPORT_VT52_FRONT_H
#define TEXTWIN_TESTS_SUPPORT_VT52_FRONT_H

#include <string>
#include <string_view>

class Vt52Front {
  public:
    // The ANSI bytes for bytes, after what earlier calls left held.
    std::string translate(std::string_view bytes);

  private:
    std::string held_; // the start of a sequence not yet ended
};

#endif
