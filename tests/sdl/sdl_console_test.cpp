// The window front end under SDL's dummy video driver: keys pushed as SDL
// events reach the program as keystroke words, the window shows the
// renderer's picture, and Ctrl-C or closing the window ends the program.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <utility>

#include <SDL.h>

#include "sdl_events.h"

#include "sdl/sdl_console.h"
#include <textwin/keys.h>
#include <textwin/sdl.h>

using namespace textwin;
using namespace textwin::test;

namespace {

// One run mixes key_ready, read_keystroke, read_key and wait_keystroke on the same pushed keys, so
// the calls must agree on the queue's order and on a key that was only half read.
TEST_F(SdlTest, KeysReachTheProgramAsKeystrokeWordsInEveryKindOfRead) {
    const int status = sdl_run(display, [](Console &console) {
        push_key(SDL_SCANCODE_A, KMOD_LSHIFT, "A");
        push_key(SDL_SCANCODE_UP, KMOD_NONE);
        push_key(SDL_SCANCODE_F11, KMOD_LCTRL);
        push_key(SDL_SCANCODE_X, KMOD_LALT);
        EXPECT_TRUE(console.key_ready());
        // A keystroke word holds the scan code in the high byte and the character in the low byte:
        // 0x1E for the A key, 0x41 for 'A'.
        EXPECT_EQ(console.read_keystroke(), 0x1E41);
        // A key without a character takes two read_key calls: first 0, then its scan code.
        EXPECT_EQ(console.read_key(), 0);
        EXPECT_EQ(console.read_key(), TW_SCAN_UP);
        EXPECT_EQ(console.wait_keystroke(1000), TW_KEY_CTRL_F11);
        // Only the 0 of Alt-X is taken here. The read_keystroke that follows gives the whole word
        // of the same key, and the queue is empty after it.
        EXPECT_EQ(console.read_key(), 0);
        EXPECT_EQ(console.read_keystroke(), TW_KEY_ALT_X) << "the rest of a half-read key";
        EXPECT_FALSE(console.key_ready());
        EXPECT_EQ(console.wait_keystroke(30), -1);
        // Without this mode the same key press ends the program with status 130, so it has to be
        // set before the key is read.
        console.set_ctrl_c(CtrlC::kKeystroke);
        push_key(SDL_SCANCODE_C, KMOD_LCTRL);
        EXPECT_EQ(console.read_keystroke(), TW_KEY_CTRL_C);
        return 7;
    });
    // The value the program returns comes back as the result of sdl_run.
    EXPECT_EQ(status, 7);
}

TEST_F(SdlTest, TheWindowShowsTheShownPageAsTheRendererDrawsIt) {
    display.set_cell(0, 10, 5, 0x1E41);
    display.set_cell(0, 11, 5, 0x4FCD);
    display.set_cell(0, 12, 5, 0xCE42); // blinking
    sdl_run(display, [this](Console &console) {
        // This cell changes while the window is already open, so it shows only if present draws
        // the page anew.
        display.set_cell(0, 13, 5, 0x2F43);
        console.present();
        const RgbImage shown = window_picture();
        bool matched = false;
        // The time since the window opened decides the blink phase, which the test can't fix. The
        // one picture taken above is therefore compared with the four combinations of cursor and
        // blinking text.
        for (const bool cursor : {true, false}) {
            for (const bool text : {true, false}) {
                matched = matched || shown == render_page(display, 0, {text, false, cursor});
            }
        }
        EXPECT_TRUE(matched) << "the window equals the renderer's picture in some blink phase";
        return 0;
    });
}

// A resized window shows the picture at the largest whole scale that fits,
// centred on black.
TEST_F(SdlTest, AResizedWindowScalesThePictureByWholeFactors) {
    display.set_cell(0, 0, 0, 0x1E41);
    display.set_cell(0, 79, 24, 0x4FDB);
    // Service 0x01 with 0x20 in the cursor's start byte turns the cursor off. Neither attribute,
    // 0x1E or 0x4F, has the blink bit 0x80, so the picture is the same at any moment.
    VideoRegisters hide_cursor{0x0100, 0, 0x2000, 0};
    display.service(hide_cursor);
    sdl_run(display, [this](Console &console) {
        SDL_SetWindowSize(SDL_GetWindowFromID(1), 1500, 900);
        console.present();
        const RgbImage shown = window_picture();
        EXPECT_EQ(shown.width, 1500);
        EXPECT_EQ(shown.height, 900);
        const RgbImage picture = render_page(display, 0, {true, false, false});
        // Scale 2 (1440 x 800), 30 pixels of border across and 50 down.
        int wrong = 0;
        for (int y = 0; y < shown.height; y++) {
            for (int x = 0; x < shown.width; x++) {
                // Division truncates towards zero, so x = 29 also gives px = 0; that is why inside
                // tests x and y themselves. At the far edge x = 1469 gives px = 719, still inside,
                // and x = 1470 gives 720, which is border.
                const int px = (x - 30) / 2, py = (y - 50) / 2;
                const bool inside = x >= 30 && y >= 50 && px < 720 && py < 400;
                // The picture is read only for pixels inside it. Counting the differences gives
                // one failure instead of up to 1,350,000.
                wrong += shown.pixel(x, y) != (inside ? picture.pixel(px, py) : 0u);
            }
        }
        EXPECT_EQ(wrong, 0);
        return 0;
    });
}

// A font of other rows makes a picture of another height: the window takes
// its size at the whole scale it had.
TEST_F(SdlTest, TheWindowFollowsThePicturesSize) {
    VideoRegisters hide_cursor{0x0100, 0, 0x2000, 0};
    display.service(hide_cursor);
    sdl_run(display, [this](Console &console) {
        SDL_Window *window = SDL_GetWindowFromID(1);
        const auto size = [window] {
            int width = 0, height = 0;
            SDL_GetWindowSize(window, &width, &height);
            return std::pair(width, height);
        };
        // Service 0x1111 loads the 14-line font. The 400 lines hold 28 whole rows of it, so row 27
        // below is the last one and the picture is 28 * 14 = 392 lines high.
        VideoRegisters font_8x14{0x1111, 0, 0, 0};
        display.service(font_8x14);
        display.set_cell(0, 79, 27, 0x1E41);
        console.present();
        EXPECT_EQ(size(), std::pair(720, 392));
        EXPECT_EQ(window_picture(), render_page(display, 0, {true, false, false}));

        // 1500 x 800 holds the 720 x 392 picture twice in both directions, which makes 2 the scale
        // to keep. The 8-line font then gives 50 rows, 400 lines, and the window drops its spare
        // width to become 1440 x 800.
        SDL_SetWindowSize(window, 1500, 800);
        console.present();
        VideoRegisters font_8x8{0x1112, 0, 0, 0};
        display.service(font_8x8);
        console.present();
        EXPECT_EQ(size(), std::pair(1440, 800)) << "scale 2 kept";
        return 0;
    });
}

// The cursor changes at steps of 8 frames and blinking text at steps of 16, so the text still
// shows when the cursor first goes out.
TEST(SdlBlink, PhasesFollowTheVgasFrameCounts) {
    using detail::blink_phases;
    // 70 frames a second: frame 8 starts at 114.3 ms, frame 16 at 228.6 ms.
    EXPECT_TRUE(blink_phases(0).cursor_visible);
    EXPECT_TRUE(blink_phases(114).cursor_visible);
    EXPECT_FALSE(blink_phases(115).cursor_visible);
    EXPECT_TRUE(blink_phases(115).blink_visible);
    EXPECT_TRUE(blink_phases(229).cursor_visible);
    EXPECT_FALSE(blink_phases(229).blink_visible);
    // Frame 32 starts at 457.1 ms, where the blinking text comes back.
    EXPECT_TRUE(blink_phases(458).blink_visible);
    // The wait is rounded up from 114.3 ms. Rounded down, it would end while the old phase still
    // holds.
    EXPECT_EQ(detail::until_next_phase(0), 115);
    EXPECT_EQ(detail::until_next_phase(114), 1);
    EXPECT_EQ(detail::until_next_phase(115), 229 - 115);
}

// EXPECT_EXIT runs its block in a child process. The std::exit(1) behind sdl_run gives another
// status if sdl_run returns instead of ending the program.
TEST_F(SdlTest, CtrlCAndClosingTheWindowEndTheProgramWithStatus130AndItsOutput) {
    EXPECT_EXIT(
        {
            sdl_run(display, [](Console &console) {
                console.print("kept\n");
                push_key(SDL_SCANCODE_C, KMOD_LCTRL);
                console.read_keystroke();
                return 0;
            });
            std::exit(1);
        },
        ::testing::ExitedWithCode(130), "");
    EXPECT_EXIT(
        {
            sdl_run(display, [](Console &console) {
                // No key is read here: present alone has to notice that the window was closed.
                push_quit();
                console.present();
                return 0;
            });
            std::exit(1);
        },
        ::testing::ExitedWithCode(130), "");
}

// This is a plain TEST because the fixture would select the dummy driver. SdlTest sets the
// variable again before its own tests, so the bad name does not reach them.
TEST(SdlRun, WithoutADisplayReportsItAndDoesNotRunTheProgram) {
    setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    SimulatedDisplay display;
    bool ran = false;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(sdl_run(display,
                      [&ran](Console &) {
                          ran = true;
                          return 0;
                      }),
              2);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("cannot open a window"),
              std::string::npos);
    EXPECT_FALSE(ran);
}

} // namespace
