// The video operations at register level: what each one loads, and what it
// makes of the registers the service hands back.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "display_fixture.h"
#include "recording_provider.h"
#include <textwin/int10.h>
#include <textwin/simulated_display.h>

using namespace textwin;

namespace {

// Comparing text makes a failure print all four registers in hex. Four fields of seven characters
// and three spaces make 31, which fits the buffer with its end mark.
std::string registers(const VideoRegisters &r) {
    char text[40];
    std::snprintf(text, sizeof text, "ax=%04x bx=%04x cx=%04x dx=%04x", r.ax, r.bx, r.cx, r.dx);
    return text;
}

// A provider that keeps the registers it received and answers with a fixed
// register set, for results that a simulated display would not give.
struct ScriptedService {
    VideoRegisters reply{};
    VideoRegisters received{};
    int calls = 0;
};

void answer_from_script(VideoRegisters *regs, void *context) {
    // The context is the pointer handed to int10_set_provider, here the ScriptedService itself, so
    // it must live as long as the provider is set.
    auto *script = static_cast<ScriptedService *>(context);
    // The received registers are copied first, because the reply overwrites the same structure.
    script->received = *regs;
    ++script->calls;
    *regs = script->reply;
}

class ScriptedTest : public ::testing::Test {
  protected:
    void SetUp() override { int10_set_provider(answer_from_script, &script); }
    // The script is a member of the fixture and goes away with it, so the provider must be removed
    // before that.
    void TearDown() override { int10_set_provider(nullptr, nullptr); }

    ScriptedService script;
};

class PackingTest : public DisplayTest {};

struct PackingCase {
    const char *what;
    // Lambdas without captures convert to this plain function pointer, so each case carries its
    // own arguments inside the call.
    void (*call)();
    VideoRegisters expected;
};

// Many arguments carry a junk high byte that must not reach the neighbouring register half. In
// write_cell, 0x0A41 splits into character 0x41 for AL and attribute 0x0A for BL; left in AH, the
// 0x0A would select write_char instead. Counts and pixel positions are whole words and keep both
// bytes.
TEST_F(PackingTest, EachOperationLoadsItsRegistersAndTheServiceNumberLast) {
    static const PackingCase cases[] = {
        {"get_mode loads only AH", [] { int10_get_mode(); }, {0x0F00, 0, 0, 0}},
        {"get_columns loads only AH", [] { int10_get_columns(); }, {0x0F00, 0, 0, 0}},
        {"set_mode: the mode's high byte does not reach AH",
         [] { int10_set_mode(0x0703); },
         {0x0003, 0, 0, 0}},
        {"set_cursor_type: start to CH, end to CL, low bytes",
         [] { int10_set_cursor_type(0x010A, 0x020B); },
         {0x0100, 0, 0x0A0B, 0}},
        {"set_cursor_pos: page 0x0101 reaches BH as 1",
         [] { int10_set_cursor_pos(5, 3, 0x0101); },
         {0x0200, 0x0100, 0, 0x0305}},
        {"set_cursor_pos: row -1 reaches DH as 255, the column's high byte is dropped",
         [] { int10_set_cursor_pos(0x1207, -1, 0); },
         {0x0200, 0, 0, 0xFF07}},
        {"get_cursor_pos: page 0x0302 reaches BH as 2",
         [] { int10_get_cursor_pos(0x0302); },
         {0x0300, 0x0200, 0, 0}},
        {"read_light_pen loads only AH",
         [] {
             LightPenReading pen{};
             int10_read_light_pen(&pen);
         },
         {0x0400, 0, 0, 0}},
        {"select_page: page 0x0402 reaches AL as 2, AH stays the service",
         [] { int10_select_page(0x0402); },
         {0x0502, 0, 0, 0}},
        {"scroll_up: lines 0x0701 would make AH scroll down",
         [] {
             // The fields go in order to CL, CH, DL and DH by their low bytes: 03, 02, 0A and 05
             // make CX 0x0203 and DX 0x050A.
             const ScrollRect rect{0x0103, 0x0202, 0x030A, 0x0405};
             int10_scroll_up(&rect, 0x0701, 0x1E0E);
         },
         {0x0601, 0x0E00, 0x0203, 0x050A}},
        {"scroll_down: lines 0x0601 would make AH scroll up",
         [] {
             const ScrollRect rect{3, 2, 10, 5};
             int10_scroll_down(&rect, 0x0601, 0x70);
         },
         {0x0701, 0x7000, 0x0203, 0x050A}},
        {"read_cell: page 0x0101 reaches BH as 1",
         [] { int10_read_cell(0x0101); },
         {0x0800, 0x0100, 0, 0}},
        {"write_cell: the attribute 0x0A goes to BL, not AH (0x0A is write_char)",
         [] { int10_write_cell(0x0A41, 0x0101, 3); },
         {0x0941, 0x010A, 3, 0}},
        {"write_cell: the count goes to CX whole",
         [] { int10_write_cell(0x1E20, 2, 0x012C); },
         {0x0920, 0x021E, 0x012C, 0}},
        {"write_cell: a count of -1 goes to CX as 0xffff",
         [] { int10_write_cell(0x0741, 0, -1); },
         {0x0941, 0x0007, 0xFFFF, 0}},
        {"write_char: the attribute 0x09 goes to BL, not AH (0x09 is write_cell)",
         [] { int10_write_char(0x0958, 0x0203, 0x0102); },
         {0x0A58, 0x0309, 0x0102, 0}},
        {"set_palette: id to BH, value to BL, low bytes",
         [] { int10_set_palette(0x0101, 0x0203); },
         {0x0B00, 0x0103, 0, 0}},
        {"write_pixel: colour to AL, column and row as whole words, no page",
         [] { int10_write_pixel(0x0F05, 0x0140, -2); },
         {0x0C05, 0, 0x0140, 0xFFFE}},
        {"read_pixel: colour to AL, column and row as whole words, no page",
         [] { int10_read_pixel(0x0D07, 0x1234, 0x0567); },
         {0x0D07, 0, 0x1234, 0x0567}},
        {"teletype: character to AL, page to BH, colour to BL, low bytes",
         [] { int10_teletype(0x0141, 0x0102, 0x030F); },
         {0x0E41, 0x020F, 0, 0}},
        {"teletype: a character 0x0a does not reach AH",
         [] { int10_teletype(0x0A0A, 0, 0x0A); },
         {0x0E0A, 0x000A, 0, 0}},
    };
    RecordingProvider recorder(display);
    recorder.install();
    for (const PackingCase &c : cases) {
        SCOPED_TRACE(c.what);
        c.call();
        // Each operation must make exactly one service call; the assertion also keeps front() from
        // being used on an empty list.
        ASSERT_EQ(recorder.calls().size(), 1u);
        EXPECT_EQ(registers(recorder.calls().front()), registers(c.expected));
        // Emptying the record lets the next case count from zero again.
        recorder.take();
    }
}

struct ModeCase {
    const char *what;
    // AX as the service returns it: the columns in AH, the mode in AL.
    uint16_t ax;
    int16_t expected;
};

// AL is read as a signed byte: 0x83 is 131, and 131 - 256 = -125.
TEST_F(ScriptedTest, GetModeSignExtendsAlAndDropsTheRest) {
    static const ModeCase cases[] = {
        {"mode byte 0x83 is negative", 0x5083, -125},
        {"80-column mode 3: AH, the columns, dropped", 0x5003, 3},
        {"0x7f is the highest positive mode", 0x287F, 127},
        {"0x80 is the lowest negative mode", 0x5080, -128},
    };
    for (const ModeCase &c : cases) {
        SCOPED_TRACE(c.what);
        // BX, CX and DX hold values that would show up if the result were taken from the wrong
        // register.
        script.reply = {c.ax, 0x0300, 0xFFFF, 0xFFFF};
        EXPECT_EQ(int10_get_mode(), c.expected);
    }
}

// AH is read as unsigned: 0xC8 gives 200, where a signed byte would give -56.
TEST_F(ScriptedTest, GetColumnsReturnsAhAsAnUnsignedByte) {
    static const ModeCase cases[] = {
        {"80 columns, mode 3", 0x5003, 80},
        {"40 columns, mode 0x83 kept", 0x2883, 40},
        {"a grid of 200 columns is no negative count", 0xC803, 200},
    };
    for (const ModeCase &c : cases) {
        SCOPED_TRACE(c.what);
        script.reply = {c.ax, 0x0300, 0xFFFF, 0xFFFF};
        EXPECT_EQ(int10_get_columns(), c.expected);
    }
}

TEST_F(ScriptedTest, GetCursorPosReturnsDxWholeAndDropsTheShape) {
    // DX holds row 0xFF and column 0x07; CX holds the cursor shape 0x0607, which must not appear
    // in the result.
    script.reply = {0x0300, 0, 0x0607, 0xFF07};
    EXPECT_EQ(int10_get_cursor_pos(0), 0xFF07);
}

TEST_F(ScriptedTest, ReadCellReturnsAxWhole) {
    // The attribute 0x8F has its top bit set, so a result read as signed would be negative and
    // fail the comparison.
    script.reply = {0x8F41, 0xFFFF, 0xFFFF, 0xFFFF};
    EXPECT_EQ(int10_read_cell(0), 0x8F41);
}

struct PixelCase {
    const char *what;
    int16_t colour, col, row;
    int16_t expected;
};

// A picture of pixels: the colour of (col, row) is computed from both, and
// AH comes back as a junk value the result must not show.
void pixel_picture(VideoRegisters *regs, void *) {
    // The column counts 16 and the row 1, so (3, 2) gives 3 * 16 + 2 = 50, or 0x32, and swapped
    // coordinates would give 0x23.
    regs->ax = static_cast<uint16_t>(0x5500 | ((regs->cx * 16 + regs->dx) & 0xFF));
}

// The first argument is loaded into AL, but the service overwrites it, so one position gives one
// result for each argument. At (15, 4) AL is 244, which as a signed byte is -12.
TEST(ReadPixel, ResultIsTheServicesAlWhateverTheFirstArgument) {
    static const PixelCase cases[] = {
        {"colour 0", 0, 3, 2, 0x32},
        {"colour 0x7f", 0x7F, 3, 2, 0x32},
        {"colour -1", -1, 3, 2, 0x32},
        {"colour 0x0d00 would look like the service number", 0x0D00, 3, 2, 0x32},
        {"AL 0xf4 is sign-extended", 0x32, 15, 4, -12},
    };
    int10_set_provider(pixel_picture, nullptr);
    for (const PixelCase &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(int10_read_pixel(c.colour, c.col, c.row), c.expected);
    }
    int10_set_provider(nullptr, nullptr);
}

// The arguments 0x7F and -1 would come back if the display left AL as it was loaded.
TEST_F(PackingTest, SimulatedDisplayReadsEveryPixelAsColourZero) {
    EXPECT_EQ(int10_read_pixel(0x7F, 3, 2), 0);
    EXPECT_EQ(int10_read_pixel(-1, 300, 200), 0);
}

TEST_F(ScriptedTest, LightPenNotTriggeredLeavesTheRecordAsItWas) {
    // AH is 0, which means no reading; the other registers are full of ones, so any copy into the
    // record would show.
    script.reply = {0x00FF, 0xFFFF, 0xFFFF, 0xFFFF};
    LightPenReading pen{0x1111, 0x2222, 0x3333, 0x4444};
    EXPECT_EQ(int10_read_light_pen(&pen), 0);
    EXPECT_EQ(pen.pixel_col, 0x1111);
    EXPECT_EQ(pen.raster_line, 0x2222);
    EXPECT_EQ(pen.char_col, 0x3333);
    EXPECT_EQ(pen.char_row, 0x4444);
}

TEST_F(ScriptedTest, LightPenTriggeredFillsPixelColWholeAndOnlyLowBytesOfTheRest) {
    // CL and AL carry junk that must not reach the record.
    script.reply = {0x0155, 0x8123, 0x9ABC, 0x1817};
    // Each field starts with its own pattern, so the high bytes that must survive can be told
    // apart: 0x2222 with 0x9A from CH becomes 0x229A. DL gives the column 0x17 and DH the row
    // 0x18.
    LightPenReading pen{0x1111, 0x2222, 0x3333, 0x4444};
    EXPECT_EQ(int10_read_light_pen(&pen), 1);
    // pixel_col is signed and 0x8123 would read as negative, so the cast is needed for the
    // comparison.
    EXPECT_EQ(static_cast<uint16_t>(pen.pixel_col), 0x8123);
    EXPECT_EQ(pen.raster_line, 0x229A);
    EXPECT_EQ(pen.char_col, 0x3317);
    EXPECT_EQ(pen.char_row, 0x4418);
}

TEST_F(PackingTest, SimulatedLightPenReportsOnceWhenTriggered) {
    LightPenReading pen{0, 0x7700, 0x7700, 0x7700};
    EXPECT_EQ(int10_read_light_pen(&pen), 0);
    display.trigger_light_pen(0x0123, 45, 6, 7);
    EXPECT_EQ(int10_read_light_pen(&pen), 1);
    EXPECT_EQ(pen.pixel_col, 0x0123);
    EXPECT_EQ(pen.raster_line, 0x772D);
    EXPECT_EQ(pen.char_col, 0x7706);
    EXPECT_EQ(pen.char_row, 0x7707);
    pen = {};
    EXPECT_EQ(int10_read_light_pen(&pen), 0);
    EXPECT_EQ(pen.pixel_col, 0);
}

TEST(Provider, NullGivesTheDefaultDisplayBack) {
    ScriptedService script;
    int10_set_provider(answer_from_script, &script);
    int10_set_cursor_pos(9, 4, 1);
    ASSERT_EQ(script.calls, 1);

    SimulatedDisplay &fallback = default_simulated_display();
    int10_set_provider(nullptr, nullptr);
    int10_set_cursor_pos(9, 4, 1);
    // The count stays at 1, which shows that the second call went past the script to the default
    // display.
    EXPECT_EQ(script.calls, 1);
    EXPECT_EQ(fallback.cursor_col(1), 9);
    EXPECT_EQ(fallback.cursor_row(1), 4);
    // The row is in the high byte and the column in the low one, so row 4, column 9 reads 0x0409.
    EXPECT_EQ(int10_get_cursor_pos(1), 0x0409);
    // The default display is shared by the whole process, so the cursor of page 1 goes back to the
    // corner.
    int10_set_cursor_pos(0, 0, 1);
}

} // namespace
