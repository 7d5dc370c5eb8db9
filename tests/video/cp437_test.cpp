/*
 * Checks the conversions between code page 437 bytes and Unicode in both directions, plus the
 * UTF-8 and plain ASCII forms of a code. Sweeps over the code range hold rules of the whole table,
 * while the case tables pin single values where two answers seem possible. Two reverse lookups are
 * kept apart: for the smiling face unicode_to_cp437 gives -1, but unicode_to_cp437_glyph gives
 * 0x01. The Cp437Test cases run under a UTF-8 locale, because wcwidth and mbrtowc depend on it;
 * the ASCII and encoder tests use no locale.
 */
#include <textwin/cp437.h>

#include <gtest/gtest.h>

#include <clocale>
#include <cwchar>
#include <set>

using namespace textwin;

namespace {

class Cp437Test : public ::testing::Test {
  protected:
    void SetUp() override {
        // A fatal failure here keeps the test body from running, so a system without the locale
        // reports that once instead of a wrong width for many codes.
        ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr) << "the C.UTF-8 locale is needed";
    }
    // The locale belongs to the whole process; going back to "C", the one a program starts in,
    // keeps it from reaching later tests.
    void TearDown() override { std::setlocale(LC_CTYPE, "C"); }
};

TEST_F(Cp437Test, EveryCodeIsOnePrintableColumn) {
    // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would not end.
    for (int code = 0; code < 256; ++code) {
        SCOPED_TRACE(code);
        const char32_t ch = cp437_to_unicode(static_cast<uint8_t>(code));
        // The ranges are the C0 controls, then DEL with the C1 controls, so even codes 0x00 to
        // 0x1F and 0x7F must come out as something else.
        EXPECT_FALSE(ch < 0x20 || (ch >= 0x7F && ch <= 0x9F)) << "control code point";
        // wcwidth gives -1 for an unprintable character, 0 for a combining one and 2 for a wide
        // one; each of these would shift the rest of a text row.
        EXPECT_EQ(wcwidth(static_cast<wchar_t>(ch)), 1);
    }
}

TEST_F(Cp437Test, CodesAboveBlankAreDistinct) {
    std::set<char32_t> seen;
    for (int code = 1; code < 256; ++code) {
        // 0x00 and 0x20 both show U+0020, so they would count as duplicates of each other.
        if (code != 0x20 && code != 0xFF) {
            // insert().second is false when the character is already in the set, which means two
            // codes share one glyph.
            EXPECT_TRUE(seen.insert(cp437_to_unicode(static_cast<uint8_t>(code))).second) << code;
        }
    }
}

TEST_F(Cp437Test, SpotChecks) {
    static const struct {
        const char *what;
        uint8_t code;
        char32_t expected;
    } kCases[] = {
        {"NUL is blank", 0x00, U' '},
        {"smiling face", 0x01, U'☺'},
        {"bullet, not the bell", 0x07, U'•'},
        {"inverse circle, not a line feed", 0x0A, U'◙'},
        {"musical note, not a carriage return", 0x0D, U'♪'},
        {"left arrow, not Escape", 0x1B, U'←'},
        {"down triangle", 0x1F, U'▼'},
        {"space", 0x20, U' '},
        {"letter", 0x41, U'A'},
        {"house, not DEL", 0x7F, U'⌂'},
        {"C cedilla", 0x80, U'Ç'},
        {"light shade", 0xB0, U'░'},
        {"vertical line", 0xB3, U'│'},
        {"corner down and left", 0xBF, U'┐'},
        {"corner up and right", 0xC0, U'└'},
        {"horizontal line", 0xC4, U'─'},
        {"double horizontal", 0xCD, U'═'},
        {"double cross", 0xCE, U'╬'},
        {"corner up and left", 0xD9, U'┘'},
        {"corner down and right", 0xDA, U'┌'},
        {"full block", 0xDB, U'█'},
        {"sharp s", 0xE1, U'ß'},
        {"micro sign", 0xE6, U'µ'},
        {"square", 0xFE, U'■'},
        {"no-break space", 0xFF, U'\u00A0'},
    };
    for (const auto &c : kCases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(cp437_to_unicode(c.code), c.expected);
    }
}

// The way back is not one to one: U+00DF and U+03B2 both give 0xE1, though 0xE1 itself shows only
// U+00DF. Characters with no code, and glyphs of the control range, give -1.
TEST_F(Cp437Test, TypedCharactersBackToCodes) {
    static const struct {
        const char *what;
        char32_t typed;
        // An int holds -1 beside the codes 0 to 255; in a uint8_t, -1 would look like 0xFF, the
        // no-break space.
        int expected;
    } kCases[] = {
        {"ASCII letter", U'a', 'a'},
        {"tilde", U'~', '~'},
        {"umlaut", U'ü', 0x81},
        {"pound", U'£', 0x9C},
        {"box corner", U'┌', 0xDA},
        {"sharp s", U'ß', 0xE1},
        {"Greek beta as sharp s", U'β', 0xE1},
        {"micro sign", U'µ', 0xE6},
        {"Greek mu as micro sign", U'μ', 0xE6},
        {"no-break space", U'\u00A0', 0xFF},
        {"euro sign: none", U'€', -1},
        {"CJK: none", U'漢', -1},
        {"smiling face is a control code: none", U'☺', -1},
        {"control code point: none", U'\u0085', -1},
    };
    for (const auto &c : kCases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(unicode_to_cp437(c.typed), c.expected);
    }
}

// A glyph is looked up here, not a control: U+0007 gives -1 although code 0x07 exists, because
// that code shows a bullet. A space gives 0x20, not 0x00, which looks the same.
TEST_F(Cp437Test, TextFindsTheGlyphOfEveryCode) {
    static const struct {
        const char *what;
        char32_t ch;
        int expected;
    } kCases[] = {
        {"ASCII letter", U'a', 'a'},         {"space", U' ', 0x20},
        {"box corner", U'┌', 0xDA},          {"Greek beta as sharp s", U'β', 0xE1},
        {"smiling face", U'☺', 0x01},        {"musical note", U'♪', 0x0D},
        {"down triangle", U'▼', 0x1F},       {"house", U'⌂', 0x7F},
        {"no-break space", U'\u00A0', 0xFF}, {"NUL: none", U'\0', -1},
        {"bell control: none", U'\a', -1},   {"DEL control: none", U'\x7F', -1},
        {"euro sign: none", U'€', -1},       {"CJK: none", U'漢', -1},
    };
    for (const auto &c : kCases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(unicode_to_cp437_glyph(c.ch), c.expected);
    }
    // Every code but the blank of 0x00 is found from its own glyph.
    for (int code = 0x01; code < 0x100; ++code) {
        EXPECT_EQ(unicode_to_cp437_glyph(cp437_to_unicode(static_cast<uint8_t>(code))), code)
            << code;
    }
}

// The sweep starts at 0x80 because this lookup refuses glyphs of the control range, such as that
// of 0x01.
TEST_F(Cp437Test, UpperHalfRoundTrips) {
    for (int code = 0x80; code < 0x100; ++code) {
        EXPECT_EQ(unicode_to_cp437(cp437_to_unicode(static_cast<uint8_t>(code))), code) << code;
    }
}

TEST_F(Cp437Test, Utf8MatchesTheGlyph) {
    for (int code = 0; code < 256; ++code) {
        SCOPED_TRACE(code);
        const std::string utf8 = cp437_to_utf8(static_cast<uint8_t>(code));
        wchar_t decoded = 0;
        std::mbstate_t state{};
        // mbrtowc returns the bytes it used, so equality with the size means exactly one character
        // and nothing after it. Its error results are huge values that cannot match, and a NUL
        // would return 0.
        ASSERT_EQ(std::mbrtowc(&decoded, utf8.data(), utf8.size(), &state), utf8.size());
        EXPECT_EQ(static_cast<char32_t>(decoded), cp437_to_unicode(static_cast<uint8_t>(code)));
    }
}

TEST(Cp437AsciiTest, EveryCodeHasAPrintableAsciiLookAlike) {
    for (int code = 0; code < 256; ++code) {
        const char ascii = cp437_ascii(static_cast<uint8_t>(code));
        // Where char is signed, a byte from 0x80 up is negative and fails this lower bound.
        EXPECT_GE(ascii, 0x20) << code;
        EXPECT_LE(ascii, 0x7E) << code;
        // 0x7F is left out of the identity range because it shows a house and needs a substitute.
        if (code >= 0x20 && code < 0x7F) {
            EXPECT_EQ(ascii, code);
        }
    }
}

// Double lines keep '=' apart from '-', but both verticals become '|', and corners, tees and the
// cross all become '+'.
TEST(Cp437AsciiTest, BoxDrawingLooksAlike) {
    static const struct {
        const char *what;
        uint8_t code;
        char ascii;
    } kCases[] = {
        {"vertical", 0xB3, '|'},        {"double vertical", 0xBA, '|'},
        {"horizontal", 0xC4, '-'},      {"double horizontal", 0xCD, '='},
        {"top left", 0xDA, '+'},        {"double top left", 0xC9, '+'},
        {"top right", 0xBF, '+'},       {"bottom left", 0xC0, '+'},
        {"bottom right", 0xD9, '+'},    {"cross", 0xC5, '+'},
        {"left tee", 0xC3, '+'},        {"right tee", 0xB4, '+'},
        {"bottom tee", 0xC1, '+'},      {"top tee", 0xC2, '+'},
        {"full block", 0xDB, '#'},      {"letter: plain", 'A', 'A'},
        {"accented letter", 0x82, 'e'}, {"blank", 0x00, ' '},
    };
    for (const auto &c : kCases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(cp437_ascii(c.code), c.ascii);
    }
}

// The cases sit on the length borders: U+07FF fills all 11 payload bits of two bytes, giving DF
// BF, and U+0800 is the first to need three.
TEST(Utf8Test, EncodesEachLength) {
    static const struct {
        const char *what;
        char32_t ch;
        const char *expected;
    } kCases[] = {
        {"ASCII", U'A', "A"},
        {"two bytes, the last one", U'\u07FF', "\xDF\xBF"},
        {"three bytes, the first one", U'\u0800', "\xE0\xA0\x80"},
        {"three bytes, a box corner", U'\u250C', "\xE2\x94\x8C"},
        {"four bytes", U'\U0001F600', "\xF0\x9F\x98\x80"},
    };
    for (const auto &c : kCases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(utf8(c.ch), c.expected);
    }
}

} // namespace
