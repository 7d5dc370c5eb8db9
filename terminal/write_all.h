// Writing all of a text to a file descriptor, for the screen's updates,
// the kept output and the signal handlers alike. Owns nothing: the caller's
// descriptor and bytes.
#ifndef TEXTWIN_TERMINAL_WRITE_ALL_H
#define TEXTWIN_TERMINAL_WRITE_ALL_H

#include <sys/types.h>

#include <cstddef>

namespace textwin::detail {

// A call with write(2)'s contract, through which a screen's updates go
// (tests pass one that fails or takes part of a write).
using WriteFunction = ssize_t (*)(int fd, const void *data, size_t length);

// Writes length bytes of data to fd, again after a signal and, where the
// descriptor was made non-blocking, after waiting until it takes more.
// False when the descriptor failed before all was written. Uses only
// async-signal-safe calls.
bool write_all(int fd, const char *data, size_t length);
// The same through write_function instead of write(2).
bool write_all(int fd, const char *data, size_t length, WriteFunction write_function);

} // namespace textwin::detail

#endif
