// The calls of the window layer given NULL where they take a window, a
// string, a format or a buffer, each with the "nothing done" value it must
// return. The misuse tests run them with chosen arguments, the window fuzz
// target with the input's.
#ifndef TEXTWIN_TESTS_SUPPORT_NULL_CALLS_H
#define TEXTWIN_TESTS_SUPPORT_NULL_CALLS_H

#include <cstdarg>
#include <cstdint>
#include <cstring>
#include <span>

#include <textwin/window.h>

namespace textwin::test {

// One table entry. The lambdas capture nothing and so convert to plain function pointers, and the
// different return types are widened to long to fit one signature.
struct NullCall {
    const char *what;
    // Given the window the call works on (none for the NULL window calls)
    // and two arguments besides it.
    long (*call)(Window *w, int16_t a, int16_t b);
    // Compared with what call returns; a table entry that also checks a buffer folds that check
    // into the same number.
    long expected;
};

// The window and the text a call is given, kept out of the compiler's sight
// so that it does not warn of the NULL it is meant to receive.
inline Window *no_window() {
    // The pointer itself is volatile, so it is read anew at each call and the compiler can't
    // assume its value.
    static Window *volatile none = nullptr;
    return none;
}
inline const char *no_text() {
    // Here too the volatile applies to the pointer and not to the characters.
    static const char *volatile none = nullptr;
    return none;
}

// Makes a va_list from ordinary arguments, for the calls that take one. The print function is
// passed in, so the plain and the UTF-8 variant share this code. The format may be NULL: va_start
// needs only the name of the last parameter, not its value.
inline WinStatus with_va_list(WinStatus (*print)(Window *, const char *, va_list), Window *w,
                              const char *format, ...) {
    va_list args;
    va_start(args, format);
    const WinStatus status = print(w, format, args);
    // The list must be ended in the function that started it, so the status is kept until after
    // that.
    va_end(args);
    return status;
}

// For the calls that report a window status. The entry for win_read_char narrows it to int16_t
// first, so that the expected value has the sign of a 16-bit result.
inline constexpr long kNothingDone = WS_OUT;

// Every call that takes a window, given NULL. The read-backs add 1000 when
// they wrote into the buffer where they must not.
inline std::span<const NullCall> null_window_calls() {
    // The entries ignore the window they are given and pass no_window() instead; a and b only fill
    // the other parameters. Calls without a result are followed by 0L through the comma operator,
    // so for them the check is that they return at all.
    static const NullCall calls[] = {
        {"win_close", [](Window *, int16_t, int16_t) { return win_close(no_window()), 0L; }, 0},
        {"win_clear", [](Window *, int16_t, int16_t) { return win_clear(no_window()), 0L; }, 0},
        {"win_move",
         [](Window *, int16_t a, int16_t b) { return long{win_move(no_window(), a, b)}; },
         WIN_MOVE_NOT_LAST},
        {"win_raise", [](Window *, int16_t, int16_t) { return long{win_raise(no_window())}; },
         WIN_NOT_STACKED},
        {"win_lower", [](Window *, int16_t, int16_t) { return long{win_lower(no_window())}; },
         WIN_NOT_STACKED},
        {"win_hide", [](Window *, int16_t, int16_t) { return long{win_hide(no_window())}; },
         WIN_NOT_STACKED},
        {"win_show", [](Window *, int16_t, int16_t) { return long{win_show(no_window())}; },
         WIN_NOT_STACKED},
        {"win_status", [](Window *, int16_t, int16_t) { return long{win_status(no_window())}; },
         kNothingDone},
        {"win_goto",
         [](Window *, int16_t a, int16_t b) { return long{win_goto(no_window(), a, b)}; },
         kNothingDone},
        {"win_cursor_word",
         [](Window *, int16_t, int16_t) { return long{win_cursor_word(no_window())}; }, 0},
        {"win_put_glyph",
         [](Window *, int16_t a, int16_t) { return long{win_put_glyph(no_window(), a)}; },
         kNothingDone},
        {"win_putc", [](Window *, int16_t a, int16_t) { return long{win_putc(no_window(), a)}; },
         kNothingDone},
        {"win_puts",
         [](Window *, int16_t, int16_t) {
             // The string mixes control characters with text, so the NULL window has to be noticed
             // whichever kind of character comes first.
             return long{win_puts(no_window(), "\f\t\x7f text\r\n")};
         },
         kNothingDone},
        {"win_put_text",
         [](Window *, int16_t, int16_t) { return long{win_put_text(no_window(), "text")}; },
         kNothingDone},
        {"win_printf",
         [](Window *, int16_t a, int16_t) { return long{win_printf(no_window(), "%d", a)}; },
         kNothingDone},
        {"win_vprintf",
         [](Window *, int16_t a, int16_t) {
             // The int16_t is promoted to int when passed through the ellipsis, which is what %d
             // reads.
             return long{with_va_list(win_vprintf, no_window(), "%d", a)};
         },
         kNothingDone},
        {"win_printf_at",
         [](Window *, int16_t a, int16_t b) {
             // The position comes before the window in this call, so a and b are used twice: as
             // the place and as the value printed.
             return long{win_printf_at(a, b, no_window(), "%d", a)};
         },
         kNothingDone},
        {"win_puts_utf8",
         [](Window *, int16_t, int16_t) { return long{win_puts_utf8(no_window(), "\u263a\xff")}; },
         kNothingDone},
        {"win_printf_utf8",
         [](Window *, int16_t, int16_t) {
             return long{win_printf_utf8(no_window(), "%s", "\u263a")};
         },
         kNothingDone},
        {"win_vprintf_utf8",
         [](Window *, int16_t a, int16_t) {
             return long{with_va_list(win_vprintf_utf8, no_window(), "%d", a)};
         },
         kNothingDone},
        {"win_read_text_utf8: the buffer holds \"\"",
         [](Window *, int16_t, int16_t) {
             // Starts with text in the buffer to show that the call empties it: length 0 and a
             // zero first byte give 0. A buffer left as it was gives 1000.
             char text[8] = "kept";
             const size_t length = win_read_text_utf8(no_window(), text, sizeof text);
             return static_cast<long>(length) + (text[0] == '\0' ? 0 : 1000);
         },
         0},
        {"win_read_text: the buffer untouched",
         [](Window *, int16_t a, int16_t) {
             // Unlike the UTF-8 call above, this one must leave the buffer alone, so any change to
             // the text adds 1000.
             char text[8] = "kept";
             // The size is whatever a holds, and a = -1 claims 65535 bytes for an 8-byte buffer.
             // That works only because nothing may be written for a NULL window.
             const int16_t count = win_read_text(no_window(), text, static_cast<uint16_t>(a));
             return long{count} + (std::strcmp(text, "kept") == 0 ? 0 : 1000);
         },
         0},
        {"win_read_char",
         [](Window *, int16_t, int16_t) { return long{win_read_char(no_window())}; },
         static_cast<int16_t>(WS_OUT)},
        {"win_insert_line",
         [](Window *, int16_t, int16_t) { return long{win_insert_line(no_window())}; },
         kNothingDone},
        {"win_delete_line",
         [](Window *, int16_t, int16_t) { return long{win_delete_line(no_window())}; },
         kNothingDone},
        {"win_scroll_up", [](Window *, int16_t, int16_t) { return win_scroll_up(no_window()), 0L; },
         0},
        {"win_erase_eol",
         [](Window *, int16_t, int16_t) { return long{win_erase_eol(no_window())}; }, kNothingDone},
        {"win_delete_char",
         [](Window *, int16_t, int16_t) { return long{win_delete_char(no_window())}; },
         kNothingDone},
        {"win_insert_char",
         [](Window *, int16_t a, int16_t) { return long{win_insert_char(no_window(), a)}; },
         kNothingDone},
        {"win_cursor_key",
         [](Window *, int16_t a, int16_t) {
             // Negative arguments become high key words: -1 is passed as 0xFFFF.
             return long{win_cursor_key(no_window(), static_cast<uint16_t>(a))};
         },
         -1},
    };
    // The table is static, so the span stays valid after the return.
    return calls;
}

// The calls that take a string, a format or a buffer, given NULL for it and
// a window that is open.
inline std::span<const NullCall> null_text_calls() {
    // These entries do use the window they are given, so the caller must pass an open one. The
    // calls must still report that nothing was done, since it is the text that is missing. For
    // win_printf_at that includes the move to (a, b).
    static const NullCall calls[] = {
        {"win_puts", [](Window *w, int16_t, int16_t) { return long{win_puts(w, no_text())}; },
         kNothingDone},
        {"win_put_text",
         [](Window *w, int16_t, int16_t) { return long{win_put_text(w, no_text())}; },
         kNothingDone},
        {"win_puts_utf8",
         [](Window *w, int16_t, int16_t) { return long{win_puts_utf8(w, no_text())}; },
         kNothingDone},
        {"win_printf",
         [](Window *w, int16_t, int16_t) { return long{win_printf(w, no_text(), 0)}; },
         kNothingDone},
        {"win_vprintf",
         [](Window *w, int16_t, int16_t) { return long{with_va_list(win_vprintf, w, no_text())}; },
         kNothingDone},
        {"win_printf_at: the cursor stays",
         [](Window *w, int16_t a, int16_t b) { return long{win_printf_at(a, b, w, no_text(), 0)}; },
         kNothingDone},
        {"win_printf_utf8",
         [](Window *w, int16_t, int16_t) { return long{win_printf_utf8(w, no_text(), 0)}; },
         kNothingDone},
        {"win_vprintf_utf8",
         [](Window *w, int16_t, int16_t) {
             // No further arguments are passed: with a NULL format there is nothing to take from
             // the list.
             return long{with_va_list(win_vprintf_utf8, w, no_text())};
         },
         kNothingDone},
        {"win_read_text",
         [](Window *w, int16_t a, int16_t) {
             // The result must be 0 for any size in a, as there is no buffer to fill.
             return long{win_read_text(w, nullptr, static_cast<uint16_t>(a))};
         },
         0},
    };
    return calls;
}

} // namespace textwin::test

#endif
