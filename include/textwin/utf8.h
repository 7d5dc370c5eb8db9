// UTF-8, the one set of rules for the whole library: decoding text and
// terminal input safely (malformed input is one invalid character of
// Unicode's maximal subpart, never an overrun), encoding a code point, and
// cutting text only between whole characters.
#ifndef TEXTWIN_UTF8_H
#define TEXTWIN_UTF8_H

#include <cstddef>
#include <string>

// The declarations below are the shared library's exports.
#if defined(__GNUC__)
#pragma GCC visibility push(default)
#endif

namespace textwin {

struct Utf8Character {
    char32_t ch; // the character; 0 when not valid
    int length;  // the bytes taken; 0: the bytes end inside a sequence that
                 // more bytes may still complete
    bool valid;
};

// The character at the front of the size bytes at s (size at least 1). A
// malformed, overlong, surrogate or out-of-range sequence is one invalid
// character of the bytes up to the first that cannot continue it (at least
// one byte). Bytes that end inside a sequence that could still be valid give
// length 0, so a stream decoder can wait for the rest.
Utf8Character decode_utf8(const char *s, size_t size);

// The character at the front of the NUL-terminated s, which is not empty: a
// NUL ends every sequence and is never taken, so an unfinished sequence is
// one invalid character of the bytes before the NUL.
Utf8Character decode_utf8(const char *s);

// The length of the sequence a lead byte announces: 2 for C2-DF, 3 for
// E0-EF, 4 for F0-F4, 1 for every other byte (ASCII, a continuation byte, a
// byte that never starts a sequence).
int utf8_announced_length(unsigned char lead);

// The length of the longest prefix of the size bytes at s that does not end
// inside an unfinished character: what is left after cutting off a sequence
// whose rest a cut removed.
size_t utf8_whole_length(const char *s, size_t size);

// ch (any code point up to U+10FFFF) as UTF-8, appended to out.
void append_utf8(std::string &out, char32_t ch);

// ch as UTF-8.
std::string utf8(char32_t ch);

} // namespace textwin

#if defined(__GNUC__)
#pragma GCC visibility pop
#endif

#endif
