// Misuse the contract leaves open: a NULL window, border, string or format
// does nothing and returns the call's "nothing done" value; a window closed
// twice is caught in the debug build.
#include <cstdarg>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "recording_provider.h"
#include "window_fixture.h"

using namespace textwin;

namespace {

constexpr long kOut = WS_OUT; // the "nothing done" status

// The window and format a case passes, kept out of the compiler's sight so
// that it does not warn of the NULL it is meant to receive.
Window *no_window() {
    static Window *volatile none = nullptr;
    return none;
}
const char *no_text() {
    static const char *volatile none = nullptr;
    return none;
}

WinStatus with_va_list(WinStatus (*print)(Window *, const char *, va_list), Window *w,
                       const char *format, ...) {
    va_list args;
    va_start(args, format);
    const WinStatus status = print(w, format, args);
    va_end(args);
    return status;
}

struct Case {
    const char *what;
    std::function<long(Window *)> call; // given the window the case works on
    long expected;
};

// Every call that takes a window, given NULL.
const std::vector<Case> &null_window_cases() {
    static const std::vector<Case> cases = {
        {"win_close", [](Window *) { return win_close(no_window()), 0L; }, 0},
        {"win_clear", [](Window *) { return win_clear(no_window()), 0L; }, 0},
        {"win_move", [](Window *) { return long{win_move(no_window(), 1, 1)}; }, WIN_MOVE_NOT_LAST},
        {"win_raise", [](Window *) { return long{win_raise(no_window())}; }, WIN_NOT_STACKED},
        {"win_lower", [](Window *) { return long{win_lower(no_window())}; }, WIN_NOT_STACKED},
        {"win_hide", [](Window *) { return long{win_hide(no_window())}; }, WIN_NOT_STACKED},
        {"win_show", [](Window *) { return long{win_show(no_window())}; }, WIN_NOT_STACKED},
        {"win_status", [](Window *) { return long{win_status(no_window())}; }, kOut},
        {"win_goto", [](Window *) { return long{win_goto(no_window(), 2, 2)}; }, kOut},
        {"win_goto(0, 0)", [](Window *) { return long{win_goto(no_window(), 0, 0)}; }, kOut},
        {"win_cursor_word", [](Window *) { return long{win_cursor_word(no_window())}; }, 0},
        {"win_put_glyph", [](Window *) { return long{win_put_glyph(no_window(), 'a')}; }, kOut},
        {"win_putc", [](Window *) { return long{win_putc(no_window(), '\f')}; }, kOut},
        {"win_puts", [](Window *) { return long{win_puts(no_window(), "text")}; }, kOut},
        {"win_put_text", [](Window *) { return long{win_put_text(no_window(), "text")}; }, kOut},
        {"win_printf", [](Window *) { return long{win_printf(no_window(), "%d", 42)}; }, kOut},
        {"win_vprintf",
         [](Window *) { return long{with_va_list(win_vprintf, no_window(), "%d", 42)}; }, kOut},
        {"win_printf_at", [](Window *) { return long{win_printf_at(2, 2, no_window(), "%d", 42)}; },
         kOut},
        {"win_puts_utf8", [](Window *) { return long{win_puts_utf8(no_window(), "\u263a")}; },
         kOut},
        {"win_printf_utf8",
         [](Window *) { return long{win_printf_utf8(no_window(), "%s", "\u263a")}; }, kOut},
        {"win_vprintf_utf8",
         [](Window *) { return long{with_va_list(win_vprintf_utf8, no_window(), "%d", 42)}; },
         kOut},
        {"win_read_text_utf8: the buffer holds \"\"",
         [](Window *) {
             char text[8] = "kept";
             const size_t length = win_read_text_utf8(no_window(), text, sizeof text);
             return static_cast<long>(length) + (text[0] == '\0' ? 0 : 1000);
         },
         0},
        {"win_read_text: the buffer untouched",
         [](Window *) {
             char text[8] = "kept";
             const int16_t count = win_read_text(no_window(), text, sizeof text);
             return long{count} + (std::strcmp(text, "kept") == 0 ? 0 : 1000);
         },
         0},
        {"win_read_char", [](Window *) { return long{win_read_char(no_window())}; },
         static_cast<int16_t>(WS_OUT)},
        {"win_insert_line", [](Window *) { return long{win_insert_line(no_window())}; }, kOut},
        {"win_delete_line", [](Window *) { return long{win_delete_line(no_window())}; }, kOut},
        {"win_scroll_up", [](Window *) { return win_scroll_up(no_window()), 0L; }, 0},
        {"win_erase_eol", [](Window *) { return long{win_erase_eol(no_window())}; }, kOut},
        {"win_delete_char", [](Window *) { return long{win_delete_char(no_window())}; }, kOut},
        {"win_insert_char", [](Window *) { return long{win_insert_char(no_window(), 'a')}; }, kOut},
        {"win_cursor_key", [](Window *) { return long{win_cursor_key(no_window(), 0x47)}; }, -1},
    };
    return cases;
}

// The calls that take a string, a format or a buffer, given NULL for it
// and a window that is open.
const std::vector<Case> &null_string_cases() {
    static const std::vector<Case> cases = {
        {"win_puts", [](Window *w) { return long{win_puts(w, no_text())}; }, kOut},
        {"win_put_text", [](Window *w) { return long{win_put_text(w, no_text())}; }, kOut},
        {"win_puts_utf8", [](Window *w) { return long{win_puts_utf8(w, no_text())}; }, kOut},
        {"win_printf", [](Window *w) { return long{win_printf(w, no_text(), 0)}; }, kOut},
        {"win_vprintf", [](Window *w) { return long{with_va_list(win_vprintf, w, no_text())}; },
         kOut},
        {"win_printf_at: the cursor stays",
         [](Window *w) { return long{win_printf_at(5, 3, w, no_text(), 0)}; }, kOut},
        {"win_printf_utf8", [](Window *w) { return long{win_printf_utf8(w, no_text(), 0)}; }, kOut},
        {"win_vprintf_utf8",
         [](Window *w) { return long{with_va_list(win_vprintf_utf8, w, no_text())}; }, kOut},
        {"win_read_text", [](Window *w) { return long{win_read_text(w, nullptr, 8)}; }, 0},
    };
    return cases;
}

// What a call could change besides the display: the window's record and
// the formatting buffer.
std::string record_of(const Window *w) {
    return std::to_string(w->left) + "," + std::to_string(w->top) + " " + std::to_string(w->width) +
           "x" + std::to_string(w->height) + " cursor " + std::to_string(w->col) + "," +
           std::to_string(w->row) + " hoffset " + std::to_string(w->hoffset) + " attr " +
           std::to_string(w->attr);
}

class MisuseTest : public WindowTest {
  protected:
    // Runs each case on w, checking that it makes no video call, changes
    // no cell, cursor or page, leaves the window's record and the
    // formatting buffer alone, and returns its "nothing done" value.
    void expect_nothing_done(const std::vector<Case> &cases) {
        fill_pattern(display, 1);
        std::strcpy(win_format_buffer, "kept");
        const std::string record = record_of(w);
        const DisplaySnapshot before = snapshot(display);
        RecordingProvider recorder(display);
        recorder.install();
        for (const auto &c : cases) {
            SCOPED_TRACE(c.what);
            EXPECT_EQ(c.call(w), c.expected);
            EXPECT_EQ(recorder.take(), std::vector<std::string>{});
            EXPECT_TRUE(snapshot(display) == before);
            EXPECT_EQ(record_of(w), record);
            EXPECT_STREQ(win_format_buffer, "kept");
        }
    }
};

TEST_F(MisuseTest, NullWindowDoesNothing) {
    expect_nothing_done(null_window_cases());
}

// With a stacked window open, the calls that look a window up among the
// stacks must still take NULL for none.
TEST_F(MisuseTest, NullWindowDoesNothingBesideAStackedWindow) {
    win_set_stacking(1);
    Window *stacked = win_open(&kTestBorder, 12, 1, 6, 3, 0x2F);
    win_set_stacking(0);
    ASSERT_NE(stacked, nullptr);
    expect_nothing_done(null_window_cases());
    win_close(stacked);
}

TEST_F(MisuseTest, NullStringFormatOrBufferDoesNothing) {
    w->col = 3;
    w->row = 2;
    expect_nothing_done(null_string_cases());
}

// A NULL buffer is written nothing, and the length of the text is still
// told, as snprintf does.
TEST_F(MisuseTest, ReadTextUtf8IntoNoBufferTellsTheLength) {
    show_row(1, "abc");
    w->col = 2;
    EXPECT_EQ(win_read_text_utf8(w, nullptr, 8), 7u); // "bc" and five '.'
}

TEST_F(MisuseTest, OpenWithoutBorderDrawsAndHoldsNothing) {
    const DisplaySnapshot before = snapshot(display);
    RecordingProvider recorder(display);
    recorder.install();
    for (const int stacking : {0, 1}) {
        SCOPED_TRACE(stacking != 0 ? "stacking on" : "stacking off");
        win_set_stacking(stacking);
        EXPECT_EQ(win_open(nullptr, 1, 1, 4, 2, 0x1E), nullptr);
        win_set_stacking(0);
        EXPECT_EQ(recorder.take(), std::vector<std::string>{});
        EXPECT_TRUE(snapshot(display) == before);
    }
    // The window opened last is still the one that moves.
    EXPECT_EQ(win_move(w, kLeft, kTop), 0);
}

// The debug build keeps the open windows and ends the program when
// win_close is given one that is not open; without it the call is
// undefined and nothing is checked.
TEST(MisuseDeathTest, CloseOfAWindowNotOpenEndsTheDebugBuild) {
#ifdef NDEBUG
    GTEST_SKIP() << "the check is in the debug build only";
#else
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    SimulatedDisplay display(3, 24, 12);
    display.install();
    static const struct {
        const char *what;
        int stacking;
    } cases[] = {
        {"closed twice", 0},
        {"stacked, closed twice", 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        win_set_stacking(c.stacking);
        Window *w = win_open(&kTestBorder, 2, 2, 5, 3, 0x1E);
        win_set_stacking(0);
        ASSERT_NE(w, nullptr);
        win_close(w);
        EXPECT_DEATH(win_close(w), "win_close\\(.*\\): not an open window");
    }
    Window never_opened{};
    EXPECT_DEATH(win_close(&never_opened), "not an open window");
#endif
}

} // namespace
