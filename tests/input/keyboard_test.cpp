// The keyboard services at register level and the simulated keyboard's
// buffer against the keyboard BIOS's documented behaviour.
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>

#include <textwin/int16.h>
#include <textwin/keys.h>
#include <textwin/simulated_keyboard.h>

using textwin::SimulatedKeyboard;

namespace {

// The flags, the fifth value of a register set, are left out of the text, so comparisons made
// through it do not cover them.
std::string registers(const KeyboardRegisters &r) {
    char text[60];
    std::snprintf(text, sizeof text, "ax=%04x bx=%04x cx=%04x dx=%04x", r.ax, r.bx, r.cx, r.dx);
    return text;
}

// Stands in for the BIOS: a test sets reply, makes a call, then inspects received and calls.
struct ScriptedBios {
    KeyboardRegisters reply{};
    KeyboardRegisters received{};
    int calls = 0;
};

void answer_from_script(KeyboardRegisters *regs, void *context) {
    auto *script = static_cast<ScriptedBios *>(context);
    // Request and reply share one register set, so the copy must be taken before the reply
    // replaces it.
    script->received = *regs;
    ++script->calls;
    *regs = script->reply;
}

class Int16Test : public ::testing::Test {
  protected:
    void SetUp() override { int16_set_provider(answer_from_script, &script); }
    // The provider's context is this fixture's script, which must not stay installed after the
    // fixture has gone.
    void TearDown() override { int16_set_provider(nullptr, nullptr); }

    ScriptedBios script;
};

// Works in two halves: the table checks what goes into the registers, with the service number in
// the high byte of AX, and the replies after it check what each call extracts.
TEST_F(Int16Test, EachCallLoadsItsServiceOnceAndUnpacksTheReply) {
    struct Case {
        const char *what;
        void (*call)();
        KeyboardRegisters expected;
    };
    static const Case cases[] = {
        {"read", [] { int16_read_key(); }, {0x0000, 0, 0, 0, 0}},
        {"check", [] { int16_check_key(nullptr); }, {0x0100, 0, 0, 0, 0}},
        {"shift flags", [] { int16_shift_flags(); }, {0x0200, 0, 0, 0, 0}},
        {"store: the word to CX", [] { int16_store_key(0x1E61); }, {0x0500, 0, 0x1E61, 0, 0}},
        {"extended read", [] { int16_read_extended_key(); }, {0x1000, 0, 0, 0, 0}},
        {"extended check", [] { int16_check_extended_key(nullptr); }, {0x1100, 0, 0, 0, 0}},
        {"extended shift flags", [] { int16_extended_shift_flags(); }, {0x1200, 0, 0, 0, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        script.calls = 0;
        c.call();
        EXPECT_EQ(script.calls, 1);
        EXPECT_EQ(registers(script.received), registers(c.expected));
    }

    script.reply = {0x4800, 0, 0, 0, 0};
    EXPECT_EQ(int16_read_key(), 0x4800);
    uint16_t word = 0;
    EXPECT_EQ(int16_check_key(&word), 1) << "zero flag clear: a key waits";
    EXPECT_EQ(word, 0x4800);
    // AX holds 0x1234 although no key waits, so a check that ignored the zero flag would report
    // that word.
    script.reply = {0x1234, 0, 0, 0, INT16_ZERO_FLAG};
    word = 0;
    EXPECT_EQ(int16_check_extended_key(&word), 0) << "zero flag set: none waits";
    EXPECT_EQ(word, 0);
    // The two shift services differ in width: from 0x0A0F the older one keeps 0x0F, while the
    // extended one returns the whole word.
    script.reply = {0x0A0F, 0, 0, 0, 0};
    EXPECT_EQ(int16_shift_flags(), 0x0F) << "AL alone";
    EXPECT_EQ(int16_extended_shift_flags(), 0x0A0F);
    // AH still holds the service number 05 here, so returning all of AX would give 0x0501 instead
    // of the status 1.
    script.reply = {0x0501, 0, 0, 0, 0};
    EXPECT_EQ(int16_store_key(0x1E61), 1) << "AL alone";
}

// Each test gets a new simulated keyboard, installed as the provider, so the int16 calls and the
// keyboard's own methods act on the same buffer.
class KeyboardTest : public ::testing::Test {
  protected:
    KeyboardTest() { keyboard.install(); }

    SimulatedKeyboard keyboard;
};

TEST_F(KeyboardTest, TheBufferHoldsFifteenWordsAndRefusesASixteenth) {
    // The words run from 0x1E61 to 0x1E6F, all different, so the reads below can verify the order
    // and not just the number.
    for (uint16_t i = 0; i < 15; ++i) {
        ASSERT_EQ(int16_store_key(static_cast<uint16_t>(0x1E61 + i)), 0) << i;
    }
    EXPECT_EQ(int16_store_key(0x1C0D), 1);
    EXPECT_EQ(keyboard.waiting(), 15);
    EXPECT_EQ(int16_read_key(), 0x1E61) << "first in, first out";
    EXPECT_EQ(int16_store_key(0x1C0D), 0) << "room again after a read";
    // Fourteen of the first words remain, followed by the 0x1C0D stored after the read, which must
    // come out last.
    for (int i = 1; i < 15; ++i) {
        EXPECT_EQ(int16_read_extended_key(), 0x1E61 + i);
    }
    EXPECT_EQ(int16_read_extended_key(), 0x1C0D);
    EXPECT_EQ(keyboard.waiting(), 0);
    // With nothing buffered, the simulated keyboard returns 0 instead of blocking the test.
    EXPECT_EQ(int16_read_key(), 0) << "empty: nobody to wait for";
}

TEST_F(KeyboardTest, CheckLooksWithoutTaking) {
    uint16_t word = 0;
    EXPECT_EQ(int16_check_key(&word), 0);
    keyboard.type(TW_KEY_F1);
    EXPECT_EQ(int16_check_key(&word), 1);
    EXPECT_EQ(word, TW_KEY_F1);
    EXPECT_EQ(int16_check_extended_key(&word), 1);
    EXPECT_EQ(keyboard.waiting(), 1);
    EXPECT_EQ(int16_read_key(), TW_KEY_F1);
}

TEST_F(KeyboardTest, TheFirstKeyboardsServicesDropWhatThoseKeyboardsLacked) {
    struct Case {
        const char *what;
        uint16_t word;
        // The word as the older services deliver it; nullopt means they discard the keystroke.
        std::optional<uint16_t> classic;
    };
    // The two E0h rows differ in scan code: 0x48E0 has one, so its low byte is cleared to give
    // 0x4800, while 0x00E0 has none and is kept as a character.
    static const Case cases[] = {
        {"a letter", 0x1E61, 0x1E61},
        {"F10", TW_KEY_F10, TW_KEY_F10},
        {"Ctrl-PgUp, the last scan code they had", TW_KEY_CTRL_PGUP, TW_KEY_CTRL_PGUP},
        {"F11", TW_KEY_F11, std::nullopt},
        {"Ctrl-Up", TW_KEY_CTRL_UP, std::nullopt},
        {"Alt-Left", TW_KEY_ALT_LEFT, std::nullopt},
        {"the separate Up key", 0x48E0, 0x4800},
        {"a character E0h of its own", 0x00E0, 0x00E0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(textwin::classic_keystroke(c.word), c.classic);
    }

    // The older services discard keys as they meet them. The check drops F11 and shows Up as
    // 0x4800 without taking it, leaving three words; the first read takes Up, and the second drops
    // F12 on its way to Enter.
    keyboard.type(TW_KEY_F11);
    keyboard.type(0x48E0);
    keyboard.type(TW_KEY_F12);
    keyboard.type(TW_KEY_ENTER);
    uint16_t word = 0;
    EXPECT_EQ(int16_check_key(&word), 1);
    EXPECT_EQ(word, 0x4800);
    EXPECT_EQ(keyboard.waiting(), 3) << "the look dropped F11";
    EXPECT_EQ(int16_read_key(), 0x4800);
    EXPECT_EQ(int16_read_key(), TW_KEY_ENTER);
    EXPECT_EQ(keyboard.waiting(), 0);

    // The extended services must pass both words through unchanged, including the E0h that the
    // older read clears.
    keyboard.type(TW_KEY_F12);
    keyboard.type(0x48E0);
    EXPECT_EQ(int16_read_extended_key(), TW_KEY_F12);
    EXPECT_EQ(int16_read_extended_key(), 0x48E0);
}

TEST_F(KeyboardTest, ShiftFlagsComeFromTheirOwnServices) {
    keyboard.set_shift_flags(INT16_LEFT_ALT_HELD | INT16_ALT | INT16_NUM_LOCK_ON);
    // The left Alt bit is missing because the older service returns AL alone and that bit lies in
    // the high byte.
    EXPECT_EQ(int16_shift_flags(), INT16_ALT | INT16_NUM_LOCK_ON);
    EXPECT_EQ(int16_extended_shift_flags(), INT16_LEFT_ALT_HELD | INT16_ALT | INT16_NUM_LOCK_ON);
    EXPECT_EQ(keyboard.shift_flags(), int16_extended_shift_flags());
}

// Works back from a word to the modifiers that would produce it. Scan code and character both
// matter: 0x0231 and 0x0221 share scan code 02h, but '1' needs no modifier and '!' needs Shift.
TEST(KeystrokeShiftFlags, TheKeysAWordWasTypedWith) {
    constexpr uint16_t shift = INT16_LEFT_SHIFT;
    // Ctrl and Alt are reported as two bits, the general one and the one for the left key, so both
    // are expected together.
    constexpr uint16_t ctrl = INT16_CTRL | INT16_LEFT_CTRL_HELD;
    constexpr uint16_t alt = INT16_ALT | INT16_LEFT_ALT_HELD;
    struct Case {
        const char *what;
        uint16_t word, flags;
    };
    static const Case cases[] = {
        {"a", 0x1E61, 0},
        {"A", 0x1E41, shift},
        {"!", 0x0221, shift},
        {"1", 0x0231, 0},
        {"a character with no key", 0x0081, 0},
        {"Enter", TW_KEY_ENTER, 0},
        {"Backspace", TW_KEY_BACKSPACE, 0},
        {"Tab", TW_KEY_TAB, 0},
        {"Esc", TW_KEY_ESC, 0},
        {"Ctrl-A", TW_KEY_CTRL_A, ctrl},
        {"Ctrl-Space", TW_KEY_CTRL_SPACE, ctrl},
        {"Ctrl-Left", TW_KEY_CTRL_LEFT, ctrl},
        {"Ctrl-F12", TW_KEY_CTRL_F12, ctrl},
        {"Shift-Tab", TW_KEY_SHIFT_TAB, shift},
        {"Shift-F5", TW_KEY_SHIFT_F5, shift},
        {"Alt-Q", TW_KEY_ALT_Q, alt},
        {"Alt-9", TW_KEY_ALT_9, alt},
        {"Alt-Enter", TW_KEY_ALT_ENTER, alt},
        {"Alt-Del", TW_KEY_ALT_DEL, alt},
        {"Alt-F1", TW_KEY_ALT_F1, alt},
        {"Up", TW_KEY_UP, 0},
        {"F1", TW_KEY_F1, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(textwin::keystroke_shift_flags(c.word), c.flags);
    }
}

TEST(Int16Default, WithoutAProviderTheDefaultKeyboardAnswers) {
    int16_set_provider(nullptr, nullptr);
    EXPECT_EQ(int16_store_key(TW_KEY_ESC), 0);
    // The default keyboard is shared by the whole process, so a count of 1 requires that its
    // buffer was empty before. The read below takes the key out again.
    EXPECT_EQ(textwin::default_simulated_keyboard().waiting(), 1);
    EXPECT_EQ(int16_read_key(), TW_KEY_ESC);
    // A null context pointer is accepted when the caller wants just the provider.
    EXPECT_EQ(int16_get_provider(nullptr), nullptr);
}

} // namespace
