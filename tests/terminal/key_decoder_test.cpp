/*
 * Checks how bytes read from a terminal become PC keystrokes. Bytes go into KeyDecoder::feed,
 * which appends finished keys to a vector and holds back an open sequence; flush stands for the
 * quiet time that settles what is still held. The helpers run both steps and turn the events into
 * text, either as key codes or as keystroke words, which the tables of cases compare. Later tests
 * feed in pieces to check the held state, the memory bound and that the bytes of the events add up
 * to the input. One test needs terminfo descriptions installed.
 */
#include "terminal/key_decoder.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "terminal/terminfo.h"
#include <textwin/keys.h>

// Last: term.h defines macros with common names (columns, lines).
#include <curses.h>
#include <term.h>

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
        // An unmapped key also has keystroke 0, so it is tested first; otherwise a character
        // outside the PC set would look like a dropped sequence.
        if (key.unmapped) {
            out += "bell";
        } else if (key.keystroke == 0) {
            out += "-";
        }
        // For keystroke 0 the list is empty, so nothing follows the "-" or "bell" already written.
        // Other keys give one code, or 0 and a second code, as Up gives "00 48".
        const std::vector<uint8_t> codes = key_codes(key.keystroke);
        for (size_t i = 0; i < codes.size(); ++i) {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%02x", codes[i]);
            out += i > 0 ? " " : "";
            out += hex;
        }
    }
    return out;
}

// Feeds the bytes at once, then lets the Esc timeout pass.
std::string decode(const std::string &bytes, std::vector<KeySequence> extra = {}) {
    KeyDecoder decoder(std::move(extra));
    std::vector<KeyEvent> keys;
    decoder.feed(bytes, keys);
    // Without this, a trailing lone Esc or a sequence cut short would stay in the decoder and be
    // absent from the result.
    decoder.flush(keys);
    return describe(keys);
}

// The bytes are a C string, so a row cannot hold a NUL: the conversion to std::string would stop
// there. Inputs with a NUL are tested outside the tables.
struct Case {
    const char *what;
    const char *bytes;
    const char *expected;
};

void check(const Case *cases, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        // Names the failing row in the test output, since the expectation below has the same
        // source position for each row.
        SCOPED_TRACE(cases[i].what);
        EXPECT_EQ(decode(cases[i].bytes), cases[i].expected);
    }
}

// DEL and BS both give 08, because terminals differ in what the Backspace key sends. Ctrl-S,
// Ctrl-Q and Ctrl-Y must come through as plain codes 13, 11 and 19.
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
    // The explicit length of 1 keeps the NUL in the string; from the literal alone the string
    // would be empty and no key would be decoded.
    EXPECT_EQ(decode(std::string("\0", 1)), "00 03") << "Ctrl-Space arrives as NUL";
}

// One PC key has several spellings: Home is ESC [ H, ESC O H, ESC [ 1 ~ or ESC [ 7 ~, and each
// must give 00 47. The decoder gets no terminal name here, so these spellings have to be known
// side by side.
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

// The Linux console's second [ lies in the range of CSI final bytes. Taken as the end of the
// sequence, it would drop ESC [ [ and leave the A of F1 as a typed letter.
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

// In xterm's form the modifier is 1 plus a sum of Shift 1, Alt 2 and Ctrl 4. So 5 is Ctrl, 3 is
// Alt, and 6 is Ctrl with Shift, where Ctrl wins. The PC has no separate code for a shifted arrow,
// so Shift-Up stays 00 48. The rxvt rows mark the modifier in the final byte instead: a lower-case
// letter, ^ for Ctrl or $ for Shift.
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

// An Esc followed by another Esc is a key of its own, not Alt with Esc. Where the PC has no Alt
// code, as for !, the Esc is absorbed and the plain key remains. The digits stand in literals of
// their own because a hex escape would otherwise take them in as further hex digits.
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

// A well-formed character outside the PC set gives an unmapped key, while malformed UTF-8 gives a
// dropped one. The bytes e0 81 81 spell the letter A in three bytes, and must not pass as that
// letter. When a lead byte is cut short, the byte that broke it is still decoded, so the a
// survives.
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

// The letter after each complete sequence shows where swallowing stopped: one byte too few would
// add a key, one too many would lose the letter. A control byte or an Esc inside a CSI ends it and
// then counts for itself, so Enter still arrives as 0d.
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
        // A fresh decoder for each row, so that bytes held from one row cannot join the next.
        KeyDecoder decoder;
        std::vector<KeyEvent> keys;
        for (const std::string &read : c.reads) {
            decoder.feed(read, keys);
        }
        // There is no flush in this test: the last byte alone must complete the key. Otherwise a
        // user would wait for the timeout after an ordinary arrow key.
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
    // Ends the Esc. Had the decoder kept it, the a fed next would come out as Alt-A.
    decoder.flush(keys);
    EXPECT_FALSE(decoder.waiting());
    EXPECT_EQ(describe(keys), "1b");
    keys.clear();
    decoder.feed("a", keys);
    EXPECT_FALSE(decoder.waiting());
    EXPECT_EQ(describe(keys), "61") << "after the timeout a letter is plain, not Alt";
}

// The bytes field keeps the raw input of a key, including the introducer and the parameters, next
// to the decoded keystroke.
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
    // The first row contradicts the built-in table, where ESC [ 1 ~ is Home (00 47), so a result
    // of 00 4f proves that the description wins. The second gives ESC O w a meaning other than the
    // keypad 7 it has without a description.
    const std::vector<KeySequence> extra = {
        {"\x1b[1~", TW_KEY_END}, // a terminal whose description differs from the usual
        {"\x1bOw", TW_KEY_F1},
        {"\x08", TW_KEY_BACKSPACE},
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

// The keystroke words of the bytes, in hex, " | " between keys; a dropped
// key shows as "-".
std::string words(const std::string &bytes, std::vector<KeySequence> extra = {}) {
    // Follows the same path as decode but prints the whole 16-bit word. This tells apart keys that
    // share a code, such as Enter (1c0d) and Ctrl-M typed as a letter would be, and it shows
    // unmapped keys as "-" too, since their keystroke is 0.
    KeyDecoder decoder(std::move(extra));
    std::vector<KeyEvent> keys;
    decoder.feed(bytes, keys);
    decoder.flush(keys);
    std::string out;
    for (const KeyEvent &key : keys) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "%04x", key.keystroke);
        out += (out.empty() ? "" : " | ") + (key.keystroke == 0 ? std::string("-") : hex);
    }
    return out;
}

TEST(KeyDecoderTest, KeystrokeWordsOfOrdinaryKeys) {
    // The high byte of a word is the PC scan code and the low byte the character. So a is 1e61,
    // and Shift changes the low byte alone, giving 1e41. A character with no key of its own has
    // scan code 00, as 0081 for the u umlaut.
    static const Case kCases[] = {
        {"a is the A key", "a", "1e61"},
        {"A is the A key with Shift", "A", "1e41"},
        {"digits and their shifted signs", "1!0)", "0231 | 0221 | 0b30 | 0b29"},
        {"punctuation", "-=[];'`\\,./",
         "0c2d | 0d3d | 1a5b | 1b5d | 273b | 2827 | 2960 | 2b5c | 332c | 342e | 352f"},
        {"space", " ", "3920"},
        {"Enter", "\r", "1c0d"},
        {"Tab", "\t", "0f09"},
        {"Backspace as DEL and as BS", "\x7f\b", "0e08 | 0e08"},
        {"Esc alone", "\x1b", "011b"},
        {"Ctrl-A, Ctrl-C, Ctrl-Z", "\x01\x03\x1a", "1e01 | 2e03 | 2c1a"},
        {"Ctrl-J is line feed", "\n", "240a"},
        {"Ctrl-backslash and Ctrl-]", "\x1c\x1d", "2b1c | 1b1d"},
        {"u umlaut has no key of its own", "\xc3\xbc", "0081"},
        {"box corner has no key of its own", "\xe2\x94\x8c", "00da"},
        {"euro sign is dropped", "\xe2\x82\xac", "-"},
    };
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(words(c.bytes), c.expected);
    }
    EXPECT_EQ(words(std::string("\0", 1)), "0300") << "Ctrl-Space";
}

TEST(KeyDecoderTest, KeystrokeWordsFromEachTerminalFamily) {
    // Keys without a character have a low byte of 00, as Up is 4800. The keypad rows differ from
    // the editing keys in just that byte: Home is 4700, and keypad 7, on the same scan code, is
    // 4737. Alt-Tab (a500) and Shift-Tab (0f00) must stay apart from plain Tab (0f09).
    static const Case kCases[] = {
        // xterm and VTE terminals, both cursor-key modes.
        {"xterm Up", "\x1b[A", "4800"},
        {"xterm application Up", "\x1bOA", "4800"},
        {"xterm Home and End", "\x1b[H\x1b[F", "4700 | 4f00"},
        {"xterm F1-F4", "\x1bOP\x1bOQ\x1bOR\x1bOS", "3b00 | 3c00 | 3d00 | 3e00"},
        {"xterm F5 and F12", "\x1b[15~\x1b[24~", "3f00 | 8600"},
        {"xterm Ctrl-Left", "\x1b[1;5D", "7300"},
        {"xterm Ctrl-PgUp", "\x1b[5;5~", "8400"},
        {"xterm Alt-Down", "\x1b[1;3B", "a000"},
        {"xterm Shift-F1, Ctrl-F1, Alt-F1", "\x1b[1;2P\x1b[1;5P\x1b[1;3P", "5400 | 5e00 | 6800"},
        {"xterm Shift-F12, Ctrl-F11", "\x1b[24;2~\x1b[23;5~", "8800 | 8900"},
        {"Shift-Tab", "\x1b[Z", "0f00"},
        {"Alt-x as an Esc prefix", "\x1bx", "2d00"},
        {"Alt-1, Alt-0, Alt-minus",
         "\x1b"
         "1\x1b"
         "0\x1b-",
         "7800 | 8100 | 8200"},
        {"Alt-Enter, Alt-Backspace, Alt-Tab", "\x1b\r\x1b\x7f\x1b\t", "1c00 | 0e00 | a500"},
        {"Alt-; and Alt-/", "\x1b;\x1b/", "2700 | 3500"},
        // rxvt.
        {"rxvt Home and End", "\x1b[7~\x1b[8~", "4700 | 4f00"},
        {"rxvt F1", "\x1b[11~", "3b00"},
        {"rxvt Shift-Up, Ctrl-Left", "\x1b[a\x1bOd", "4800 | 7300"},
        {"rxvt Ctrl-Del, Shift-Ins", "\x1b[3^\x1b[2$", "9300 | 5200"},
        // The Linux console.
        {"linux F1 and F5", "\x1b[[A\x1b[[E", "3b00 | 3f00"},
        {"linux Home and End", "\x1b[1~\x1b[4~", "4700 | 4f00"},
        // screen and tmux, and the VT220 they follow.
        {"screen Home, End", "\x1b[1~\x1b[4~", "4700 | 4f00"},
        {"vt220 Ins, Del, PgUp, PgDn", "\x1b[2~\x1b[3~\x1b[5~\x1b[6~", "5200 | 5300 | 4900 | 5100"},
        {"vt220 F6-F10", "\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~",
         "4000 | 4100 | 4200 | 4300 | 4400"},
        // The application keypad: the PC's keypad keys with Num Lock on.
        {"keypad 7, 0, Enter", "\x1bOw\x1bOp\x1bOM", "4737 | 5230 | 1c0d"},
        {"keypad star, plus, minus, period", "\x1bOj\x1bOk\x1bOm\x1bOn",
         "372a | 4e2b | 4a2d | 532e"},
    };
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(words(c.bytes), c.expected);
    }
}

TEST(KeyDecoderTest, KeyCodesOfAKeystroke) {
    // The low byte decides: Enter is 1c0d and gives 0d alone, while Up is 4800 and gives 0 and 48.
    // The word 0 is no key and gives no codes, so it must not turn into 00 00.
    EXPECT_EQ(key_codes(TW_KEY_UP), (std::vector<uint8_t>{0, 0x48}));
    EXPECT_EQ(key_codes(TW_KEY_ENTER), (std::vector<uint8_t>{0x0D}));
    EXPECT_EQ(key_codes(0x0081), (std::vector<uint8_t>{0x81}));
    EXPECT_EQ(key_codes(TW_KEY_CTRL_SPACE), (std::vector<uint8_t>{0, 0x03}));
    EXPECT_TRUE(key_codes(0).empty());
}

// Every key a real terminal's description lists decodes to its PC
// keystroke, with the description's sequences and without them.
TEST(KeyDecoderTest, EveryKeyOfRealTerminalDescriptions) {
    static const struct {
        const char *capability;
        uint16_t keystroke;
    } kKeys[] = {
        {"kcuu1", TW_KEY_UP},    {"kcud1", TW_KEY_DOWN},    {"kcub1", TW_KEY_LEFT},
        {"kcuf1", TW_KEY_RIGHT}, {"khome", TW_KEY_HOME},    {"kend", TW_KEY_END},
        {"kpp", TW_KEY_PGUP},    {"knp", TW_KEY_PGDN},      {"kich1", TW_KEY_INS},
        {"kdch1", TW_KEY_DEL},   {"kbs", TW_KEY_BACKSPACE}, {"kcbt", TW_KEY_SHIFT_TAB},
        {"kf1", TW_KEY_F1},      {"kf2", TW_KEY_F2},        {"kf3", TW_KEY_F3},
        {"kf4", TW_KEY_F4},      {"kf5", TW_KEY_F5},        {"kf6", TW_KEY_F6},
        {"kf7", TW_KEY_F7},      {"kf8", TW_KEY_F8},        {"kf9", TW_KEY_F9},
        {"kf10", TW_KEY_F10},    {"kf11", TW_KEY_F11},      {"kf12", TW_KEY_F12},
    };
    static const char *const kTerminals[] = {
        "xterm-256color", "xterm", "rxvt-unicode", "linux", "screen", "tmux-256color", "vt220"};
    for (const char *terminal : kTerminals) {
        SCOPED_TRACE(terminal);
        int error = 0;
        // Makes this description the current one, which tigetstr reads, so it has to come before
        // the lookups below.
        ASSERT_EQ(setupterm(terminal, STDOUT_FILENO, &error), OK) << "no terminfo description";
        const std::vector<KeySequence> described = terminfo_key_sequences();
        int checked = 0;
        for (const auto &key : kKeys) {
            const char *bytes = tigetstr(key.capability);
            // A null pointer means that the capability is absent, and -1 that it is not a string
            // capability. Empty bytes would decode to no key at all.
            if (bytes == nullptr || bytes == reinterpret_cast<const char *>(-1) || *bytes == 0) {
                continue; // the terminal has no such key
            }
            SCOPED_TRACE(key.capability);
            char hex[8];
            std::snprintf(hex, sizeof hex, "%04x", key.keystroke);
            // Esc and one key is Alt with that key unless the description
            // says otherwise (the Linux console's Shift-Tab is Esc Tab).
            if (std::strlen(bytes) != 2 || bytes[0] != '\x1b') {
                EXPECT_EQ(words(bytes), hex) << "built in";
            }
            EXPECT_EQ(words(bytes, described), hex) << "from the description";
            ++checked;
        }
        // Keeps the loop from passing without having tested much: four arrows, six editing keys
        // and four function keys make 14.
        EXPECT_GE(checked, 14) << "the arrows, the editing keys and F1-F4 at least";
        // Frees the current description before the next terminal's is set up. Strings from
        // tigetstr must not be used past this point.
        del_curterm(cur_term);
    }
}

// ESC [ and then digits without end: dropped as they come, in bounded
// memory, and the keys after the sequence's end decode as usual.
TEST(KeyDecoderTest, OverlongSequencesAreDroppedAndDecodingResumes) {
    // The last row crosses the limit by its filler alone, since the two bytes of ESC [ come on top
    // of kMaxKeySequence digits. Its final A must still be swallowed as the end of the sequence,
    // leaving c (2e63) as the one key.
    static const struct {
        const char *what;
        std::string start;
        char filler;
        size_t length;
        std::string after;
        const char *expected; // the words after the dropped bytes
    } kCases[] = {
        {"a megabyte of digits, ended by a final byte", "\x1b[", '1', 1 << 20, "Ab", "3062"},
        {"ended by Enter", "\x1b[", '5', 100000, "\r", "1c0d"},
        {"ended by the next sequence", "\x1b[", ';', 5000, "\x1b[A", "4800"},
        {"SS3 with endless parameters", "\x1bO", '2', 5000, "Qx", "2d78"},
        {"intermediates without end", "\x1b[1", ' ', 5000, "~z", "2c7a"},
        {"just past the limit", "\x1b[", '9', kMaxKeySequence, "Ac", "2e63"},
    };
    for (const auto &c : kCases) {
        SCOPED_TRACE(c.what);
        KeyDecoder decoder;
        std::vector<KeyEvent> keys;
        const std::string input = c.start + std::string(c.length, c.filler) + c.after;
        size_t most_held = 0;
        for (size_t at = 0; at < input.size(); at += 4096) {
            // The view's substr shortens the last piece to what is left. The held count is taken
            // after each read, because a bound checked only at the end would miss a peak in
            // between.
            decoder.feed(std::string_view(input).substr(at, 4096), keys);
            most_held = std::max(most_held, decoder.held());
        }
        EXPECT_LE(most_held, kMaxKeySequence);
        std::string consumed;
        std::string tail;
        for (const KeyEvent &key : keys) {
            // One overlong sequence may come out as several dropped events, so the test does not
            // count them. It joins their bytes and demands the input back in order, while the tail
            // collects the real keys alone.
            consumed += key.bytes;
            if (key.keystroke != 0) {
                char hex[8];
                std::snprintf(hex, sizeof hex, "%04x", key.keystroke);
                tail += (tail.empty() ? "" : " | ") + std::string(hex);
            }
        }
        EXPECT_EQ(consumed, input) << "every byte in exactly one key";
        EXPECT_EQ(tail, c.expected);
        // Reached without a flush: the decoder has to find the end of the dropped sequence by
        // itself.
        EXPECT_FALSE(decoder.waiting());
    }
}

TEST(KeyDecoderTest, SequenceJustUnderTheLimitIsStillAKey) {
    // xterm's Ctrl-Left with its parameter padded by leading zeros.
    const std::string bytes = "\x1b[" + std::string(kMaxKeySequence - 7, '0') + "1;5D";
    // Two bytes of ESC [, kMaxKeySequence - 7 zeros and four bytes of 1;5D add up to
    // kMaxKeySequence - 1. The padded 1 still reads as 1, so the word is the usual 7300.
    ASSERT_LT(bytes.size(), kMaxKeySequence);
    EXPECT_EQ(words(bytes), "7300");
}

TEST(KeyDecoderTest, QuietTimeEndsAnOverlongSequence) {
    KeyDecoder decoder;
    std::vector<KeyEvent> keys;
    decoder.feed("\x1b[" + std::string(200, '1'), keys);
    EXPECT_TRUE(decoder.waiting()) << "the rest of the sequence may still come";
    // Has to close the sequence as well as emit what is held: a 5 fed afterwards would otherwise
    // be taken for one more parameter digit and vanish.
    decoder.flush(keys);
    EXPECT_FALSE(decoder.waiting());
    keys.clear();
    decoder.feed("5", keys);
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0].keystroke, 0x0635) << "a digit typed after the pause is a key";
}

// What terminals send unasked or in reply (a crashed program may have left
// mouse tracking on; a colour query's answer may come late) is no typing.
TEST(KeyDecoderTest, TerminalRepliesAndStringsAreDroppedWhole) {
    // Strings end with BEL or with ST, which is ESC and a backslash; an ESC followed by something
    // else ends the string and begins a new key. An X10 mouse report has three raw bytes after its
    // M, so stopping at the M would type them as keys, and the ff bytes must not be read as UTF-8.
    // The report 1;40R has the form of a modified F3, but 40 is no modifier.
    static const Case kCases[] = {
        {"OSC colour reply, ended by ST", "\x1b]11;rgb:1e1e/1e1e/1e1e\x1b\\a", "- | 61"},
        {"OSC title, ended by BEL",
         "\x1b]0;title\x07"
         "b",
         "- | 62"},
        {"DCS status report", "\x1bP1$r0m\x1b\\c", "- | 63"},
        {"APC reply", "\x1b_Gi=1;OK\x1b\\d", "- | 64"},
        {"PM", "\x1b^private\x1b\\e", "- | 65"},
        {"SOS", "\x1bXstart\x1b\\f", "- | 66"},
        {"string cut short by a key", "\x1b]11;rgb\x1b[A", "- | 00 48"},
        {"string cut short by the quiet time", "\x1b]11;rgb:1e", "-"},
        {"X10 mouse report", "\x1b[M !!g", "- | 67"},
        {"X10 mouse report, far right", "\x1b[M\xff\xff\xffh", "- | 68"},
        {"X10 mouse report, cut short", "\x1b[M !", "-"},
        {"SGR mouse press and release", "\x1b[<0;10;5M\x1b[<0;10;5mi", "- | - | 69"},
        {"urxvt mouse report", "\x1b[32;10;5Mj", "- | 6a"},
        {"cursor position report", "\x1b[12;40Rk", "- | 6b"},
        {"cursor position report, row 1", "\x1b[1;40R", "-"},
        {"cursor position report with page", "\x1b[?12;40;1R", "-"},
        {"primary device attributes", "\x1b[?64;1;2;6;22cl", "- | 6c"},
        {"secondary device attributes", "\x1b[>41;354;0cm", "- | 6d"},
        {"mode report", "\x1b[?2026;2$yn", "- | 6e"},
        {"status report", "\x1b[0no", "- | 6f"},
        {"focus in and out", "\x1b[I\x1b[Op", "- | - | 70"},
    };
    check(kCases, std::size(kCases));
}

TEST(KeyDecoderTest, AStringsIntroducerAloneIsStillAnAltKey) {
    // The same bytes can start a string or be a finished Alt key, and the flush in decode settles
    // it: with nothing after ESC ], it is Alt-]. Likewise 1;5R has a valid modifier and is read as
    // Ctrl-F3 (00 60), in contrast to the 1;40R above.
    static const Case kCases[] = {
        {"Alt-]", "\x1b]", "00 1b"},
        {"Alt-P", "\x1bP", "00 19"},
        {"Alt-X", "\x1bX", "00 2d"},
        {"Alt-^: no Alt code, the key alone", "\x1b^", "5e"},
        {"Alt-_: no Alt code, the key alone", "\x1b_", "5f"},
        {"Ctrl-F3, not a position report", "\x1b[1;5R", "00 60"},
        {"F3 with Shift", "\x1b[1;2R", "00 56"},
        {"Esc alone", "\x1b", "1b"},
    };
    check(kCases, std::size(kCases));
    // A pause between Alt-P and the next key: two keys.
    KeyDecoder decoder;
    std::vector<KeyEvent> keys;
    decoder.feed("\x1bP", keys);
    EXPECT_TRUE(keys.empty()) << "held: a string may follow";
    // The pause decides between two readings. Fed without it, ESC P a would be the start of a DCS
    // string, and the a would be lost in it.
    decoder.flush(keys);
    decoder.feed("a", keys);
    EXPECT_EQ(describe(keys), "00 19 | 61");
}

// Strings of any length, arriving in reads of any size, are dropped up to
// their end with the decoder's memory bounded; every byte goes in exactly
// one key and what follows decodes as usual.
TEST(KeyDecoderTest, LongStringsAreDroppedWholeAndDecodingResumes) {
    static const struct {
        const char *what;
        std::string start;
        size_t length;
        std::string end;
        const char *expected; // the words after the dropped bytes
    } kCases[] = {
        {"100 KB clipboard OSC, ended by BEL", "\x1b]52;c;", 100000, "\x07z", "2c7a"},
        {"DCS, ended by ST", "\x1bP", 5000, "\x1b\\y", "1579"},
        {"OSC, ended by a key", "\x1b]", 5000, "\x1b[A", "4800"},
        {"OSC cut short by Alt-x", "\x1b]", 5000, "\x1bx", "2d00"},
    };
    // Reads of 4096 bytes, and two reads split just after or just before
    // the last ESC.
    for (const auto &c : kCases) {
        const std::string input = c.start + std::string(c.length, 'A') + c.end;
        // In the first row the last ESC is the opening one, at 0. Its splits then give a first
        // read of ESC alone and an empty first read, so the introducer itself is tested in pieces
        // too.
        const size_t escape = input.rfind('\x1b');
        // An empty list stands for reads of 4096 bytes. In the other two, the cut falls around the
        // ESC that may begin ST or a new key. The decoder must remember across the gap that a
        // string is open, or the backslash of ST would come out as a key.
        const std::vector<std::vector<size_t>> splits = {{}, {escape + 1}, {escape}};
        for (const std::vector<size_t> &split : splits) {
            std::vector<size_t> ends = split;
            if (split.empty()) {
                // Stops short of the input's size, which is added below, so the last read is not
                // empty. The first row has 100009 bytes: 24 ends here and one below make 25 reads.
                for (size_t at = 4096; at < input.size(); at += 4096) {
                    ends.push_back(at);
                }
            }
            ends.push_back(input.size());
            SCOPED_TRACE(std::string(c.what) + ", " + std::to_string(ends.size()) + " reads");
            KeyDecoder decoder;
            std::vector<KeyEvent> keys;
            size_t most_held = 0;
            size_t at = 0;
            for (const size_t end : ends) {
                // The ends are offsets in the whole input, so the length of a read is the distance
                // from the previous end. No flush comes between reads, as it would close the
                // string early.
                decoder.feed(std::string_view(input).substr(at, end - at), keys);
                most_held = std::max(most_held, decoder.held());
                at = end;
            }
            decoder.flush(keys);
            // The bound is the same as for key sequences, although the string may be 100000 bytes
            // long: its contents have to leave the decoder as dropped events while it is still
            // open.
            EXPECT_LE(most_held, kMaxKeySequence);
            std::string consumed, tail;
            for (const KeyEvent &key : keys) {
                consumed += key.bytes;
                if (key.keystroke != 0) {
                    char hex[8];
                    std::snprintf(hex, sizeof hex, "%04x", key.keystroke);
                    tail += tail.empty() ? "" : " | ";
                    tail += hex;
                }
            }
            // Together with the tail this leaves no gap: a byte lost or reported twice fails here,
            // and a string byte taken for a key fails in the next check.
            EXPECT_EQ(consumed, input) << "every byte in exactly one key";
            EXPECT_EQ(tail, c.expected);
        }
    }
}

TEST(KeyDecoderTest, QuietTimeEndsALongString) {
    KeyDecoder decoder;
    std::vector<KeyEvent> keys;
    decoder.feed("\x1b]" + std::string(200, 'x'), keys);
    EXPECT_TRUE(decoder.waiting());
    // A string that never ends must not swallow typing for good. After the flush the q is a key
    // again, with scan code 10 and character 71.
    decoder.flush(keys);
    EXPECT_FALSE(decoder.waiting());
    keys.clear();
    decoder.feed("q", keys);
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0].keystroke, 0x1071) << "a letter typed after the pause is a key";
}

} // namespace
