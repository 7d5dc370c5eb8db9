// The EGA and VGA services against a PC BIOS: bios_dumps/vgaprobe.asm ran
// them under DOSBox's VGA BIOS and recorded what they left (registers, the
// BIOS data area, palette and colour registers read back, video memory) in
// bios_dumps/probe.bin; regenerate.sh makes it again. This test performs
// the same steps, in the same order, on the simulated display and compares
// each record. Where the display chooses otherwise than that BIOS, the
// comparison says so and docs/reference.md ("The EGA and VGA services") gives the reason.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <textwin/simulated_display.h>

using namespace textwin;

namespace {

struct Record {
    std::string tag;
    std::vector<uint8_t> bytes;
};

std::vector<Record> read_probe() {
    std::ifstream file(TEXTWIN_BIOS_DUMPS "/probe.bin", std::ios::binary);
    const std::vector<uint8_t> data{std::istreambuf_iterator<char>(file), {}};
    std::vector<Record> records;
    for (size_t at = 0; at + 6 <= data.size();) {
        const size_t length = static_cast<size_t>(data[at + 4] | data[at + 5] << 8);
        const auto first = data.begin() + static_cast<std::ptrdiff_t>(at + 6);
        records.push_back({std::string(data.begin() + static_cast<std::ptrdiff_t>(at), first - 2),
                           {first, first + static_cast<std::ptrdiff_t>(length)}});
        at += 6 + length;
    }
    return records;
}

uint16_t word_at(const std::vector<uint8_t> &bytes, size_t at) {
    return static_cast<uint16_t>(bytes.at(at) | bytes.at(at + 1) << 8);
}

// Offsets in the record of the BIOS data area, which starts at 0040:0049.
enum : size_t {
    kMode = 0x00,
    kColumns = 0x01,
    kPageSize = 0x03,
    kCursors = 0x07,
    kCursorEnd = 0x17,
    kCursorStart = 0x18,
    kShownPage = 0x19,
    kModeSelect = 0x1C,
    kLastRow = 0x3B,
    kCharHeight = 0x3C,
};

// The probe's strings and tables, as vgaprobe.asm has them.
const uint8_t kPalette[17] = {0, 8, 1, 9, 2, 10, 3, 11, 4, 12, 5, 13, 6, 14, 7, 15, 0x2A};
const uint8_t kColours[12] = {1, 2, 3, 0x10, 0x20, 0x30, 0x3F, 0x3F, 0x3F, 0, 0, 0x3F};
const char kS0[] = "AB\rC\nD\bE\aF";
const char kS1[] = "0123456789";
const uint8_t kS2[] = {'P', 0x1F, 'Q', 0x2E, 13, 0x4F, 'R', 0x5A, 10, 0, 'S', 0xCE};
const uint8_t kS3[] = {'x', 0x1F, 'y', 0x2F, 'z', 0x3F, 10, 0, 'w', 0x4F};
const uint8_t kGlyphs[16] = {0xFF, 0x81, 0x81, 0x81, 0x81, 0x81, 0x81, 0xFF,
                             0x18, 0x3C, 0x7E, 0xFF, 0xFF, 0x7E, 0x3C, 0x18};

class BiosDumpTest : public ::testing::Test {
  protected:
    VideoRegisters run(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0,
                       const void *buffer = nullptr) {
        VideoRegisters regs{ax, bx, cx, dx};
        regs.buffer = const_cast<void *>(buffer);
        display.service(regs);
        return regs;
    }

    const Record &next(const char *tag) {
        static const Record kNone{};
        if (at_ >= records_.size()) {
            ADD_FAILURE() << "the probe ends before " << tag;
            return kNone;
        }
        const Record &record = records_[at_++];
        EXPECT_EQ(record.tag, tag) << "record " << at_ - 1;
        return record;
    }

    // The BIOS data area: page_size_too where the display's page size is
    // the BIOS's (docs/reference.md: with more than 25 rows it is not).
    void expect_data_area(const char *tag, bool page_size_too = true, bool shape_too = true) {
        SCOPED_TRACE(tag);
        const std::vector<uint8_t> &bda = next(tag).bytes;
        ASSERT_EQ(bda.size(), 0x42u);
        EXPECT_EQ(bda[kMode], display.mode());
        EXPECT_EQ(word_at(bda, kColumns), display.columns());
        if (page_size_too) {
            EXPECT_EQ(word_at(bda, kPageSize), 2 * display.page_cells());
        }
        for (int page = 0; page < 8; ++page) {
            EXPECT_EQ(bda[kCursors + 2 * page], display.cursor_col(page)) << "page " << page;
            EXPECT_EQ(bda[kCursors + 2 * page + 1], display.cursor_row(page)) << "page " << page;
        }
        if (shape_too) {
            EXPECT_EQ(bda[kCursorStart], display.cursor_start());
            EXPECT_EQ(bda[kCursorEnd], display.cursor_end());
        }
        EXPECT_EQ(bda[kShownPage], display.active_page());
        EXPECT_EQ((bda[kModeSelect] & 0x20) != 0, display.blink());
        EXPECT_EQ(bda[kLastRow] + 1, display.rows());
        EXPECT_EQ(word_at(bda, kCharHeight), display.char_height());
    }

    void expect_state(const char *tag, bool shape_too = true) {
        expect_data_area(tag, true, shape_too);
        SCOPED_TRACE(tag);
        std::vector<uint8_t> palette(17);
        run(0x1009, 0, 0, 0, palette.data());
        EXPECT_EQ(palette, next("PAL ").bytes);
        std::vector<uint8_t> colours(768);
        run(0x1017, 0, 256, 0, colours.data());
        EXPECT_EQ(colours, next("DAC ").bytes);
    }

    // The registers as the service left them, those the service returns.
    void expect_registers(const char *tag, const VideoRegisters &regs, uint16_t ax_mask,
                          uint16_t bx_mask, uint16_t cx_mask, uint16_t dx_mask) {
        SCOPED_TRACE(tag);
        const std::vector<uint8_t> &bios = next(tag).bytes;
        ASSERT_EQ(bios.size(), 8u);
        EXPECT_EQ(word_at(bios, 0) & ax_mask, regs.ax & ax_mask);
        EXPECT_EQ(word_at(bios, 2) & bx_mask, regs.bx & bx_mask);
        EXPECT_EQ(word_at(bios, 4) & cx_mask, regs.cx & cx_mask);
        EXPECT_EQ(word_at(bios, 6) & dx_mask, regs.dx & dx_mask);
    }

    void expect_memory(const char *tag, size_t first_cell, size_t cells) {
        SCOPED_TRACE(tag);
        const std::vector<uint8_t> &bios = next(tag).bytes;
        ASSERT_EQ(bios.size(), 2 * cells);
        for (size_t i = 0; i < cells; ++i) {
            const Cell cell = display.memory()[first_cell + i];
            ASSERT_EQ(word_at(bios, 2 * i), cell)
                << "cell " << i << ": row " << i / 80 << ", column " << i % 80;
        }
    }

    void write_string(uint16_t ax, uint16_t bx, uint16_t cx, uint16_t dx, const void *text,
                      const char *tag) {
        expect_registers(tag, run(ax, bx, cx, dx, text), 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF);
    }

    SimulatedDisplay display;
    std::vector<Record> records_ = read_probe();
    size_t at_ = 0;
};

TEST_F(BiosDumpTest, TheServicesLeaveWhatTheBiosLeaves) {
    ASSERT_FALSE(records_.empty()) << "no probe at " TEXTWIN_BIOS_DUMPS "/probe.bin";

    // The state each text mode sets. Mode 7's cursor shape stays the
    // monochrome adapter's 11..12 here; that BIOS gives 6..7.
    run(0x0000);
    expect_state("M0  ");
    run(0x0001);
    expect_state("M1  ");
    run(0x0002);
    expect_state("M2  ");
    run(0x0007);
    expect_state("M7  ", false);
    run(0x0003);
    expect_state("M3  ");

    // What the display is.
    expect_registers("1A00", run(0x1A00), 0x00FF, 0xFFFF, 0, 0);
    expect_registers("1210", run(0x121A, 0xFF10, 0xFFFF), 0, 0xFFFF, 0xFFFF, 0);
    for (uint16_t which = 0; which < 8; ++which) {
        expect_registers("1130", run(0x1130, static_cast<uint16_t>(which << 8)), 0, 0, 0xFFFF,
                         0x00FF);
    }

    // Palette and colour registers.
    run(0x1000, 0x3F01);
    run(0x1001, 0x1501);
    expect_registers("1007", run(0x1007, 0x1501), 0, 0xFF00, 0, 0);
    expect_registers("1008", run(0x1008, 0x3F01), 0, 0xFF00, 0, 0);
    expect_state("P1  ");
    run(0x1002, 0, 0, 0, kPalette);
    run(0x1010, 7, 0x1020, 0x3F00);
    run(0x1012, 16, 4, 0, kColours);
    expect_registers("1015", run(0x1015, 7), 0, 0, 0xFFFF, 0xFF00);
    expect_state("P2  ");
    run(0x1013, 0x0100);
    run(0x1013, 0x0301);
    expect_registers("101A", run(0x101A), 0, 0xFFFF, 0, 0);
    run(0x1013, 0x0000);
    run(0x1013, 0x0201);
    expect_registers("101A", run(0x101A), 0, 0xFFFF, 0, 0);
    run(0x1013, 0x0001);
    run(0x1003, 0x0000);
    expect_state("P3  ");
    run(0x1003, 0x0001);
    expect_data_area("P4  ");
    run(0x1003, 0x0000);
    run(0x0003);
    expect_state("P5  ");

    // Write string, its four forms.
    run(0x0003);
    write_string(0x1300, 0x001E, sizeof kS0 - 1, 0x0102, kS0, "1300");
    write_string(0x1301, 0x0071, sizeof kS1 - 1, 0x024B, kS1, "1301");
    write_string(0x1302, 0x0000, sizeof kS2 / 2, 0x0300, kS2, "1302");
    write_string(0x1303, 0x0000, sizeof kS3 / 2, 0x184E, kS3, "1303");
    write_string(0x1301, 0x0142, sizeof kS1 - 1, 0x0A4B, kS1, "1301");
    write_string(0x1301, 0x0042, 0, 0x0505, kS1, "1301");
    expect_data_area("W   ");
    expect_memory("VID0", 0, 2000);
    expect_memory("VID1", 2048, 2000);

    // Fonts and rows: that BIOS keeps the page size of 25 rows (4096
    // bytes), so that its pages overlap; here each page holds its grid.
    run(0x0003);
    run(0x0200, 0x0000, 0, 0x1405);
    run(0x0200, 0x0300, 0, 0x0203);
    run(0x1111, 0x0000);
    expect_data_area("F14 ", false);
    expect_registers("1130", run(0x1130), 0, 0, 0xFFFF, 0x00FF);
    run(0x1112, 0x0000);
    expect_data_area("F8  ", false);
    expect_registers("1130", run(0x1130), 0, 0, 0xFFFF, 0x00FF);
    write_string(0x1301, 0x0000, sizeof kS1 - 1, 0x314B, kS1, "1301");
    run(0x1301, 0x0000, sizeof kS0 - 1, 0x2A00, kS0);
    expect_memory("V50 ", 0, 4000);
    run(0x1114, 0x0000);
    expect_data_area("F16 ");
    run(0x1110, 0x0800, 2, 0x41, kGlyphs);
    expect_data_area("U10 ", false);
    run(0x0003);
    run(0x1100, 0x0800, 2, 0x41, kGlyphs);
    expect_data_area("U00 ");

    // Scan lines for the next mode set.
    expect_registers("1230", run(0x1201, 0x0030), 0x00FF, 0, 0, 0);
    run(0x0003);
    expect_data_area("S350");
    run(0x1112, 0x0000);
    expect_data_area("S43 ", false);
    expect_registers("1130", run(0x1130), 0, 0, 0xFFFF, 0x00FF);
    run(0x1200, 0x0030);
    run(0x0003);
    expect_data_area("S200");
    run(0x1202, 0x0030);
    run(0x0003);
    expect_data_area("S400");

    EXPECT_EQ(at_, records_.size()) << "records the test does not compare";
}

} // namespace
