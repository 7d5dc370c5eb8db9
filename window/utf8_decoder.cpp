#include "window/utf8_decoder.h"

namespace textwin::detail {

namespace {

struct Range {
    unsigned char low, high;
};

constexpr Range kContinuation = {0x80, 0xBF};

} // namespace

Utf8Character decode_utf8(const char *s) {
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
        const auto byte = static_cast<unsigned char>(s[i]);
        const Range range = i == 1 ? second : kContinuation;
        if (byte < range.low || byte > range.high) {
            return {0, i, false}; // a NUL ends here too
        }
        ch = ch << 6 | (byte & 0x3F);
    }
    return {ch, length, true};
}

} // namespace textwin::detail
