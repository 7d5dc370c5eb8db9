// Formatting into win_format_buffer, shared by the formatted outputs.
#ifndef TEXTWIN_WINDOW_FORMAT_BUFFER_H
#define TEXTWIN_WINDOW_FORMAT_BUFFER_H

#include <cstdarg>

namespace textwin::detail {

// How a text longer than the buffer is cut.
enum class Cut {
    at_byte,      // after 511 bytes
    at_character, // after the last whole UTF-8 sequence within 511 bytes
};

// Formats into win_format_buffer, bounded at 511 bytes and ended with NUL.
// The text is formatted apart first and copied in afterwards, so the buffer
// itself may be one of the arguments.
void format_into_buffer(const char *format, va_list args, Cut cut);

} // namespace textwin::detail

#endif
