// Random display changes drawn through the front end's renderer into a
// terminal emulator (libvterm), for several terminal descriptions, with
// and without UTF-8: after every update the emulator must show the
// display's shown page cell for cell, colours, attributes and cursor
// included. Then the same through the screen itself, for every checked
// terminal type at sizes up to 300 x 100, with writes cut short and failing:
// after each update that got through whole the terminal shows the display.
#include <gtest/gtest.h>

#include <clocale>
#include <random>
#include <string>

#include "faulty_screen.h"
#include "row_shift.h"
#include "terminal/display_renderer.h"
#include "terminal/handover.h"
#include "terminal/terminfo.h"
#include "vterm_mirror.h"
#include <textwin/simulated_display.h>
#include <textwin/video_modes.h>

using namespace textwin;
using namespace textwin::detail;

namespace {

// One random change of the kinds a window program makes.
class RandomChanges {
  public:
    explicit RandomChanges(uint32_t seed) : random_(seed) {}

    void apply(SimulatedDisplay &display) {
        const int page = display.active_page();
        const int columns = display.columns(), rows = display.rows();
        switch (pick(0, 99) / 10) {
        case 0:
        case 1: { // a run of cells on one row, few attributes, many blanks
            const int row = pick(0, rows - 1), col = pick(0, columns - 1);
            const int count = pick(1, columns);
            const uint8_t attribute = some_attribute();
            for (int i = 0; i < count && col + i < columns; ++i) {
                const uint8_t code = pick(0, 2) == 0 ? 0x20 : static_cast<uint8_t>(pick(0, 255));
                display.set_cell(page, col + i, row, static_cast<Cell>(attribute << 8 | code));
            }
            break;
        }
        case 2: { // a window opens: a rectangle of blanks in one attribute
            const int left = pick(0, columns - 1), top = pick(0, rows - 1);
            const int right = pick(left, columns - 1), bottom = pick(top, rows - 1);
            const Cell blank = static_cast<Cell>(some_attribute() << 8 | 0x20);
            for (int row = top; row <= bottom; ++row) {
                for (int col = left; col <= right; ++col) {
                    display.set_cell(page, col, row, blank);
                }
            }
            break;
        }
        case 3:
        case 4: { // a character inserted or deleted within part of a row
            const int row = pick(0, rows - 1);
            const int first = pick(0, columns - 2), last = pick(first + 1, columns - 1);
            const int by = pick(1, 3);
            const Cell fresh = static_cast<Cell>(some_attribute() << 8 | pick('a', 'z'));
            shift_row(display, page, row, first, last, by, pick(0, 1) == 0, fresh);
            break;
        }
        case 5: { // a character typed: the cell and the cursor after it
            const int col = display.cursor_col(page), row = display.cursor_row(page);
            display.set_cell(page, col, row,
                             static_cast<Cell>(some_attribute() << 8 | pick(33, 126)));
            service(display, 0x0200, static_cast<uint16_t>(page << 8),
                    static_cast<uint16_t>(row << 8 | std::min(col + 1, columns - 1)));
            break;
        }
        case 6: // the cursor moves, sometimes off the grid
            service(display, 0x0200, static_cast<uint16_t>(page << 8),
                    static_cast<uint16_t>(pick(0, rows + 2) << 8 | pick(0, columns + 2)));
            break;
        case 7: // a cursor shape: block, underline or hidden
            service(display, 0x0100, 0, static_cast<uint16_t>(pick(0, 15) << 8 | pick(0, 15)), 0);
            break;
        case 8: // another page shown, with text of its own
            service(display, static_cast<uint16_t>(0x0500 | pick(0, 2)), 0);
            break;
        default: // scrolling, or now and then a new mode, memory kept or not
            if (pick(0, 5) == 0) {
                const int number = pick(0, 7);
                const int keep = pick(0, 1) == 0 ? 0 : kModeKeepMemory;
                service(display, static_cast<uint16_t>(number | keep), 0);
            } else {
                const int top = pick(0, rows - 1), bottom = pick(top, rows - 1);
                service(display, static_cast<uint16_t>(0x0600 | pick(1, 3)),
                        static_cast<uint16_t>(some_attribute() << 8),
                        static_cast<uint16_t>(top << 8),
                        static_cast<uint16_t>(bottom << 8 | (columns - 1)));
            }
            break;
        }
    }

  private:
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    uint8_t some_attribute() {
        static const uint8_t kCommon[] = {0x07, 0x0E, 0x1E, 0x70, 0x02, 0x0F, 0x8C, 0x00};
        return pick(0, 3) != 0 ? kCommon[pick(0, 7)] : static_cast<uint8_t>(pick(0, 255));
    }
    static void service(SimulatedDisplay &display, uint16_t ax, uint16_t bx, uint16_t cx = 0,
                        uint16_t dx = 0) {
        VideoRegisters regs{ax, bx, cx, dx};
        display.service(regs);
    }

    std::mt19937 random_;
};

TEST(RandomRenderTest, EmulatorShowsTheDisplayAfterEveryUpdate) {
    static const char *const kTerms[] = {"xterm-256color", "xterm", "screen-256color",
                                         "tmux-256color",  "linux", "vt220"};
    static const struct { int columns, rows; } kSizes[] = {{80, 25}, {100, 30}, {60, 20}};
    constexpr int kUpdates = 150;
    for (const bool utf8 : {true, false}) {
        ASSERT_NE(std::setlocale(LC_ALL, utf8 ? "C.UTF-8" : "C"), nullptr);
        for (const char *term : kTerms) {
            TerminalCaps caps;
            ASSERT_TRUE(load_terminal_caps(term, -1, caps)) << term;
            for (const auto &size : kSizes) {
                const uint32_t seed = static_cast<uint32_t>(size.columns * 131 + size.rows) ^
                                      (utf8 ? 0x5A5A : 0) ^
                                      static_cast<uint32_t>(term[0] * 7 + term[1]);
                SCOPED_TRACE(testing::Message()
                             << term << (utf8 ? ", UTF-8, " : ", no UTF-8, ") << size.columns << "x"
                             << size.rows << ", seed " << seed);
                SimulatedDisplay display;
                DisplayRenderer renderer(caps, utf8, true);
                VtermMirror mirror(caps, utf8, size.columns, size.rows);
                mirror.feed(take_over_bytes(caps));
                RandomChanges changes(seed);
                std::string bytes;
                for (int update = 0; update < kUpdates; ++update) {
                    for (int change = update % 3; change >= 0; --change) {
                        changes.apply(display);
                    }
                    bytes.clear();
                    renderer.render(display, size.columns, size.rows, bytes);
                    mirror.feed(bytes);
                    const std::string mismatch = mirror.mismatch(display);
                    ASSERT_EQ(mismatch, "") << "after update " << update;
                }
            }
        }
    }
    std::setlocale(LC_ALL, "C");
}

TEST(RandomRenderTest, AnUpdateThatGetsThroughShowsTheDisplayAfterFailedAndShortWrites) {
    ASSERT_TRUE(use_test_terminfo()) << "tic is part of ncurses";
    static const struct {
        int columns, rows;
    } kSizes[] = {{300, 100}, {132, 43}, {80, 25}, {23, 7}};
    constexpr int kUpdates = 40;
    for (const bool utf8 : {true, false}) {
        for (const char *term : checked_terms()) {
            if (!emulated(term, utf8)) {
                continue;
            }
            for (auto size : kSizes) {
                fit_addressing(term, size.columns, size.rows);
                const uint32_t seed = static_cast<uint32_t>(size.columns * 131 + size.rows) ^
                                      (utf8 ? 0xA5A5 : 0) ^
                                      static_cast<uint32_t>(term[0] * 7 + term[1]);
                SCOPED_TRACE(testing::Message()
                             << term << (utf8 ? ", UTF-8, " : ", no UTF-8, ") << size.columns << "x"
                             << size.rows << ", seed " << seed);
                // One write in eight fails, one in four takes part of what
                // it is given.
                std::mt19937 faults(seed);
                int failures = 0;
                const auto plan = [&](size_t length) -> size_t {
                    const int what = std::uniform_int_distribution<int>(0, 7)(faults);
                    if (what == 0) {
                        ++failures;
                        return 0;
                    }
                    return what <= 2 ? std::uniform_int_distribution<size_t>(1, length)(faults)
                                     : length;
                };
                FaultyScreen screen(term, utf8, size.columns, size.rows, plan);
                ASSERT_TRUE(screen.ok());
                SimulatedDisplay display;
                RandomChanges changes(seed);
                int checked = 0;
                for (int update = 0; update < kUpdates; ++update) {
                    if (update == kUpdates / 2) {
                        // The terminal shrinks and grows again.
                        screen.resize(size.columns / 2 + 1, size.rows / 2 + 1);
                        screen.draw(display);
                        screen.resize(size.columns, size.rows);
                    }
                    for (int change = update % 3; change >= 0; --change) {
                        changes.apply(display);
                    }
                    if (screen.draw(display)) {
                        ASSERT_EQ(screen.mismatch(display), "") << "after update " << update;
                        ++checked;
                    }
                }
                EXPECT_GT(failures, 0);
                EXPECT_GT(checked, kUpdates / 2);
            }
        }
    }
    std::setlocale(LC_ALL, "C");
}

} // namespace
