// Decoding UTF-8 text one character at a time, safe on malformed input.
#ifndef TEXTWIN_WINDOW_UTF8_DECODER_H
#define TEXTWIN_WINDOW_UTF8_DECODER_H

namespace textwin::detail {

struct Utf8Character {
    char32_t ch; // the character; 0 when not valid
    int length;  // the bytes taken, at least 1
    bool valid;
};

// The character at the front of s, which is not NUL. A malformed, overlong,
// surrogate or truncated sequence is one invalid character of the bytes up
// to the first that cannot continue it (Unicode's maximal subpart), so a
// NUL is never taken and never passed.
Utf8Character decode_utf8(const char *s);

} // namespace textwin::detail

#endif
