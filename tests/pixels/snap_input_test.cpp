// textwin-snap's inputs: page dumps read back into cells, and key scripts.
#include <gtest/gtest.h>

#include <random>

#include "dump_reader.h"
#include "key_script.h"
#include <textwin/page_dump.h>

using namespace textwin;

namespace {

// Reads page 0 row by row, left to right, the order in which PageCells keeps its cells.
std::vector<Cell> cells_of(const SimulatedDisplay &display) {
    std::vector<Cell> cells;
    for (int row = 0; row < display.rows(); row++) {
        for (int col = 0; col < display.columns(); col++) {
            cells.push_back(display.cell(0, col, row));
        }
    }
    return cells;
}

TEST(ReadPageDump, GivesBackTheCellsPageAnsiPrinted) {
    SimulatedDisplay display(3, 80, 25);
    std::mt19937 random(437);
    for (int i = 0; i < 2000; i++) {
        // Every code and attribute, then random ones.
        const Cell cell = static_cast<Cell>(i < 256 ? (i << 8 | i) : random());
        display.set_cell(0, i % 80, i / 80, cell);
    }
    PageCells page;
    std::string error;
    ASSERT_TRUE(read_page_dump(page_ansi(display, 0), page, error)) << error;
    EXPECT_EQ(page.columns, 80);
    EXPECT_EQ(page.rows, 25);
    std::vector<Cell> expected = cells_of(display);
    for (Cell &cell : expected) {
        if ((cell & 0xFF) == 0) {
            cell |= 0x20; // 0x00 prints as a space, as it shows
        }
    }
    EXPECT_EQ(page.cells, expected);
}

TEST(ReadPageDump, TakesPageTextInTheScreensAttributeAndFillsShortRows) {
    PageCells page;
    std::string error;
    // The longest row sets the width. The second row has two characters, so its third cell is
    // filled with a space, 0x0720; the box characters come back as codes 0xC9, 0xCD and 0xBB.
    ASSERT_TRUE(read_page_dump("\u2554\u2550\u2557\nab\n", page, error)) << error;
    EXPECT_EQ(page.columns, 3);
    EXPECT_EQ(page.rows, 2);
    EXPECT_EQ(page.cells, (std::vector<Cell>{0x07C9, 0x07CD, 0x07BB, 0x0761, 0x0762, 0x0720}));
}

TEST(ReadPageDump, RefusesWhatNoPageDumpHolds) {
    struct Case {
        const char *what;
        std::string dump;
    };
    // Each dump breaks one rule: foregrounds run from 30 to 37, a sequence must reach its 'm', and
    // 0xC3 needs a continuation byte, which a newline is not.
    const Case cases[] = {
        {"another escape sequence", "ab\x1b[1mc\n"},
        {"a colour out of range", "\x1b[0;38;40ma\n"},
        {"an unfinished sequence", "\x1b[0;37;40"},
        {"no code page 437 glyph", "a\u20ACb\n"},
        {"malformed UTF-8", "a\xC3\n"},
        {"too wide", std::string(257, 'x') + "\n"},
        {"empty", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        PageCells page;
        std::string error;
        EXPECT_FALSE(read_page_dump(c.dump, page, error));
        EXPECT_FALSE(error.empty());
    }
}

TEST(KeyScriptConsole, HandsOverTheWordsInOrderThenStops) {
    KeyScriptConsole console;
    // Words are scan code over character, in hexadecimal of either case, separated by commas or
    // spaces.
    ASSERT_TRUE(console.add_words("4800, 1c0d"));
    console.add_text("a");
    // read_key hands out the character first. A zero character is followed by its scan code on the
    // next call, so 0x4800 takes two reads, while read_keystroke takes a whole word at once.
    EXPECT_EQ(console.read_key(), 0);
    EXPECT_TRUE(console.key_ready()) << "the scan code is still to come";
    EXPECT_EQ(console.read_key(), 0x48);
    EXPECT_EQ(console.read_keystroke(), 0x1C0D);
    EXPECT_EQ(console.wait_keystroke(0), 0x1E61);
    EXPECT_FALSE(console.key_ready());
    EXPECT_THROW(console.read_key(), KeysUsedUp);
    // With no keys left even a wait with a time limit throws, so a script that has run out ends
    // the program's loop.
    EXPECT_THROW(console.wait_keystroke(10), KeysUsedUp);
}

TEST(KeyScriptConsole, RunsItsChecksWhereTheProgramWaitsForTheNextKey) {
    KeyScriptConsole console;
    std::string seen;
    console.add_text("a");
    console.add_check([&] { seen += "1"; });
    console.add_check([&] { seen += "2"; });
    console.add_text("b");
    console.add_check([&] { seen += "3"; });
    // Checks stand in the queue between keys but are not counted as keys.
    EXPECT_EQ(console.keys_left(), 2);
    EXPECT_EQ(console.read_key(), 'a');
    EXPECT_EQ(seen, "");
    // Taking 'a' leaves the checks behind it alone. Asking for the next key runs both, in the
    // order added.
    EXPECT_TRUE(console.key_ready());
    EXPECT_EQ(seen, "12");
    EXPECT_EQ(console.read_keystroke(), 0x3062);
    // The last check has no key after it and runs when a read finds the script used up, before the
    // throw. The result "123" shows that each ran once.
    EXPECT_THROW(console.read_key(), KeysUsedUp);
    EXPECT_EQ(seen, "123");
}

TEST(KeyScriptConsole, RefusesWordsThatAreNotHexadecimal) {
    for (const char *words : {"48000", "4800 x", "0x4800", "48;00"}) {
        SCOPED_TRACE(words);
        KeyScriptConsole console;
        // "4800 x" starts with a good word, so refusal has to come before anything is queued or
        // undo it.
        EXPECT_FALSE(console.add_words(words));
        EXPECT_FALSE(console.key_ready()) << "nothing of a refused list is kept";
    }
}

} // namespace
