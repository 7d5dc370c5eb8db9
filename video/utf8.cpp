/*
 * Converts between UTF-8 bytes and code points, and finds where a byte buffer can be cut without
 * splitting a character. The sized decoder does the checking: its length field tells how many
 * bytes to consume, and a length of 0 with a false flag means the input ended inside a sequence
 * that was good so far. The NUL-terminated overload and the cut finder both build on that 0.
 */
#include <textwin/utf8.h>

#include <cstring>

namespace textwin {

namespace {

struct Range {
    unsigned char low, high;
};

constexpr Range kContinuation = {0x80, 0xBF};

} // namespace

// Reads s[0] before looking at size, so size must be at least 1.
Utf8Character decode_utf8(const char *s, size_t size) {
    const auto lead = static_cast<unsigned char>(s[0]);
    if (lead < 0x80) {
        return {lead, 1, true};
    }
    // The well-formed sequences: the second byte's range depends on the
    // lead, which rules out overlong forms, surrogates and code points past
    // U+10FFFF.
    int length = 0;
    Range second = kContinuation;
    char32_t ch = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        ch = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        ch = lead & 0x0F;
        second = lead == 0xE0 ? Range{0xA0, 0xBF} : lead == 0xED ? Range{0x80, 0x9F} : second;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        ch = lead & 0x07;
        second = lead == 0xF0 ? Range{0x90, 0xBF} : lead == 0xF4 ? Range{0x80, 0x8F} : second;
    } else {
        return {0, 1, false};
    }
    for (int i = 1; i < length; ++i) {
        if (static_cast<size_t>(i) >= size) {
            return {0, 0, false};
        }
        const auto byte = static_cast<unsigned char>(s[i]);
        const Range range = i == 1 ? second : kContinuation;
        if (byte < range.low || byte > range.high) {
            // Consumes only the bytes accepted so far, so the offending byte is decoded afresh: E2
            // 82 41 gives 2, and 41 comes next.
            return {0, i, false};
        }
        ch = ch << 6 | (byte & 0x3F);
    }
    return {ch, length, true};
}

Utf8Character decode_utf8(const char *s) {
    // A NUL is never a continuation byte, so four bytes (or fewer, up to the
    // NUL) decide every sequence.
    const size_t size = strnlen(s, 4);
    const Utf8Character c = decode_utf8(s, size);
    // The string has ended, so no more bytes can come: the truncated tail becomes an ordinary
    // error spanning the bytes left.
    return c.length == 0 ? Utf8Character{0, static_cast<int>(size), false} : c;
}

int utf8_announced_length(unsigned char lead) {
    return lead >= 0xC2 && lead <= 0xDF   ? 2
           : lead >= 0xE0 && lead <= 0xEF ? 3
           : lead >= 0xF0 && lead <= 0xF4 ? 4
                                          : 1;
}

size_t utf8_whole_length(const char *s, size_t size) {
    // The last character starts at most three bytes from the end.
    size_t start = size;
    while (start > 0 && size - start < 3 &&
           (static_cast<unsigned char>(s[start - 1]) & 0xC0) == 0x80) {
        --start;
    }
    // Empty input, or nothing but one to three continuation bytes: there is no lead to cut before.
    if (start == 0) {
        return size;
    }
    --start;
    // For 61 E2 82, start is 1 and the decoder reports 0, so the result is 1; a malformed tail is
    // kept.
    return decode_utf8(s + start, size - start).length == 0 ? start : size;
}

void append_utf8(std::string &out, char32_t ch) {
    if (ch < 0x80) {
        out += static_cast<char>(ch);
    } else if (ch < 0x800) {
        out += static_cast<char>(0xC0 | (ch >> 6));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    } else if (ch < 0x10000) {
        // U+20AC becomes E2 82 AC.
        out += static_cast<char>(0xE0 | (ch >> 12));
        out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (ch >> 18));
        out += static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    }
}

std::string utf8(char32_t ch) {
    std::string out;
    append_utf8(out, ch);
    return out;
}

} // namespace textwin
