// The character generator's text part (11h), the scan lines (12h BL 30h)
// and what the display is (12h BL 10h, 1Ah): rows, pages and cursors as
// the fonts leave them, and a program's own glyphs.
#include <gtest/gtest.h>

#include "display_fixture.h"
#include <textwin/int10.h>
#include <textwin/simulated_display.h>
#include <textwin/video_modes.h>

using namespace textwin;

namespace {

// Each test gets a new fixture, so fonts, cursors and page contents set on one display do not
// carry over to the next test.
class FontTest : public ::testing::Test {
  protected:
    void SetUp() override { display.install(); }
    SimulatedDisplay display;
};

struct FontCase {
    const char *what;
    // 0 stands for 200 lines, 1 for 350 and 2 for 400; the choice shows only after the next mode
    // set.
    int16_t scan_code; // 12h BL 30h before the mode set
    // 0x11 is the 8 x 14 font, 0x12 the 8 x 8 and 0x14 the 8 x 16. Without the 0x10 bit the font
    // is loaded but rows and character height stay.
    int16_t function;
    int rows, char_height, pages;
};

// Rows are the scan lines divided by the character height, rounded down: 400 / 14 gives 28 and 350
// / 8 gives 43. Pages are those that fit whole in 16384 cells: 50 rows of 80 take 4000 cells, so
// four fit.
TEST_F(FontTest, AFontMakesTheRowsOfTheScanLinesAndTheMemoryHoldsFewerPages) {
    static const FontCase cases[] = {
        {"400 lines, 8 x 14: 28 rows", 2, 0x11, 28, 14, 7},
        {"400 lines, 8 x 8: 50 rows", 2, 0x12, 50, 8, 4},
        {"400 lines, 8 x 16: 25 rows", 2, 0x14, 25, 16, 8},
        {"350 lines, 8 x 8: 43 rows", 1, 0x12, 43, 8, 4},
        {"350 lines, 8 x 14: 25 rows", 1, 0x11, 25, 14, 8},
        {"200 lines, 8 x 8: 25 rows", 0, 0x12, 25, 8, 8},
        {"without the 1x: the font alone, no new rows", 2, 0x02, 25, 16, 8},
    };
    for (const FontCase &c : cases) {
        SCOPED_TRACE(c.what);
        // The result 0x12 is the sign that the service took the code.
        EXPECT_EQ(int10_select_scan_lines(c.scan_code), 0x12);
        int10_set_mode(3);
        // The cursors are placed after the mode set and before the font load, so the checks below
        // show what the font load alone does to them.
        int10_set_cursor_pos(5, 20, 0);
        int10_set_cursor_pos(3, 2, 6);
        int10_load_rom_font(c.function, 0);
        EXPECT_EQ(display.rows(), c.rows);
        EXPECT_EQ(display.char_height(), c.char_height);
        EXPECT_EQ(display.pages(), c.pages);
        EXPECT_EQ(display.page_cells(), video_page_cells(80, c.rows));
        // Each cell takes two bytes, so 16384 cells are 32 KB.
        EXPECT_EQ(display.memory().size(), 16384u) << "memory stays 32 KB";
        EXPECT_EQ(display.cursor_col(0), 5);
        EXPECT_EQ(display.cursor_row(0), 20);
        EXPECT_EQ(display.cursor_row(6), 2) << "a page past those that fit keeps its cursor";
        // The cursor's shape reads 6 to 7 for every font here, even when the character is 14 or 16
        // lines high.
        EXPECT_EQ(display.cursor_start(), 6);
        EXPECT_EQ(display.cursor_end(), 7);
        FontInfo info{};
        int10_get_font_info(0, &info);
        EXPECT_EQ(info.char_height, c.char_height);
        EXPECT_EQ(info.last_row, c.rows - 1);
    }
    int10_select_scan_lines(2);
}

TEST_F(FontTest, FiftyRowsKeepMemoryLinearAndTheLastPagesOutOfReach) {
    display.set_cell(0, 0, 25, 0x1E41); // row 25 of page 0: the tail, then page 1
    int10_load_rom_font(0x12, 0);
    ASSERT_EQ(display.rows(), 50);
    EXPECT_EQ(display.cell(0, 0, 25), 0x0720) << "the old page 1 is what row 25 now shows";
    // Cell 2048 is where page 1 began with 25 rows. It now lies in page 0 at row 25, column 48,
    // since 25 * 80 + 48 = 2048.
    EXPECT_EQ(display.memory()[2048], 0x0720);
    // A page number past the last one is ignored, and the active page stays.
    int10_select_page(4);
    EXPECT_EQ(display.active_page(), 0) << "page 4 no longer fits";
    int10_select_page(3);
    EXPECT_EQ(display.active_page(), 3);
    // Page 4 starts at the end of memory: a write there is dropped.
    int10_set_cursor_pos(0, 0, 4);
    int10_write_cell(0x1E58, 4, 1);
    EXPECT_EQ(display.cell(4, 0, 0), 0x0720);
    // Teletype on the last of 50 rows scrolls all 50.
    int10_select_page(0);
    // The marker on row 1 must turn up on row 0 after the line feed on row 49 scrolls the page by
    // one.
    display.set_cell(0, 0, 1, 0x0758);
    int10_set_cursor_pos(0, 49, 0);
    int10_teletype('\n', 0, 0);
    EXPECT_EQ(display.cell(0, 0, 0), 0x0758);
    // A mode set brings 25 rows back.
    int10_set_mode(3);
    EXPECT_EQ(display.rows(), 25);
    EXPECT_EQ(display.pages(), 8);
}

TEST_F(FontTest, ProgramGlyphsAreKeptUntilTheRomFontIsLoadedOverThem) {
    // One byte is one line of a glyph, so with a height of 8 the table holds two glyphs: a box,
    // then a diamond.
    const uint8_t glyphs[16] = {0xFF, 0x81, 0x81, 0x81, 0x81, 0x81, 0x81, 0xFF,
                                0x18, 0x3C, 0x7E, 0xFF, 0xFF, 0x7E, 0x3C, 0x18};
    // The arguments after the table are the height, the block, the first code and the count, so
    // block 1 gets codes 0x41 and 0x42.
    int10_load_user_font(0x00, glyphs, 8, 1, 0x41, 2);
    EXPECT_EQ(display.rows(), 25) << "0x00 leaves the rows";
    const auto a = display.user_glyph(1, 0x41);
    // A stored glyph has 32 bytes whatever its height; the size is asserted first because the
    // checks below index into it.
    ASSERT_EQ(a.size(), 32u);
    EXPECT_EQ(a[0], 0xFF);
    EXPECT_EQ(a[1], 0x81);
    EXPECT_EQ(a[8], 0x00) << "below the glyph's height";
    EXPECT_EQ(display.user_glyph(1, 0x42)[3], 0xFF);
    EXPECT_TRUE(display.user_glyph(1, 0x43).empty());
    EXPECT_TRUE(display.user_glyph(0, 0x41).empty());

    int10_load_user_font(0x10, glyphs, 8, 0, 0xFF, 2); // stops at code 255
    EXPECT_EQ(display.rows(), 50) << "0x10 makes the 8 lines the font's";
    EXPECT_FALSE(display.user_glyph(0, 0xFF).empty());

    // The second argument names the block: this load clears the program's glyphs in block 1, while
    // block 0 is left to the mode set below.
    int10_load_rom_font(0x04, 1);
    EXPECT_TRUE(display.user_glyph(1, 0x41).empty());
    int10_set_mode(3);
    EXPECT_TRUE(display.user_glyph(0, 0xFF).empty()) << "a mode set loads block 0";
}

TEST_F(FontTest, NoTableNoHeightOrAGraphicsModeChangeNothing) {
    // Each bad argument is tried alone: first no table with a good height, then a good table with
    // height 0. Function 0x10 would change the rows if either were accepted.
    int10_load_user_font(0x10, nullptr, 8, 0, 0, 1);
    const uint8_t glyph[8] = {};
    int10_load_user_font(0x10, glyph, 0, 0, 0, 1);
    EXPECT_EQ(display.rows(), 25);
    int10_set_mode(4);
    int10_load_rom_font(0x12, 0);
    EXPECT_EQ(display.rows(), 25);
    EXPECT_EQ(display.char_height(), 8);
}

TEST_F(FontTest, TheDisplayIsAVgaWithAColourDisplay) {
    uint16_t codes = 0xFFFF;
    EXPECT_EQ(int10_get_display_combination(&codes), 1);
    EXPECT_EQ(codes, 0x0008);
    // The fields start at -1 so that the expected zeros show they were really written.
    EgaInfo info{-1, -1, -1, -1};
    int10_get_ega_info(&info);
    EXPECT_EQ(info.monochrome, 0);
    EXPECT_EQ(info.memory, 3);
    EXPECT_EQ(info.features, 0);
    EXPECT_EQ(info.switches, 9);
    EXPECT_EQ(int10_select_scan_lines(3), 3) << "no such code: AL as it went";
}

TEST(DisplayCombination, AProviderWithoutTheServiceLeavesTheCodes) {
    // This provider leaves the registers as they were loaded, so the caller finds no sign of the
    // service, returns 0 and must not touch the codes.
    int10_set_provider([](VideoRegisters *, void *) {}, nullptr);
    uint16_t codes = 0x1234;
    EXPECT_EQ(int10_get_display_combination(&codes), 0);
    EXPECT_EQ(codes, 0x1234);
    // The provider is global, so the default display is put back for the tests that follow.
    int10_set_provider(nullptr, nullptr);
}

} // namespace
