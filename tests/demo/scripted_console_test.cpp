// The scripted console hands keys over as the terminal's console does, so
// that programs tested on it meet the same rules.
#include <gtest/gtest.h>

#include <string>

#include "scripted_console.h"
#include <textwin/keys.h>

using namespace textwin;

namespace {

// Reads as pattern says (k read_key, w read_keystroke, t wait_keystroke(0),
// r key_ready) and logs what each read gave.
std::string reads(ScriptedConsole &console, const char *pattern) {
    std::string log;
    for (const char *read = pattern; *read != '\0'; ++read) {
        char entry[16];
        switch (*read) {
        case 'k':
            std::snprintf(entry, sizeof entry, "k:%02x ", console.read_key());
            break;
        case 'w':
            std::snprintf(entry, sizeof entry, "w:%04x ", console.read_keystroke());
            break;
        case 't':
            // Printed in decimal, unlike the other keys, so that a timeout shows as -1; the word
            // 0x1e61 of 'a' appears as 7777.
            std::snprintf(entry, sizeof entry, "t:%d ", console.wait_keystroke(0));
            break;
        default:
            std::snprintf(entry, sizeof entry, "r:%d ", console.key_ready() ? 1 : 0);
            break;
        }
        log += entry;
    }
    return log;
}

TEST(ScriptedConsoleTest, KeyCodesAndKeystrokesShareOneQueue) {
    static const struct {
        const char *what;
        const char *pattern;
        const char *expected;
    } kCases[] = {
        {"codes one at a time", "kkkkk", "k:00 k:48 k:61 k:00 k:48 "},
        {"whole keystrokes", "www", "w:4800 w:1e61 w:4800 "},
        {"a keystroke read after the 0 of an extended key gets the whole key", "kwkkk",
         "k:00 w:4800 k:61 k:00 k:48 "},
        {"key_ready sees the scan code still to come", "krk", "k:00 r:1 k:48 "},
    };
    for (const auto &c : kCases) {
        SCOPED_TRACE(c.what);
        ScriptedConsole console;
        // Queues the codes 00, 48 and 61, then the word 4800. Five read_key calls are needed to
        // empty it, since the word gives two codes, but three read_keystroke calls are enough.
        console.extended(TW_SCAN_UP).key('a').keystroke(TW_KEY_UP);
        EXPECT_EQ(reads(console, c.pattern), c.expected);
    }
}

TEST(ScriptedConsoleTest, SilenceIsATimeoutForTheWaitsOnly) {
    ScriptedConsole console;
    // The reads below use this up in order: a timeout, 'a', an idle poll, Ctrl-C, then a silence
    // skipped on the way to Enter.
    console.silence().key('a').silence().keystroke(TW_KEY_CTRL_C).silence().key(0x0D);
    EXPECT_EQ(reads(console, "tt"), "t:-1 t:7777 ");
    EXPECT_EQ(reads(console, "r"), "r:0 ") << "one look, in silence";
    console.present();
    // One update comes from the key_ready above and one from present(); the two timed waits before
    // them added none.
    EXPECT_EQ(console.presents(), 2) << "key_ready brings the terminal up to date too";
    EXPECT_EQ(reads(console, "k"), "k:03 ");
    EXPECT_EQ(reads(console, "w"), "w:1c0d ") << "a read passes over the silence";
    EXPECT_TRUE(console.finished());
    // With the script empty, even a timed wait throws rather than return -1, so a loop on timeouts
    // cannot spin for ever.
    EXPECT_THROW(console.wait_keystroke(10), OutOfKeys);
}

} // namespace
