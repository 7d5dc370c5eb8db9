// The UTF-8 rules: decoding with the maximal subpart of malformed input as
// one invalid character, the wait for the rest of an unfinished sequence,
// the NUL-terminated form, cutting text between whole characters, and
// encoding every code point.
#include <textwin/utf8.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

using namespace textwin;

namespace {

// The well-formed sequences at the edges of each length and of the ranges
// the second byte may take.
const struct WellFormed {
    // Names the case in failure messages through SCOPED_TRACE.
    const char *what;
    // Ends at its NUL, so U+0000 cannot stand in this table; it has a test of its own.
    const char *bytes;
    char32_t ch;
} kWellFormed[] = {
    {"ASCII", "A", U'A'},
    {"the last one-byte character", "\x7F", 0x7F},
    {"the first two-byte character", "\xC2\x80", 0x80},
    {"the last two-byte character", "\xDF\xBF", 0x7FF},
    {"the first three-byte character", "\xE0\xA0\x80", 0x800},
    {"a box corner", "\xE2\x94\x8C", 0x250C},
    {"the last before the surrogates", "\xED\x9F\xBF", 0xD7FF},
    {"the first after the surrogates", "\xEE\x80\x80", 0xE000},
    {"the last three-byte character", "\xEF\xBF\xBF", 0xFFFF},
    {"the first four-byte character", "\xF0\x90\x80\x80", 0x10000},
    {"an emoji", "\xF0\x9F\x98\x80", 0x1F600},
    {"the last code point", "\xF4\x8F\xBF\xBF", 0x10FFFF},
};

TEST(Utf8Decode, TakesEachWellFormedSequenceWholeAndNoMore) {
    for (const WellFormed &c : kWellFormed) {
        SCOPED_TRACE(c.what);
        // A whole character and a 'z' follow, so a decoder that takes in more than the sequence
        // reports a wrong length or character.
        const std::string text = std::string(c.bytes) + "\xC2\x80z";
        const int length = static_cast<int>(std::string(c.bytes).size());
        const Utf8Character sized = decode_utf8(text.data(), text.size());
        EXPECT_TRUE(sized.valid);
        EXPECT_EQ(sized.ch, c.ch);
        EXPECT_EQ(sized.length, length);
        // The form without a size finds the end by the NUL, and has to agree with the sized one.
        const Utf8Character terminated = decode_utf8(c.bytes);
        EXPECT_TRUE(terminated.valid);
        EXPECT_EQ(terminated.ch, c.ch);
        EXPECT_EQ(terminated.length, length);
    }
}

TEST(Utf8Decode, ANulOfASizedTextIsACharacter) {
    // The size, not the NUL, ends this text, so the result is a valid U+0000 of length 1.
    const Utf8Character c = decode_utf8("\0x", 2);
    EXPECT_TRUE(c.valid);
    EXPECT_EQ(c.ch, U'\0');
    EXPECT_EQ(c.length, 1);
}

TEST(Utf8Decode, MalformedInputIsOneInvalidCharacterOfItsMaximalSubpart) {
    // The subpart is the longest start that some valid sequence shares. E0 needs a second byte
    // from A0 to BF, so in E0 9F BF the lead stands alone and the length is 1; F0 9F 98 could
    // still have become a character, so before 'z' it counts 3. The 'z' also ends the hex escape
    // in the literal, as a letter from a to f would not.
    static const struct {
        const char *what;
        const char *bytes;
        int length;
    } kCases[] = {
        {"a lone continuation byte", "\x80z", 1},
        {"the last continuation byte", "\xBFz", 1},
        {"an overlong lead C0", "\xC0\x80z", 1},
        {"an overlong lead C1", "\xC1\xBFz", 1},
        {"an overlong three-byte form", "\xE0\x9F\xBFz", 1},
        {"a surrogate", "\xED\xA0\x80z", 1},
        {"an overlong four-byte form", "\xF0\x8F\xBF\xBFz", 1},
        {"past U+10FFFF", "\xF4\x90\x80\x80z", 1},
        {"lead F5", "\xF5\x80\x80\x80z", 1},
        {"lead FF", "\xFFz", 1},
        {"a two-byte lead before ASCII", "\xC2z", 1},
        {"a three-byte lead before a new lead", "\xE2\xC2\x80", 1},
        {"two of three bytes before ASCII", "\xE2\x94z", 2},
        {"three of four bytes before ASCII", "\xF0\x9F\x98z", 3},
        {"three of four bytes before a lead", "\xF0\x9F\x98\xF0", 3},
    };
    for (const auto &c : kCases) {
        SCOPED_TRACE(c.what);
        const std::string text = c.bytes;
        // Each input is complete enough to be judged, so both forms must give the same answer.
        for (const Utf8Character got :
             {decode_utf8(text.data(), text.size()), decode_utf8(c.bytes)}) {
            EXPECT_FALSE(got.valid);
            // An invalid result carries the same ch as a real NUL, so a caller has to look at
            // valid to tell them apart.
            EXPECT_EQ(got.ch, U'\0');
            // At least 1 in every case, so a caller that skips length bytes moves on past bad
            // input.
            EXPECT_EQ(got.length, c.length);
        }
    }
}

TEST(Utf8Decode, ASequenceCutShortWaitsForTheRestOrIsInvalidAtANul) {
    for (const WellFormed &c : kWellFormed) {
        const std::string whole = c.bytes;
        // Tries every proper prefix; the one-byte entries have none and pass through without a
        // check.
        for (size_t size = 1; size < whole.size(); ++size) {
            SCOPED_TRACE(std::string(c.what) + ", " + std::to_string(size) + " bytes");
            const Utf8Character sized = decode_utf8(whole.data(), size);
            EXPECT_FALSE(sized.valid);
            // Length 0 with valid false means that more bytes are needed. A caller that steps by
            // length must handle it, or it stays on the same spot.
            EXPECT_EQ(sized.length, 0);
            // The same bytes ended by a NUL: one invalid character of them.
            const std::string prefix = whole.substr(0, size);
            // The NUL rules out any continuation. The box corner cut to E2 94 gives 0 in the sized
            // form and 2 here.
            const Utf8Character terminated = decode_utf8(prefix.c_str());
            EXPECT_FALSE(terminated.valid);
            EXPECT_EQ(terminated.length, static_cast<int>(size));
        }
    }
}

TEST(Utf8WholeLength, CutsOffOnlyAnUnfinishedLastCharacter) {
    static const struct {
        const char *what;
        // A std::string instead of a literal pointer, so that a case can hold a NUL and still know
        // its size.
        std::string text;
        // How many bytes can be handed on now; what lies behind them is the start of a character
        // to keep until more arrives. For "a" E2 94 that is 1, but for "a" E0 80 it is all 3, as
        // E0 allows no second byte 80.
        size_t whole;
    } kCases[] = {
        {"empty", "", 0},
        {"ASCII", "abc", 3},
        {"ends in a whole character", "a\xE2\x94\x8C", 4},
        {"ends in a whole four-byte character", "\xF0\x9F\x98\x80", 4},
        {"a lead byte alone at the end", "ab\xC2", 2},
        {"two of three bytes at the end", "a\xE2\x94", 1},
        {"three of four bytes at the end", "\xF0\x9F\x98", 0},
        {"a lead after a whole character", "\xE2\x94\x8C\xE2", 3},
        {"an invalid tail stays: nothing can finish it", "a\xE0\x80", 3},
        {"stray continuation bytes stay", "a\x80\x80\x80\x80", 5},
        {"a NUL inside the text is a character", std::string("a\0", 2), 2},
    };
    for (const auto &c : kCases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(utf8_whole_length(c.text.data(), c.text.size()), c.whole);
    }
}

TEST(Utf8AnnouncedLength, IsWhatAValidSequenceFromThatLeadTakes) {
    // Every lead byte of a valid sequence: the shortest valid sequence it
    // starts decodes in exactly the announced length.
    for (int lead = 0xC2; lead <= 0xF4; ++lead) {
        std::string sequence(1, static_cast<char>(lead));
        // E0 and F0 do not accept 80 as second byte, since that would be an overlong form; their
        // lowest are A0 and 90. The other leads take 80.
        const char second = lead == 0xE0 ? '\xA0' : lead == 0xF0 ? '\x90' : '\x80';
        sequence += second;
        sequence += "\x80\x80";
        const int announced = utf8_announced_length(static_cast<unsigned char>(lead));
        // Exactly the announced bytes are offered. Too small a number would leave the sequence
        // unfinished, with length 0; too large a one would give a length below it.
        const Utf8Character c = decode_utf8(sequence.data(), static_cast<size_t>(announced));
        EXPECT_TRUE(c.valid) << lead;
        EXPECT_EQ(c.length, announced) << lead;
    }
    // Bytes that start no sequence announce one byte.
    for (const int byte : {0x00, 0x41, 0x7F, 0x80, 0xBF, 0xC0, 0xC1, 0xF5, 0xFF}) {
        EXPECT_EQ(utf8_announced_length(static_cast<unsigned char>(byte)), 1) << byte;
    }
}

TEST(Utf8Encode, EveryCodePointDecodesBackFromItsShortestForm) {
    for (char32_t ch = 0; ch <= 0x10FFFF; ++ch) {
        if (ch >= 0xD800 && ch <= 0xDFFF) {
            continue; // surrogates are no characters
        }
        // The 'x' in front shows that append_utf8 adds to the string and keeps what was there.
        std::string out = "x";
        append_utf8(out, ch);
        const size_t expected = ch < 0x80 ? 1 : ch < 0x800 ? 2 : ch < 0x10000 ? 3 : 4;
        // An ASSERT, so that a fault ends the test at its first code point and does not print a
        // message for each of the million or so others.
        ASSERT_EQ(out.size(), 1 + expected) << std::hex << static_cast<uint32_t>(ch);
        // Skips the 'x'. The size is passed because U+0000 encodes as a NUL byte, which the
        // terminated form would take for the end.
        const Utf8Character back = decode_utf8(out.data() + 1, expected);
        ASSERT_TRUE(back.valid) << std::hex << static_cast<uint32_t>(ch);
        ASSERT_EQ(back.ch, ch);
        ASSERT_EQ(back.length, static_cast<int>(expected)) << std::hex << static_cast<uint32_t>(ch);
        ASSERT_EQ(utf8(ch), out.substr(1)) << std::hex << static_cast<uint32_t>(ch);
    }
}

} // namespace
