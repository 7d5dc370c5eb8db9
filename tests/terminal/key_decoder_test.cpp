#include "terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

using namespace textwin;
using namespace textwin::detail;

namespace {

// The codes of the keys as hex, one space between codes and " | " between
// keys; a dropped key shows as "-", a bell as "bell".
std::string describe(const std::vector<KeyEvent> &keys) {
    std::string out;
    for (const KeyEvent &key : keys) {
        if (!out.empty()) {
            out += " | ";
        }
        if (key.unmapped) {
            out += "bell";
        } else if (key.codes.empty()) {
            out += "-";
        }
        for (size_t i = 0; i < key.codes.size(); ++i) {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%02x", key.codes[i]);
            out += (i > 0 ? " " : "") + std::string(hex);
        }
    }
    return out;
}

// Feeds the bytes at once, then lets the Esc timeout pass.
std::string decode(const std::string &bytes, std::vector<KeySequence> extra = {}) {
    KeyDecoder decoder(std::move(extra));
    std::vector<KeyEvent> keys;
    decoder.feed(bytes, keys);
    decoder.flush(keys);
    return describe(keys);
}

struct Case {
    const char *what;
    const char *bytes;
    const char *expected;
};

void check(const Case *cases, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        SCOPED_TRACE(cases[i].what);
        EXPECT_EQ(decode(cases[i].bytes), cases[i].expected);
    }
}

TEST(KeyDecoderTest, OrdinaryKeys) {
    static const Case kCases[] = {
        {"letters", "aZ", "61 | 5a"},
        {"Enter", "\r", "0d"},
        {"Tab", "\t", "09"},
        {"Backspace as DEL", "\x7f", "08"},
        {"Backspace as BS", "\b", "08"},
        {"Ctrl-A and Ctrl-Z", "\x01\x1a", "01 | 1a"},
        {"flow control keys arrive", "\x13\x11\x19", "13 | 11 | 19"},
    };
    check(kCases, std::size(kCases));
    EXPECT_EQ(decode(std::string("\0", 1)), "00 03") << "Ctrl-Space arrives as NUL";
}

TEST(KeyDecoderTest, CursorKeysOfEachTerminalFamily) {
    static const Case kCases[] = {
        {"xterm normal mode Up", "\x1b[A", "00 48"},
        {"xterm application mode Down", "\x1bOB", "00 50"},
        {"Right", "\x1b[C", "00 4d"},
        {"Left", "\x1bOD", "00 4b"},
        {"xterm Home", "\x1b[H", "00 47"},
        {"xterm application Home", "\x1bOH", "00 47"},
        {"xterm End", "\x1b[F", "00 4f"},
        {"xterm application End", "\x1bOF", "00 4f"},
        {"VT220, tmux and screen Home", "\x1b[1~", "00 47"},
        {"VT220 End", "\x1b[4~", "00 4f"},
        {"rxvt Home", "\x1b[7~", "00 47"},
        {"rxvt End", "\x1b[8~", "00 4f"},
        {"Ins", "\x1b[2~", "00 52"},
        {"Del", "\x1b[3~", "00 53"},
        {"PgUp", "\x1b[5~", "00 49"},
        {"PgDn", "\x1b[6~", "00 51"},
        {"Shift-Tab", "\x1b[Z", "00 0f"},
    };
    check(kCases, std::size(kCases));
}

TEST(KeyDecoderTest, FunctionKeys) {
    static const Case kCases[] = {
        {"xterm F1-F4", "\x1bOP\x1bOQ\x1bOR\x1bOS", "00 3b | 00 3c | 00 3d | 00 3e"},
        {"VT220 and rxvt F1-F4", "\x1b[11~\x1b[12~\x1b[13~\x1b[14~",
         "00 3b | 00 3c | 00 3d | 00 3e"},
        {"Linux console F1-F5", "\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E",
         "00 3b | 00 3c | 00 3d | 00 3e | 00 3f"},
        {"F5-F10", "\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~",
         "00 3f | 00 40 | 00 41 | 00 42 | 00 43 | 00 44"},
        {"F11 and F12", "\x1b[23~\x1b[24~", "00 85 | 00 86"},
    };
    check(kCases, std::size(kCases));
}

TEST(KeyDecoderTest, ModifiedKeys) {
    static const Case kCases[] = {
        {"xterm Ctrl-Left", "\x1b[1;5D", "00 73"},
        {"xterm Ctrl-Right", "\x1b[1;5C", "00 74"},
        {"xterm Ctrl-Home", "\x1b[1;5H", "00 77"},
        {"xterm Ctrl-End", "\x1b[1;5F", "00 75"},
        {"xterm Alt-Up", "\x1b[1;3A", "00 98"},
        {"xterm Shift-Up is Up", "\x1b[1;2A", "00 48"},
        {"xterm Ctrl-Shift-Left counts as Ctrl", "\x1b[1;6D", "00 73"},
        {"xterm Ctrl-PgDn", "\x1b[6;5~", "00 76"},
        {"xterm Ctrl-Del", "\x1b[3;5~", "00 93"},
        {"xterm Shift-F1", "\x1b[1;2P", "00 54"},
        {"xterm Ctrl-F5", "\x1b[15;5~", "00 62"},
        {"xterm Alt-F12", "\x1b[24;3~", "00 8c"},
        {"old xterm Ctrl-Left", "\x1b[5D", "00 73"},
        {"application mode with modifier", "\x1bO5D", "00 73"},
        {"rxvt Shift-Up", "\x1b[a", "00 48"},
        {"rxvt Ctrl-Left", "\x1bOd", "00 73"},
        {"rxvt Ctrl-Ins", "\x1b[2^", "00 92"},
        {"rxvt Shift-Del", "\x1b[3$", "00 53"},
    };
    check(kCases, std::size(kCases));
}

TEST(KeyDecoderTest, EscapeAndAlt) {
    static const Case kCases[] = {
        {"Esc alone, after the timeout", "\x1b", "1b"},
        {"Esc twice", "\x1b\x1b", "1b | 1b"},
        {"Esc then a sequence", "\x1b\x1b[A", "1b | 00 48"},
        {"Alt-x", "\x1bx", "00 2d"},
        {"Alt-Q upper case", "\x1bQ", "00 10"},
        {"Alt-m", "\x1bm", "00 32"},
        {"Alt-1 and Alt-0",
         "\x1b"
         "1\x1b"
         "0",
         "00 78 | 00 81"},
        {"Alt-Backspace", "\x1b\x7f", "00 0e"},
        {"Alt-Enter", "\x1b\r", "00 1c"},
        {"Alt with a key the PC has no Alt code for", "\x1b!", "21"},
    };
    check(kCases, std::size(kCases));
}

TEST(KeyDecoderTest, Utf8Characters) {
    static const Case kCases[] = {
        {"u umlaut", "\xc3\xbc", "81"},
        {"box corner", "\xe2\x94\x8c", "da"},
        {"sharp s", "\xc3\x9f", "e1"},
        {"Greek mu alias", "\xce\xbc", "e6"},
        {"euro sign is not in the set", "\xe2\x82\xac", "bell"},
        {"emoji is not in the set", "\xf0\x9f\x98\x80", "bell"},
        {"stray continuation byte",
         "\x80"
         "a",
         "- | 61"},
        {"lead byte cut short by ASCII",
         "\xc3"
         "a",
         "- | 61"},
        {"overlong encoding", "\xe0\x81\x81", "-"},
        {"truncated at the end", "\xe2\x94", "-"},
    };
    check(kCases, std::size(kCases));
}

TEST(KeyDecoderTest, UnknownAndTruncatedSequencesAreSwallowedWhole) {
    static const Case kCases[] = {
        {"unknown CSI final", "\x1b[1;5Xa", "- | 61"},
        {"unknown tilde number", "\x1b[99~b", "- | 62"},
        {"mouse report", "\x1b[<0;10;5Mc", "- | 63"},
        {"intermediate bytes", "\x1b[1 qd", "- | 64"},
        {"unknown SS3", "\x1bOZe", "- | 65"},
        {"truncated CSI", "\x1b[1;5", "-"},
        {"truncated SS3", "\x1bO", "-"},
        {"CSI broken by a control byte", "\x1b[1\r", "- | 0d"},
        {"CSI broken by Esc", "\x1b[2\x1b[A", "- | 00 48"},
        {"Linux console, unknown letter", "\x1b[[Zf", "- | 66"},
    };
    check(kCases, std::size(kCases));
}

TEST(KeyDecoderTest, SequenceSplitAcrossReads) {
    static const struct {
        const char *what;
        std::vector<std::string> reads;
        const char *expected;
    } kCases[] = {
        {"Up in two reads", {"\x1b", "[A"}, "00 48"},
        {"Ctrl-Left in three reads", {"\x1b[1", ";5", "D"}, "00 73"},
        {"UTF-8 in two reads", {"\xe2\x94", "\x8c"}, "da"},
        {"key before and after", {"a\x1b[", "2~b"}, "61 | 00 52 | 62"},
    };
    for (const auto &c : kCases) {
        SCOPED_TRACE(c.what);
        KeyDecoder decoder;
        std::vector<KeyEvent> keys;
        for (const std::string &read : c.reads) {
            decoder.feed(read, keys);
        }
        EXPECT_FALSE(decoder.waiting());
        EXPECT_EQ(describe(keys), c.expected);
    }
}

TEST(KeyDecoderTest, WaitsForTheTimeoutOnlyWhileASequenceIsOpen) {
    KeyDecoder decoder;
    std::vector<KeyEvent> keys;
    decoder.feed("\x1b", keys);
    EXPECT_TRUE(decoder.waiting());
    EXPECT_TRUE(keys.empty()) << "a lone Esc is held until the timeout";
    decoder.flush(keys);
    EXPECT_FALSE(decoder.waiting());
    EXPECT_EQ(describe(keys), "1b");
    keys.clear();
    decoder.feed("a", keys);
    EXPECT_FALSE(decoder.waiting());
    EXPECT_EQ(describe(keys), "61") << "after the timeout a letter is plain, not Alt";
}

TEST(KeyDecoderTest, KeepsTheBytesOfEachKey) {
    KeyDecoder decoder;
    std::vector<KeyEvent> keys;
    decoder.feed("x\x1b[1;5D\xc3\xbc", keys);
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_EQ(keys[0].bytes, "x");
    EXPECT_EQ(keys[1].bytes, "\x1b[1;5D");
    EXPECT_EQ(keys[2].bytes, "\xc3\xbc");
}

TEST(KeyDecoderTest, TerminalDescriptionSequencesComeFirst) {
    const std::vector<KeySequence> extra = {
        {"\x1b[1~", {0, scan::kEnd}}, // a terminal whose description differs from the usual
        {"\x1bOw", {0, scan::kF1}},
        {"\x08", {0x08}},
    };
    static const Case kCases[] = {
        {"described sequence overrides", "\x1b[1~", "00 4f"},
        {"described sequence the decoder lacks", "\x1bOw", "00 3b"},
        {"undescribed sequences still known", "\x1b[A", "00 48"},
        {"prefix of a described sequence times out as Esc", "\x1b", "1b"},
    };
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(decode(c.bytes, extra), c.expected);
    }
}

} // namespace
