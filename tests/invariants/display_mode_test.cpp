// The simulated display answers the mode query with its mode, its number
// of columns and the shown page, so the page limits of each mode hold on it.
#include <gtest/gtest.h>

#include <textwin/screen.h>
#include <textwin/simulated_display.h>

using namespace textwin;

namespace {

// Asks the simulated display for its mode in two ways, through raw registers and through the
// int10_ call, and then checks that page selection follows the mode reported. The fixture sets
// scr_page back to 0 around each test, because it is a global that selecting a page changes.
class DisplayModeTest : public ::testing::Test {
  protected:
    void SetUp() override { scr_page = 0; }
    void TearDown() override { scr_page = 0; }
};

TEST_F(DisplayModeTest, ModeQueryReportsModeColumnsAndShownPage) {
    static const struct {
        const char *what;
        int mode, columns, shown_page;
        uint16_t ax, bh;
        int16_t get_mode;
    } cases[] = {
        {"80-column colour text", 3, 80, 0, 0x5003, 0, 3},
        {"monochrome, page 1 shown", 7, 80, 1, 0x5007, 1, 7},
        {"40-column text, page 6 shown", 1, 40, 6, 0x2801, 6, 1},
        {"mode byte 0x83 reads as negative", 0x83, 80, 0, 0x5083, 0, -125},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        SimulatedDisplay display(c.mode, c.columns, 25);
        // AH = 5 selects the page given in AL, so the query has a shown page to report.
        VideoRegisters select = {static_cast<uint16_t>(0x0500 | c.shown_page), 0, 0, 0};
        display.service(select);
        // Garbage in AL and BX must not leak into the answer.
        VideoRegisters regs = {0x0F5A, 0x12A5, 0, 0};
        display.service(regs);
        // AH holds the columns and AL the mode: 0x5003 is 80 columns in mode 3.
        EXPECT_EQ(regs.ax, c.ax);
        EXPECT_EQ(regs.bx >> 8, c.bh);
        display.install();
        // The mode comes back as a signed byte, so 0x83 = 131 reads as 131 - 256 = -125.
        EXPECT_EQ(int10_get_mode(), c.get_mode);
    }
}

TEST_F(DisplayModeTest, SelectPageKeepsToTheLimitsOfTheDisplaysMode) {
    static const struct {
        const char *what;
        int mode;
        int16_t page;
        int16_t expected; // the page shown afterwards, or -1
    } cases[] = {
        {"mode 3 shows page 3", 3, 3, 3},
        {"mode 3 refuses page 4", 3, 4, -1},
        {"mode 2 refuses page 7", 2, 7, -1},
        {"mode 7 shows page 1", 7, 1, 1},
        {"mode 7 refuses page 2", 7, 2, -1},
        {"mode 0 shows page 7", 0, 7, 7},
        {"graphics mode 4 refuses page 0", 4, 0, -1},
        {"graphics mode 6 refuses page 0", 6, 0, -1},
        {"negative mode refuses page 0", 0x83, 0, -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        SimulatedDisplay display(c.mode, 80, 25);
        display.install();
        scr_page = 0;
        EXPECT_EQ(scr_select_page(c.page), c.expected);
        // A refused page must leave both the display and scr_page at page 0, where they started.
        const int shown = c.expected < 0 ? 0 : c.expected;
        EXPECT_EQ(display.active_page(), shown);
        EXPECT_EQ(scr_page, shown);
    }
}

TEST_F(DisplayModeTest, SetModeChangesWhatTheQueryReports) {
    SimulatedDisplay display;
    display.install();
    int10_set_mode(7);
    EXPECT_EQ(int10_get_mode(), 7);
    // Page 2 is refused in mode 7, while mode 1 below allows page 7, so the limit follows the mode
    // set last.
    EXPECT_EQ(scr_select_page(2), -1);
    int10_set_mode(1);
    EXPECT_EQ(int10_get_mode(), 1);
    EXPECT_EQ(display.columns(), 40);
    EXPECT_EQ(scr_select_page(7), 7);
}

} // namespace
