// The mouse services at register level: what each call loads, what it
// makes of the registers the driver hands back, and the "no mouse" default.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include <textwin/int33.h>

namespace {

// Comparing text instead of structs makes a failed expectation print the registers in hex. The
// longest result is 31 characters plus the terminator, which fits the buffer.
std::string registers(const MouseRegisters &r) {
    char text[40];
    std::snprintf(text, sizeof text, "ax=%04x bx=%04x cx=%04x dx=%04x", r.ax, r.bx, r.cx, r.dx);
    return text;
}

// Keeps what it received and answers with a fixed register set.
struct ScriptedDriver {
    MouseRegisters reply{};
    MouseRegisters received{};
    int calls = 0;
};

void answer_from_script(MouseRegisters *regs, void *context) {
    auto *script = static_cast<ScriptedDriver *>(context);
    // The request is saved first, because the reply overwrites the same registers.
    script->received = *regs;
    ++script->calls;
    *regs = script->reply;
}

class Int33Test : public ::testing::Test {
  protected:
    void SetUp() override { int33_set_provider(answer_from_script, &script); }
    // The installed provider holds a pointer to the fixture's script, so it is removed before the
    // fixture is destroyed.
    void TearDown() override { int33_set_provider(nullptr, nullptr); }

    ScriptedDriver script;
};

struct PackingCase {
    const char *what;
    // A plain function pointer accepts only lambdas without captures, so each row spells out its
    // arguments in its own body.
    void (*call)();
    MouseRegisters expected;
};

// Negative arguments are expected as 16-bit two's complement words: -8 becomes 0xFFF8 and -1
// becomes 0xFFFF. The rows with null result pointers also show that callers may leave out results
// they do not need.
TEST_F(Int33Test, EachCallLoadsItsFunctionAndArgumentsOnce) {
    static const PackingCase cases[] = {
        {"reset", [] { int33_reset(nullptr); }, {0x0000, 0, 0, 0}},
        {"show", [] { int33_show_pointer(); }, {0x0001, 0, 0, 0}},
        {"hide", [] { int33_hide_pointer(); }, {0x0002, 0, 0, 0}},
        {"get position", [] { int33_get_position(nullptr, nullptr); }, {0x0003, 0, 0, 0}},
        {"set position: x to CX, y to DX, whole words",
         [] { int33_set_position(-8, 0x1234); },
         {0x0004, 0, 0xFFF8, 0x1234}},
        {"press info: the button to BX",
         [] { int33_press_info(2, nullptr, nullptr, nullptr); },
         {0x0005, 2, 0, 0}},
        {"release info: the button to BX",
         [] { int33_release_info(1, nullptr, nullptr, nullptr); },
         {0x0006, 1, 0, 0}},
        {"x range: min to CX, max to DX", [] { int33_set_x_range(16, 600); }, {0x0007, 0, 16, 600}},
        {"y range: min to CX, max to DX", [] { int33_set_y_range(-1, 8); }, {0x0008, 0, 0xFFFF, 8}},
        {"text pointer: type to BX, masks to CX and DX",
         [] { int33_set_text_pointer(0, 0x77FF, 0x7700); },
         {0x000A, 0, 0x77FF, 0x7700}},
        {"read motion", [] { int33_read_motion(nullptr, nullptr); }, {0x000B, 0, 0, 0}},
        {"read wheel: asks the position service", [] { int33_read_wheel(); }, {0x0003, 0, 0, 0}},
    };
    for (const PackingCase &c : cases) {
        SCOPED_TRACE(c.what);
        // The script is shared by the rows, so the count restarts to prove one driver call per
        // row.
        script.calls = 0;
        c.call();
        EXPECT_EQ(script.calls, 1);
        EXPECT_EQ(registers(script.received), registers(c.expected));
    }
}

TEST_F(Int33Test, ResultsAreUnpackedFromTheDriversRegisters) {
    script.reply = {0xFFFF, 3, 0, 0};
    uint16_t buttons = 0;
    EXPECT_EQ(int33_reset(&buttons), 0xFFFF);
    EXPECT_EQ(buttons, 3);

    // 03h: the buttons in BL; BH is the wheel, not a button.
    script.reply = {0, 0xFE05, 632, 0xFFF0};
    int16_t x = 0, y = 0;
    // BX is 0xFE05: the low byte 05 is the returned button mask, and the high byte FE must not
    // leak into it. DX 0xFFF0 reads as -16 because coordinates are signed.
    EXPECT_EQ(int33_get_position(&x, &y), 0x05);
    EXPECT_EQ(x, 632);
    EXPECT_EQ(y, -16);

    script.reply = {0x0002, 7, 40, 96};
    uint16_t count = 0;
    // AX is returned as the button state, BX goes to the count, and CX and DX go to the position.
    EXPECT_EQ(int33_press_info(1, &count, &x, &y), 0x0002);
    EXPECT_EQ(count, 7);
    EXPECT_EQ(x, 40);
    EXPECT_EQ(y, 96);
    EXPECT_EQ(int33_release_info(1, &count, nullptr, nullptr), 0x0002);

    script.reply = {0, 0, 0xFFF8, 32};
    int16_t dx = 0, dy = 0;
    int33_read_motion(&dx, &dy);
    // Motion counts are signed too: CX 0xFFF8 means 8 to the left, not 65528.
    EXPECT_EQ(dx, -8);
    EXPECT_EQ(dy, 32);
}

TEST_F(Int33Test, WheelStepsAGetPositionBroughtBackAreKeptForTheWheelRead) {
    script.reply = {0, 0xFE00, 0, 0}; // two steps up
    int33_get_position(nullptr, nullptr);
    script.reply = {0, 0x0300, 0, 0}; // three down
    // The kept -2 (0xFE as a signed byte) and the new +3 (0x03) add up to 1. This assumes no steps
    // were pending when the test began.
    EXPECT_EQ(int33_read_wheel(), 1);
    script.reply = {};
    // The previous read used up the total, so a driver reporting no new steps leaves 0.
    EXPECT_EQ(int33_read_wheel(), 0);
}

TEST(Int33Default, WithoutAProviderThereIsNoMouse) {
    int33_set_provider(nullptr, nullptr);
    // The starting values here and below are nonzero, so the zeros expected afterwards prove that
    // the calls wrote their results.
    uint16_t buttons = 9;
    EXPECT_EQ(int33_reset(&buttons), 0);
    EXPECT_EQ(buttons, 0);
    int16_t x = 5, y = 5;
    EXPECT_EQ(int33_get_position(&x, &y), 0);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(int33_read_wheel(), 0);
    // Starts non-null for the same reason: the getter has to overwrite it with null.
    void *context = &x;
    EXPECT_EQ(int33_get_provider(&context), nullptr);
    EXPECT_EQ(context, nullptr);
}

} // namespace
