#include <textwin/cp437.h>

#include <algorithm>
#include <array>
#include <iterator>

namespace textwin {

namespace {

// Codes 0x00-0x1F are the PC's symbol glyphs; 0x00 shows as a blank.
constexpr char32_t kLow[32] = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, // 00-07
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C, // 08-0F
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8, // 10-17
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC, // 18-1F
};

// The glyph of 0x7F, a house.
constexpr char32_t kHouse = 0x2302;
constexpr uint8_t kHouseCode = 0x7F;

constexpr char32_t kHigh[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, // 80-87
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5, // 88-8F
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, // 90-97
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, // 98-9F
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA, // A0-A7
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, // A8-AF
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, // B0-B7
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, // B8-BF
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, // C0-C7
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, // C8-CF
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, // D0-D7
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580, // D8-DF
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, // E0-E7
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, // E8-EF
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, // F0-F7
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0, // F8-FF
};

// Characters typed in other forms that the PC set shows with one glyph.
struct Alias {
    char32_t ch;
    uint8_t code;
};
constexpr Alias kAliases[] = {
    {0x03B2, 0xE1}, // Greek beta: the PC's sharp s doubles as beta
    {0x03BC, 0xE6}, // Greek mu
    {0x2126, 0xEA}, // ohm sign
    {0x2211, 0xE4}, // n-ary summation
    {0x2208, 0xEE}, // element of
    {0x03F5, 0xEE}, // lunate epsilon
    {0x03D5, 0xED}, // phi symbol
    {0x2205, 0xED}, // empty set
    {0x00F0, 0xEB}, // eth, drawn like delta
};

// ASCII look-alikes, 16 codes per string.
constexpr const char *kAscii[16] = {
    " @@****.#o#mfdd*", "><|!PS_|^v><L-^v",  " !\"#$%&'()*+,-./", "0123456789:;<=>?",
    "@ABCDEFGHIJKLMNO", "PQRSTUVWXYZ[\\]^_", "`abcdefghijklmno",  "pqrstuvwxyz{|}~^",
    "CueaaaaceeeiiiAA", "EaAooouuyOUcLYPf",  "aiounNao?--%%!<>",  ".:#|++++++|+++++",
    "++++-++++++++=++", "+++++++++++#####",  "aBGpSsutFTOd8oen",  "=+><||/~o..vn2# ",
};

} // namespace

char32_t cp437_to_unicode(uint8_t code) {
    if (code < 0x20) {
        return kLow[code];
    }
    if (code == kHouseCode) {
        return kHouse;
    }
    if (code >= 0x80) {
        return kHigh[code - 0x80];
    }
    return code;
}

int unicode_to_cp437(char32_t ch) {
    if (ch >= 0x20 && ch < 0x7F) {
        return static_cast<int>(ch);
    }
    const auto high = std::find(std::begin(kHigh), std::end(kHigh), ch);
    if (high != std::end(kHigh)) {
        return 0x80 + static_cast<int>(high - std::begin(kHigh));
    }
    for (const Alias &alias : kAliases) {
        if (alias.ch == ch) {
            return alias.code;
        }
    }
    return -1;
}

int unicode_to_cp437_glyph(char32_t ch) {
    const int code = unicode_to_cp437(ch);
    if (code >= 0) {
        return code;
    }
    if (ch == kHouse) {
        return kHouseCode;
    }
    // Not the blank of code 0x00: a space is 0x20, found above.
    const auto symbol = std::find(std::begin(kLow) + 1, std::end(kLow), ch);
    return symbol != std::end(kLow) ? static_cast<int>(symbol - std::begin(kLow)) : -1;
}

char cp437_ascii(uint8_t code) {
    return kAscii[code >> 4][code & 0x0F];
}

std::string cp437_to_utf8(uint8_t code) {
    return utf8(cp437_to_unicode(code));
}

} // namespace textwin
