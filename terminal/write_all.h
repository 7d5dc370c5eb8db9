// Writing all of a text to a file descriptor, for the screen's updates,
// the kept output and the signal handlers alike. Owns nothing: the caller's
// descriptor and bytes.
#ifndef TEXTWIN_TERMINAL_WRITE_ALL_H
#define TEXTWIN_TERMINAL_WRITE_ALL_H

#include <cstddef>

namespace textwin::detail {

// Writes length bytes of data to fd, again after a signal and, where the
// descriptor was made non-blocking, after waiting until it takes more.
// False when the descriptor failed before all was written. Uses only
// async-signal-safe calls.
bool write_all(int fd, const char *data, size_t length);

} // namespace textwin::detail

#endif
