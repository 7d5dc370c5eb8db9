// The front end against odd descriptions, end to end behind a
// pseudo-terminal read by libvterm.
#include <gtest/gtest.h>

#include <string>

#include "prepared_screen.h"
#include "pty_terminal.h"
#include <textwin/cp437.h>

using namespace textwin;

namespace {

// ansi's line-drawing table maps several letters to the PC's own codes,
// some of them controls (CAN, DLE, DC1, EM, ST): those glyphs go out as
// their ASCII look-alikes, and the rest of the row stays in place.
TEST(GlyphsE2eTest, LineDrawingEntriesThatAreControlsGiveTheLookAlike) {
    PtyTerminal term({TERMINAL_E2E_PROGRAM},
                     {.columns = 80, .rows = 25, .term = "ansi", .environment = {"LC_ALL=C"}});
    ASSERT_TRUE(term.wait_for([&] { return term.cell(2, kAttributeRow).ch == U'A'; }))
        << term.screen_dump();
    static const uint8_t kCodes[] = {0x10, 0x11, 0x18, 0x19, 0x1A, 0x1B, 0x1E, 0x1F, 0x9C};
    for (const uint8_t code : kCodes) {
        SCOPED_TRACE(code);
        EXPECT_EQ(term.cell(code % 32, code / 32).ch, static_cast<char32_t>(cp437_ascii(code)))
            << term.screen_dump();
    }
    term.type("q");
    ASSERT_TRUE(term.wait_for_exit().has_value());
}

// What the terminal sends in reply or unasked reaches the program as no
// key: the key log shows only the key typed after it.
TEST(KeysE2eTest, TerminalRepliesAreNoKeys) {
    PtyTerminal term({TERMINAL_E2E_PROGRAM});
    ASSERT_TRUE(term.wait_for([&] { return term.cell(2, kAttributeRow).ch == U'A'; }))
        << term.screen_dump();
    term.type("\x1b]11;rgb:1e1e/1e1e/1e1e\x1b\\"); // a colour reply
    term.type("\x1b[M !!");                        // an X10 mouse report
    term.type("\x1b[12;40R");                      // a cursor position report
    term.type("\x1bP1$r0m\x1b\\");                 // a status string
    term.type("z");
    ASSERT_TRUE(term.wait_for([&] {
        return term.row_text(kKeyLogRow).find("7a") != std::string::npos;
    })) << term.screen_dump();
    EXPECT_EQ(term.row_text(kKeyLogRow).substr(0, 3), "7a ") << term.screen_dump();
    term.type("q");
    ASSERT_TRUE(term.wait_for_exit().has_value());
}

} // namespace
