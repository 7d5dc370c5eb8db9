// The handover: the bytes that take a terminal over and give it back, made
// once from its description. The front end (full screen) and textwin-keys
// (key input only) both take them from here. Pure: strings from the
// description; the screen and the signal handlers keep the results.
#ifndef TEXTWIN_TERMINAL_HANDOVER_H
#define TEXTWIN_TERMINAL_HANDOVER_H

#include <string>

#include "terminfo.h"

namespace textwin::detail {

// What taking the terminal over sends before the first update: the key
// input's modes (key_input_take_bytes), the alternate screen, the
// line-drawing set made available.
std::string take_over_bytes(const TerminalCaps &caps);
// What gives the terminal back: the end of a synchronized update (where the
// terminal has them: one a signal cut short may be open), the meta mode as
// it was, the cursor style,
// normal attributes, the keypad and the main screen, and the cursor shown
// (again after leaving the alternate screen: some terminals, libvterm's,
// restore there the visibility of the last cursor save on it).
std::string give_back_bytes(const TerminalCaps &caps);

// The key input's modes alone: xterm's "meta sends Escape" saved and set
// where the terminal knows it (so that Alt arrives as an Esc prefix), and
// application keypad mode.
std::string key_input_take_bytes(const TerminalCaps &caps);
// Those modes given back: the meta mode as it was, the keypad's normal mode.
std::string key_input_give_back_bytes(const TerminalCaps &caps);

} // namespace textwin::detail

#endif
