// The input services in a window, under SDL's dummy video driver: SDL's
// mouse events through the mouse services, the modifier state as the shift
// flags, the keyboard services on the console's queue, and wait_input.
#include <gtest/gtest.h>

#include <cstdlib>

#include <SDL.h>

#include "sdl_events.h"

#include <textwin/int16.h>
#include <textwin/int33.h>
#include <textwin/keys.h>
#include <textwin/pixels.h>
#include <textwin/sdl.h>

using namespace textwin;
using namespace textwin::test;

namespace {

// At scale 2 a cell is 18 x 32 window pixels; the driver's position is the
// cell's, 8 units a cell.
TEST_F(SdlTest, MouseEventsMoveAndCountAtThePicturesScale) {
    SdlOptions options;
    // A fixed scale makes the pixel positions below exact: 9 x 16 cell pixels doubled give 18 x
    // 32.
    options.scale = 2;
    sdl_run(
        display,
        [](Console &console) {
            uint16_t buttons = 0;
            // A reset reports 0xFFFF when there is a mouse, and the number of its buttons.
            EXPECT_EQ(int33_reset(&buttons), 0xFFFF);
            EXPECT_EQ(buttons, 3);
            int16_t x = 0, y = 0;
            int33_get_position(&x, &y);
            EXPECT_EQ(x, 320) << "the centre after the reset";
            EXPECT_EQ(y, 100);

            // Pixel (197, 161) is the last column of cell 10 and the second line of row 5.
            // Dividing by 18 and 32 gives cell (10, 5), which the driver reports as (80, 40).
            push_motion(18 * 10 + 17, 32 * 5 + 1);
            console.present();
            EXPECT_EQ(int33_get_position(&x, &y), 0);
            EXPECT_EQ(x, 80);
            EXPECT_EQ(y, 40);

            push_button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 18 * 3, 32 * 4);
            push_button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 18 * 3, 32 * 4);
            // The left button goes up far from where it went down, so the press and release
            // records must keep separate positions.
            push_button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 18 * 79 + 5, 32 * 24 + 5);
            push_button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 18 * 79, 32 * 24);
            console.present();
            // Left was released, so only right and middle are still down, and the position is that
            // of the last event.
            EXPECT_EQ(int33_get_position(&x, &y), INT33_RIGHT_DOWN | INT33_MIDDLE_DOWN);
            EXPECT_EQ(x, 8 * 79);
            EXPECT_EQ(y, 8 * 24);
            uint16_t count = 0;
            // This gives the place of the press, cell (3, 4) as (24, 32), and not where the mouse
            // is now.
            int33_press_info(INT33_BUTTON_LEFT, &count, &x, &y);
            EXPECT_EQ(count, 1);
            EXPECT_EQ(x, 24);
            EXPECT_EQ(y, 32);
            int33_release_info(INT33_BUTTON_LEFT, &count, &x, &y);
            EXPECT_EQ(count, 1);
            EXPECT_EQ(x, 8 * 79);
            // The position pointers may be NULL when only the count is wanted.
            int33_press_info(INT33_BUTTON_RIGHT, &count, nullptr, nullptr);
            EXPECT_EQ(count, 1);
            int33_release_info(INT33_BUTTON_RIGHT, &count, nullptr, nullptr);
            EXPECT_EQ(count, 0);
            int33_press_info(INT33_BUTTON_MIDDLE, &count, nullptr, nullptr);
            EXPECT_EQ(count, 1);

            // SDL counts up as positive, the mouse service as negative. The notches add up until
            // they are read: 2 - 1 = 1 up, read as -1.
            push_wheel(2); // two notches away from the user: up
            push_wheel(-1);
            console.present();
            EXPECT_EQ(int33_read_wheel(), -1);
            return 0;
        },
        options);
    EXPECT_EQ(int33_reset(nullptr), 0) << "no mouse once the window is closed";
}

// The pointer shows over the picture as the masks make the cell under it,
// while the counter says, and video memory keeps the program's cells.
TEST_F(SdlTest, ThePointerIsDrawnOverThePictureAsItsMasksSay) {
    // With the cursor off and no blinking attribute, pictures taken at different times can be
    // compared for equality.
    VideoRegisters hide_cursor{0x0100, 0, 0x2000, 0};
    display.service(hide_cursor);
    display.set_cell(0, 10, 5, 0x1E41);
    display.set_cell(0, 11, 5, 0x4FC4);
    SimulatedDisplay expected; // the display as the pointer makes it look
    expected.service(hide_cursor);
    expected.set_cell(0, 11, 5, 0x4FC4);
    sdl_run(display, [this, &expected](Console &console) {
        // The picture without a pointer, drawn from video memory, is the reference for both hidden
        // states.
        const RgbImage plain = render_page(display, 0, {true, false, false});
        int33_reset(nullptr);
        // The reset also hides the pointer, so setting a position does not make it appear.
        int33_set_position(80, 40);
        console.present();
        EXPECT_EQ(window_picture(), plain) << "hidden after the reset";

        int33_show_pointer();
        console.present();
        // The pointer's cell is ANDed with the first mask and XORed with the second. 0x1E41 &
        // 0x77FF is 0x1641, and ^ 0x7700 makes it 0x6141: the character stays and the colours
        // change.
        expected.set_cell(0, 10, 5, (0x1E41 & 0x77FF) ^ 0x7700);
        EXPECT_EQ(window_picture(), render_page(expected, 0, {true, false, false}));
        // The pointer is drawn into the picture only; the cell itself must read back as it was.
        EXPECT_EQ(display.cell(0, 10, 5), 0x1E41);

        // These masks keep the attribute and replace the character: 0x4FC4 & 0xFF00 is 0x4F00, and
        // ^ 0x00DB makes 0x4FDB.
        int33_set_text_pointer(INT33_SOFTWARE_POINTER, 0xFF00, 0x00DB);
        int33_set_position(88, 40);
        console.present();
        // The cell the pointer left must look as before, so the expected display gets its own word
        // back.
        expected.set_cell(0, 10, 5, 0x1E41);
        expected.set_cell(0, 11, 5, 0x4FDB);
        EXPECT_EQ(window_picture(), render_page(expected, 0, {true, false, false}))
            << "moved, with masks of the program's";

        int33_hide_pointer();
        console.present();
        EXPECT_EQ(window_picture(), plain);
        return 0;
    });
}

TEST_F(SdlTest, TheShiftFlagsAreSdlsModifierState) {
    // The extended word repeats the flags in its low byte and adds bits that tell the left Ctrl
    // and Alt keys from the right ones.
    struct Case {
        uint16_t mod;
        uint8_t flags;
        uint16_t extended;
    };
    const Case cases[] = {
        {KMOD_NONE, 0x00, 0x0000},
        {KMOD_LSHIFT, INT16_LEFT_SHIFT, INT16_LEFT_SHIFT},
        {KMOD_RSHIFT | KMOD_LSHIFT, 0x03, 0x0003},
        {KMOD_LCTRL, INT16_CTRL, INT16_CTRL | INT16_LEFT_CTRL_HELD},
        {KMOD_RCTRL, INT16_CTRL, INT16_CTRL | INT16_RIGHT_CTRL_HELD},
        {KMOD_LALT, INT16_ALT, INT16_ALT | INT16_LEFT_ALT_HELD},
        {KMOD_RALT | KMOD_LCTRL, INT16_ALT | INT16_CTRL,
         INT16_ALT | INT16_CTRL | INT16_RIGHT_ALT_HELD | INT16_LEFT_CTRL_HELD},
        {KMOD_SCROLL | KMOD_NUM | KMOD_CAPS, 0x70, 0x0070},
    };
    sdl_run(display, [&cases](Console &) {
        for (const Case &c : cases) {
            // The state is set directly, with no key event, so the services must ask SDL for it at
            // the time of the call.
            SDL_SetModState(static_cast<SDL_Keymod>(c.mod));
            EXPECT_EQ(int16_shift_flags(), c.flags) << "mod " << c.mod;
            EXPECT_EQ(int16_extended_shift_flags(), c.extended) << "mod " << c.mod;
        }
        // Clears the lock keys of the last case so that they do not stay set.
        SDL_SetModState(KMOD_NONE);
        return 0;
    });
}

TEST_F(SdlTest, TheKeyboardServicesShareTheConsolesQueue) {
    sdl_run(display, [](Console &console) {
        push_key(SDL_SCANCODE_F11, KMOD_NONE);
        push_key(SDL_SCANCODE_UP, KMOD_NONE);
        uint16_t word = 0;
        // The check copies the first word out and leaves the key in the queue.
        EXPECT_EQ(int16_check_extended_key(&word), 1);
        EXPECT_EQ(word, TW_KEY_F11);
        // Although only a check, this call removes the F11 in front of Up, so the key is gone for
        // later reads too.
        EXPECT_EQ(int16_check_key(&word), 1) << "F11 dropped, as the first keyboards lack it";
        EXPECT_EQ(word, 0x4800);
        // A stored key goes behind those already waiting: Up comes out first, then 0x1E61.
        EXPECT_EQ(int16_store_key(0x1E61), 0);
        EXPECT_EQ(console.read_keystroke(), 0x4800);
        EXPECT_EQ(int16_read_extended_key(), 0x1E61);
        EXPECT_EQ(int16_check_extended_key(nullptr), 0);
        return 0;
    });
}

TEST_F(SdlTest, WaitInputSaysWhatCameAndTakesNothing) {
    sdl_run(display, [](Console &console) {
        EXPECT_EQ(console.terminal_size(), (TerminalSize{80, 25}));
        // A wait of 0 only looks and returns at once; -1, used further down, waits without a
        // limit.
        EXPECT_EQ(console.wait_input(0), TW_INPUT_TIMEOUT);
        EXPECT_EQ(console.wait_input(30), TW_INPUT_TIMEOUT);

        push_motion(100, 100);
        EXPECT_EQ(console.wait_input(0), TW_INPUT_TIMEOUT) << "no mouse before the reset";
        int33_reset(nullptr);
        push_motion(100, 100);
        EXPECT_EQ(console.wait_input(1000), TW_INPUT_MOUSE);
        EXPECT_EQ(console.wait_input(0), TW_INPUT_MOUSE) << "still unread";
        // Asking for the position counts as reading the mouse, even with nowhere to put the
        // result, and ends the report of mouse input.
        int33_get_position(nullptr, nullptr);
        EXPECT_EQ(console.wait_input(0), TW_INPUT_TIMEOUT);

        // With a key and the wheel both pending, the key is reported first, and again until it is
        // read. The wheel then shows up as mouse input.
        push_key(SDL_SCANCODE_UP, KMOD_NONE);
        push_wheel(1);
        EXPECT_EQ(console.wait_input(-1), TW_INPUT_KEY);
        EXPECT_EQ(console.wait_input(0), TW_INPUT_KEY);
        EXPECT_EQ(console.read_keystroke(), 0x4800);
        EXPECT_EQ(console.wait_input(0), TW_INPUT_MOUSE);
        EXPECT_EQ(int33_read_wheel(), -1);

        SDL_SetWindowSize(SDL_GetWindowFromID(kWindow), 1500, 900);
        EXPECT_EQ(console.wait_input(1000), TW_INPUT_RESIZE);
        // The resize stays pending until terminal_size is asked. That call counts the whole cells
        // that fit the window: 1500 / 18 gives 83 and 900 / 32 gives 28, whatever the display's
        // own 80 x 25.
        EXPECT_EQ(console.wait_input(0), TW_INPUT_RESIZE);
        // Scale 2: cells of 18 x 32 pixels.
        EXPECT_EQ(console.terminal_size(), (TerminalSize{83, 28}));
        EXPECT_EQ(console.wait_input(0), TW_INPUT_TIMEOUT);
        return 0;
    });
}

// The program here neither reads the key nor changes the Ctrl-C mode. Each block runs in a child
// process, where exit status 1 would mean that sdl_run came back.
TEST_F(SdlTest, CtrlCEndsTheProgramInWaitInputAndTheKeyboardServices) {
    EXPECT_EXIT(
        {
            sdl_run(display, [](Console &console) {
                push_key(SDL_SCANCODE_C, KMOD_LCTRL);
                // Waiting for input is enough to act on Ctrl-C; wait_input must not return and
                // report a key.
                console.wait_input(-1);
                return 0;
            });
            std::exit(1);
        },
        ::testing::ExitedWithCode(130), "");
    EXPECT_EXIT(
        {
            sdl_run(display, [](Console &) {
                push_key(SDL_SCANCODE_C, KMOD_LCTRL);
                // A mere check with no place for the word must end the program as well.
                int16_check_extended_key(nullptr);
                return 0;
            });
            std::exit(1);
        },
        ::testing::ExitedWithCode(130), "");
}

} // namespace
