// The mode table's queries: mode bytes with and without bit 7, numbers
// outside 0 to 7, and the page size rule for any grid.
#include <textwin/video_modes.h>

#include <gtest/gtest.h>

using namespace textwin;

namespace {

// The queries are given the raw byte and judge it by its low seven bits, so 0x83 counts as 3. The
// last two rows are such bytes widened from a signed char: -125 ends in the bits 0x83, which gives
// 3 again, and -121 gives 7.
TEST(VideoModes, ModeBytesAreClassifiedByTheirNumberWithoutBitSeven) {
    static const struct {
        const char *what;
        int mode_byte;
        int number;
        bool known, text, monochrome;
        int cell_lines;
    } kCases[] = {
        {"40-column text", 0x00, 0, true, true, false, 8},
        {"80-column colour text", 0x03, 3, true, true, false, 8},
        {"graphics", 0x04, 4, true, false, false, 8},
        {"the last graphics mode", 0x06, 6, true, false, false, 8},
        {"monochrome text", 0x07, 7, true, true, true, 14},
        {"mode 3 keeping memory", 0x83, 3, true, true, false, 8},
        {"graphics keeping memory", 0x84, 4, true, false, false, 8},
        {"monochrome keeping memory", 0x87, 7, true, true, true, 14},
        {"no such mode", 0x08, 8, false, false, false, 0},
        {"no such mode keeping memory", 0x88, 8, false, false, false, 0},
        {"the highest number", 0x7F, 0x7F, false, false, false, 0},
        {"get mode's sign-extended 0x83", -125, 3, true, true, false, 8},
        {"get mode's sign-extended 0x87", -121, 7, true, true, true, 14},
    };
    for (const auto &c : kCases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(video_mode_number(c.mode_byte), c.number);
        EXPECT_EQ(video_mode_is_text(c.mode_byte), c.text);
        EXPECT_EQ(video_mode_is_monochrome(c.mode_byte), c.monochrome);
        // The lookup gets the bare number because it does not strip bit 7 itself. For an unknown
        // number the pointer is null, so that row's cell_lines of 0 is never compared.
        const VideoMode *mode = video_mode(c.number);
        ASSERT_EQ(mode != nullptr, c.known);
        if (mode != nullptr) {
            EXPECT_EQ(mode->cell_lines, c.cell_lines);
        }
    }
}

TEST(VideoModes, LookupTakesOnlyTheNumbersZeroToSeven) {
    for (int mode : {-1, 8, 0x80, 0x83, 0xFF}) {
        EXPECT_EQ(video_mode(mode), nullptr) << mode;
    }
    for (int mode = 0; mode < 8; ++mode) {
        // Comparing addresses proves that the entry comes from the table itself, whose order must
        // therefore follow the mode numbers.
        EXPECT_EQ(video_mode(mode), &kVideoModes[mode]) << mode;
    }
    static_assert(kModeKeepMemory == 0x80);
}

// 2000 cells fill 15 blocks of 128 and part of a sixteenth, so the page takes 16 x 128 = 2048. The
// largest grid gives 65536, one more than 16 bits hold, so the result needs a wider type.
TEST(VideoModes, APageIsItsGridRoundedUpToAWhole128Cells) {
    static const struct {
        const char *what;
        int columns, rows, cells;
    } kCases[] = {
        {"80 x 25: 2000 cells and a tail of 48", 80, 25, 2048},
        {"40 x 25: 1000 cells and a tail of 24", 40, 25, 1024},
        {"one cell", 1, 1, 128},
        {"exactly 128 cells: no tail", 16, 8, 128},
        {"one cell more", 129, 1, 256},
        {"the largest grid", 256, 256, 65536},
    };
    for (const auto &c : kCases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(video_page_cells(c.columns, c.rows), c.cells);
    }
}

} // namespace
