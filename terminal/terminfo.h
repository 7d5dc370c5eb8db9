// What the current terminal's description (terminfo) says. Both functions
// need a description loaded (newterm or setupterm).
#ifndef TEXTWIN_TERMINAL_TERMINFO_H
#define TEXTWIN_TERMINAL_TERMINFO_H

#include <string>
#include <vector>

#include "terminal/key_decoder.h"

namespace textwin::detail {

// The key sequences the description lists, as PC key codes; empty without
// a description.
std::vector<KeySequence> terminfo_key_sequences();

// A string capability (e.g. "rmcup") with its padding worked out; empty when
// the terminal lacks it.
std::string terminfo_string(const char *name);

} // namespace textwin::detail

#endif
