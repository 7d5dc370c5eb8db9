// A fixture that runs the demo in-process on an 80 x 25 simulated display
// with a scripted console.
#ifndef TEXTWIN_TESTS_DEMO_DEMO_FIXTURE_H
#define TEXTWIN_TESTS_DEMO_DEMO_FIXTURE_H

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "display_fixture.h"
#include "screen_picture.h"
#include "scripted_console.h"
#include <textwin/simulated_display.h>

// The keys the demo waits for before its key loop: two for the reminder,
// nine for the offset tour.
inline constexpr int kStartupWaits = 11;

// The listing window's interior.
inline constexpr ScreenRect kListingInterior{3, 3, 64, 18};

// Key codes of the demo's commands.
inline constexpr uint8_t kEsc = 0x1B;
inline constexpr uint8_t kCtrlT = 0x14;
inline constexpr uint8_t kCtrlW = 0x17;
inline constexpr uint8_t kCtrlY = 0x19;

// Scan codes of extended keys.
inline constexpr uint8_t kHome = 0x47;
inline constexpr uint8_t kRight = 0x4D;
inline constexpr uint8_t kDown = 0x50;
inline constexpr uint8_t kIns = 0x52;
inline constexpr uint8_t kDel = 0x53;
inline constexpr uint8_t kF1 = 0x3B;
inline constexpr uint8_t kPgUp = 0x49;
inline constexpr uint8_t kPgDn = 0x51;

// The cursor shape as (start line, end line).
using Shape = std::pair<int, int>;
inline constexpr Shape kOverwriteShape{10, 11};
inline constexpr Shape kInsertShape{0, 11};
inline constexpr Shape kHiddenShape{15, 14};

class DemoTest : public ::testing::Test {
  protected:
    explicit DemoTest(int mode = 3) : display(mode, 80, 25) {}
    void SetUp() override;
    void TearDown() override;

    // Runs the demo on console (or script) to its end and returns its exit
    // status. A run that asks for more keys than the script holds fails the
    // test and gives -1.
    int run() { return run(console); }
    int run(ScriptedConsole &script);

    // The shown page, or a part of it, as a picture.
    std::string glyphs(ScreenRect rect = {}) const {
        return glyph_picture(display, display.active_page(), rect);
    }
    std::string attrs(ScreenRect rect = {}) const {
        return attr_picture(display, display.active_page(), kAttrLegend, rect);
    }
    Shape shape() const { return {display.cursor_start(), display.cursor_end()}; }
    // The hardware cursor of the page the library writes to, as row << 8 | col.
    uint16_t cursor_word() const;

    // ' ' the screen's own 0x07, 'f' the frames' 0x02, 'e' 0x0E,
    // 'g' 0x78 and 'a' 0x0A for the interiors.
    static const std::map<int, char> kAttrLegend;

    textwin::SimulatedDisplay display;
    ScriptedConsole console;
};

// Memory that runs out: from the nth allocation of win_open on, every
// allocation fails. Keeps the blocks it handed out and frees, when it goes,
// those the demo left behind (as a program ending at once would).
class ShortMemory {
  public:
    explicit ShortMemory(int failing_call);
    ~ShortMemory();
    ShortMemory(const ShortMemory &) = delete;
    ShortMemory &operator=(const ShortMemory &) = delete;

    // The number of blocks handed out and not yet released.
    static int live_blocks();
};

#endif
