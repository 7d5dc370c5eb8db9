// The example programs clock_window, menu_window, colour_palette and desktop
// behind a pseudo-terminal, as a user would run them.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "pty_terminal.h"

namespace {

// The search compares bytes, so a UTF-8 part such as "╔" is found as its byte sequence, and an
// empty part is found in any text.
bool contains(const std::string &text, const std::string &part) {
    return text.find(part) != std::string::npos;
}

// The time of day the clock shows (its window's first interior row), or ""
// while there is none.
std::string shown_time(const PtyTerminal &term) {
    // The pattern checks the shape of a time, not its range: 29:59:69 would match too. Being
    // static, it is compiled once, although the waits below call this function again and again.
    static const std::regex kTime("[0-2][0-9]:[0-5][0-9]:[0-6][0-9]");
    std::smatch match;
    // The row needs a name of its own, because the match holds iterators into this string and
    // match.str() reads through them.
    const std::string row = term.row_text(11);
    return std::regex_search(row, match, kTime) ? match.str() : "";
}

// No key goes in until the time has been seen to change, so the change can only come from the
// program's own waiting, not from input that woke it.
TEST(ClockWindowTest, TheTimeChangesWithNoKeyAndEscEnds) {
    PtyTerminal term({CLOCK_WINDOW_PROGRAM});
    ASSERT_TRUE(term.wait_for([&] { return !shown_time(term).empty(); })) << term.screen_dump();
    EXPECT_TRUE(contains(term.row_text(10), "╔")) << "a framed window\n" << term.screen_dump();
    const std::string first = shown_time(term);
    // An empty string also differs from the first time, so this wait alone would accept a clock
    // that vanished; the check on the second reading rules that out.
    ASSERT_TRUE(term.wait_for([&] { return shown_time(term) != first; }))
        << "still " << first << "\n"
        << term.screen_dump();
    const std::string second = shown_time(term);
    EXPECT_FALSE(second.empty()) << term.screen_dump();
    term.type("\x1b");
    const auto status = term.wait_for_exit();
    // This has to stop the test on failure, since the lines after it dereference the optional
    // status.
    ASSERT_TRUE(status.has_value()) << term.screen_dump();
    EXPECT_TRUE(status->exited);
    EXPECT_EQ(status->code, 0);
    EXPECT_FALSE(term.alternate_screen());
    EXPECT_TRUE(term.cursor_visible());
}

// The menu's rows: New on row 9 down to Quit on row 13.
constexpr int kFirstItemRow = 9;
// The column where the tests sample the background. It has to lie inside the bar, or the chosen
// row and a plain row would look alike.
constexpr int kItemCol = 36;

// Each case runs a fresh program and sends its keys in one go, then judges the choice by what is
// left on the terminal after the exit.
TEST(MenuWindowTest, TheBarMovesAndEnterPrintsTheChoice) {
    static const struct {
        const char *what;
        const char *keys;
        const char *printed; // nullptr: nothing
    } kCases[] = {
        {"Down Down Enter", "\x1b[B\x1b[B\r", "Save"},
        {"Up from New wraps to Quit", "\x1b[A\r", "Quit"},
        {"Down from Quit wraps to New", "\x1b[A\x1b[B\r", "New"},
        {"application-mode Down, then Enter", "\x1bOB\r", "Open"},
        {"Esc", "\x1b", nullptr},
        {"Esc after moving", "\x1b[B\x1b[B\x1b", nullptr},
    };
    static const char *const kItems[] = {"New", "Open", "Save", "Print", "Quit"};
    for (const auto &c : kCases) {
        SCOPED_TRACE(c.what);
        PtyTerminal term({MENU_WINDOW_PROGRAM});
        // The first and the last item must both be there before any colour is sampled or key sent,
        // so a half-drawn menu is not taken for the finished one.
        ASSERT_TRUE(term.wait_for([&] {
            return contains(term.row_text(kFirstItemRow), "New") &&
                   contains(term.row_text(kFirstItemRow + 4), "Quit");
        })) << term.screen_dump();
        // The bar's colour is read from the screen instead of being written down here, so the test
        // holds for whatever colours the menu uses.
        const auto bar = term.cell(kItemCol, kFirstItemRow).background.rgb;
        EXPECT_NE(bar, term.cell(kItemCol, kFirstItemRow + 1).background.rgb)
            << "the bar on New, Open plain";
        term.type(c.keys);
        const auto status = term.wait_for_exit();
        ASSERT_TRUE(status.has_value()) << term.screen_dump();
        EXPECT_TRUE(status->exited);
        EXPECT_EQ(status->code, 0);
        EXPECT_FALSE(term.alternate_screen());
        // With the alternate screen left, the dump shows the normal screen, where the menu was not
        // drawn. An item's name found there must have been printed, so exactly the chosen one may
        // appear, and none after Esc.
        const std::string shown = term.screen_dump();
        for (const char *item : kItems) {
            // The null test comes first because comparing a std::string with a null pointer is
            // undefined.
            const bool chosen = c.printed != nullptr && std::string(item) == c.printed;
            EXPECT_EQ(contains(shown, item), chosen) << item << " printed?\n" << shown;
        }
        if (c.printed != nullptr) {
            // The carriage return comes from the terminal's usual output processing, which turns
            // "\n" into "\r\n". Seeing it shows that the line was written after the normal modes
            // were restored.
            EXPECT_TRUE(contains(term.output(), std::string(c.printed) + "\r\n"))
                << "after the terminal is given back";
        }
    }
}

TEST(MenuWindowTest, TheBarFollowsUpAndDown) {
    PtyTerminal term({MENU_WINDOW_PROGRAM});
    ASSERT_TRUE(term.wait_for([&] { return contains(term.row_text(kFirstItemRow), "New"); }))
        << term.screen_dump();
    // Both colours are sampled before any key is sent, while the bar is still on New; every later
    // step is compared with this pair.
    const auto bar = term.cell(kItemCol, kFirstItemRow).background.rgb;
    const auto plain = term.cell(kItemCol, kFirstItemRow + 1).background.rgb;
    // Down twice: the bar on Save; Up three times from there: on Quit.
    static const struct {
        const char *keys;
        // Counted from kFirstItemRow, and each step starts where the one before ended: 0 + 2 = 2
        // (Save), 2 - 3 = -1 wraps to 4 (Quit), 4 + 1 = 5 wraps to 0 (New).
        int bar_row;
    } kSteps[] = {{"\x1b[B\x1b[B", 2}, {"\x1b[A\x1b[A\x1b[A", 4}, {"\x1b[B", 0}};
    for (const auto &step : kSteps) {
        SCOPED_TRACE(step.bar_row);
        term.type(step.keys);
        EXPECT_TRUE(term.wait_for([&] {
            // All five rows are compared, so a second bar left behind on an old row fails as
            // surely as a missing one.
            for (int i = 0; i < 5; ++i) {
                const auto background = term.cell(kItemCol, kFirstItemRow + i).background.rgb;
                if (background != (i == step.bar_row ? bar : plain)) {
                    return false;
                }
            }
            return true;
        })) << term.screen_dump();
    }
    term.type("\x1b");
    ASSERT_TRUE(term.wait_for_exit().has_value());
}

// 8 bits of a 6-bit colour register value, as the display resolves it.
uint32_t rgb(unsigned r, unsigned g, unsigned b) {
    // The top two bits are repeated at the bottom so that full scale stays full scale: 0x3F gives
    // 0xFC | 0x03 = 0xFF, and 0x14 gives 0x50 | 0x01 = 0x51.
    const auto eight = [](unsigned v) { return (v << 2 | v >> 4) & 0xFF; };
    // Packed as 0xRRGGBB: rgb(0x04, 0x04, 0x14) is 0x101051.
    return eight(r) << 16 | eight(g) << 8 | eight(b);
}

TEST(ColourPaletteTest, FiftyRowsOfItsOwnColoursInTrueColour) {
    PtyTerminal::Options options;
    options.rows = 50;
    // This variable is the usual way to announce 24-bit colour, which the exact comparisons below
    // rely on.
    options.environment = {"COLORTERM=truecolor"};
    PtyTerminal term({COLOUR_PALETTE_PROGRAM}, options);
    ASSERT_TRUE(term.wait_for([&] { return contains(term.row_text(49), "50 rows"); }))
        << term.screen_dump();
    EXPECT_TRUE(contains(term.row_text(49), "Display code 8")) << term.screen_dump();
    EXPECT_FALSE(contains(term.screen_dump(), "enlarge")) << "drawn whole, no status line";
    // Swatch n on row 3 + n: background colour register n, 8-15 bright
    // backgrounds from bit 7 with blinking off.
    static const struct {
        int background;
        uint32_t rgb;
    } kSwatches[] = {
        {1, rgb(0x04, 0x04, 0x14)}, {8, rgb(0x32, 0x12, 0x10)}, {15, rgb(0x3F, 0x3F, 0x38)}};
    for (const auto &swatch : kSwatches) {
        SCOPED_TRACE(swatch.background);
        const PtyTerminal::Cell cell = term.cell(10, 3 + swatch.background);
        EXPECT_EQ(cell.background.rgb, swatch.rgb) << term.screen_dump();
        // Bit 7 of an attribute means either blinking or a bright background, so swatches 8 and 15
        // would show here if it were taken as blinking.
        EXPECT_FALSE(cell.blink);
    }
    term.type("\x1b");
    const auto status = term.wait_for_exit();
    ASSERT_TRUE(status.has_value()) << term.screen_dump();
    EXPECT_EQ(status->code, 0);
}

// The n characters the terminal shows from (col, row).
std::u32string text_at(const PtyTerminal &term, int col, int row, int n) {
    // One char32_t per cell keeps index and column in step, which a UTF-8 row would not do once it
    // holds a frame character.
    std::u32string text;
    for (int i = 0; i < n; ++i) {
        text += term.cell(col + i, row).ch;
    }
    return text;
}

// The desktop's first window has its frame at (2, 2), its right edge in
// column 33, under the second window's interior from row 6 on; the fifth
// has its title at (35, 15).
TEST(DesktopTest, TabRaisesF6HidesAndShowsArrowsMoveAndTypingGoesOnTop) {
    PtyTerminal term({DESKTOP_PROGRAM});
    ASSERT_TRUE(term.wait_for([&] {
        return text_at(term, 35, 15, 8) == U"Window 5" && contains(term.row_text(24), "Esc ends");
    })) << term.screen_dump();
    EXPECT_EQ(text_at(term, 3, 3, 8), U"Window 1");
    EXPECT_EQ(term.cell(33, 7).ch, U' ') << "under window 2";

    // The steps build on each other and cannot be reordered. An empty keys entry looks at a second
    // place after the same keystroke. The arrows shift window 1 by one column and one row, so its
    // title goes from (3, 3) to (4, 4) and its typing line to (4, 5).
    static const struct {
        const char *what;
        const char *keys;
        int col, row;
        const char32_t *shown;
    } kSteps[] = {
        {"typing goes into the top window", "hi", 35, 16, U"hi"},
        {"Tab raises the bottom window over the others", "\t", 33, 7, U"\u2502"},
        {"F6 hides the top window", "\x1b[17~", 3, 3, U"        "},
        {"the hidden window uncovers window 2", "", 33, 7, U" "},
        {"F6 shows it again on top", "\x1b[17~", 3, 3, U"Window 1"},
        {"the arrows move the top window", "\x1b[C\x1b[B", 4, 4, U"Window 1"},
        {"and typing follows it", "xyz", 4, 5, U"xyz"},
        {"window 5 kept what was typed", "", 35, 16, U"hi"},
    };
    for (const auto &step : kSteps) {
        SCOPED_TRACE(step.what);
        term.type(step.keys);
        const std::u32string shown = step.shown;
        // The screen is polled because the program's output arrives some time after the keys are
        // sent.
        EXPECT_TRUE(term.wait_for([&] {
            return text_at(term, step.col, step.row, static_cast<int>(shown.size())) == shown;
        })) << term.screen_dump();
    }
    term.type("\x1b");
    const auto status = term.wait_for_exit();
    ASSERT_TRUE(status.has_value()) << term.screen_dump();
    EXPECT_TRUE(status->exited);
    EXPECT_EQ(status->code, 0);
    EXPECT_FALSE(term.alternate_screen());
}

} // namespace
