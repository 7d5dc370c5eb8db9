// Ctrl-C in the demo, with its windows open: the program ends with status
// 130 and the terminal given back, and nothing leaks, under LeakSanitizer
// (the asan build runs the demo with it) and under valgrind's memcheck.
// Ctrl-C typed while keys wait in the console's queue: each read ends the
// program rather than hand out the key ahead of it; Ctrl-C in a program
// that only presents.
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "pty_terminal.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

constexpr const char *kValgrind = "/usr/bin/valgrind";

bool contains(const std::string &text, const std::string &part) {
    return text.find(part) != std::string::npos;
}

// The moments to press Ctrl-C at: the keys that lead there and what the
// screen shows then.
struct Moment {
    const char *what;
    std::string keys;
    const char *shown;
};
const Moment kMoments[] = {
    {"listing and reminder open", "", "Read your mail more often!"},
    {"full-screen listing on page 1", std::string(11, ' ') + "\x17", "Page 1"},
};

void break_at(const std::vector<std::string> &argv, const Moment &moment,
              std::chrono::seconds deadline) {
    PtyTerminal term(argv);
    ASSERT_TRUE(
        term.wait_for([&] { return contains(term.screen_dump(), "Mail System"); }, deadline))
        << term.screen_dump();
    term.type(moment.keys);
    ASSERT_TRUE(term.wait_for([&] { return contains(term.screen_dump(), moment.shown); }, deadline))
        << term.screen_dump();
    term.type("\x03");
    const auto status = term.wait_for_exit(deadline);
    ASSERT_TRUE(status.has_value()) << term.screen_dump();
    EXPECT_TRUE(status->exited);
    EXPECT_EQ(status->code, 130) << "a leak report ends it otherwise\n" << term.screen_dump();
    EXPECT_FALSE(term.alternate_screen());
    EXPECT_TRUE(term.cursor_visible());
}

TEST(DemoBreakKeyTest, EndsWith130AndTheTerminalBack) {
    // In the asan build LeakSanitizer checks the demo at its exit.
    for (const Moment &moment : kMoments) {
        SCOPED_TRACE(moment.what);
        break_at({TEXTWIN_DEMO_PROGRAM}, moment, std::chrono::seconds(20));
    }
}

TEST(DemoBreakKeyTest, NothingLeaksUnderMemcheck) {
    if (kSanitized) {
        GTEST_SKIP() << "valgrind cannot run a sanitized program";
    }
    if (access(kValgrind, X_OK) != 0) {
        GTEST_SKIP() << "valgrind is not installed";
    }
    for (const Moment &moment : kMoments) {
        SCOPED_TRACE(moment.what);
        break_at({kValgrind, "-q", "--error-exitcode=99", "--leak-check=full",
                  "--show-leak-kinds=definite,indirect",
                  "--errors-for-leak-kinds=definite,indirect", TEXTWIN_DEMO_PROGRAM},
                 moment, std::chrono::seconds(60));
    }
}

// Each read the program makes once 'a' is read, 'b' queued and Ctrl-C typed
// behind it (the program has seen the terminal hold input again).
TEST(QueuedBreakKeyTest, EveryReadEndsTheProgramWithKeysAhead) {
    static const struct {
        const char *what;
        const char *pattern;
        const char *first;
    } kReads[] = {
        {"read_key", "kk", "1 k:61"},
        {"read_keystroke", "ww", "1 w:1e61"},
        {"wait_keystroke", "tt", "1 t:1e61"},
        {"wait_input", "ti", "1 t:1e61"},
    };
    for (const auto &read : kReads) {
        SCOPED_TRACE(read.what);
        PtyTerminal term({CONSOLE_E2E_PROGRAM, "reads-behind", read.pattern});
        ASSERT_TRUE(term.wait_for([&] { return contains(term.row_text(0), "ready"); }))
            << term.screen_dump();
        term.type("ab");
        ASSERT_TRUE(term.wait_for([&] { return contains(term.row_text(1), read.first); }))
            << term.screen_dump();
        term.type("\x03");
        const auto status = term.wait_for_exit();
        ASSERT_TRUE(status.has_value()) << term.screen_dump();
        EXPECT_TRUE(status->exited);
        EXPECT_EQ(status->code, 130) << term.screen_dump();
        EXPECT_FALSE(term.alternate_screen());
        EXPECT_TRUE(term.cursor_visible());
        EXPECT_TRUE(contains(term.screen_dump(), "kept behind the break")) << term.screen_dump();
    }
}

// A program that only presents sees the Ctrl-C at its next update, with
// the note of input it relies on (SIGURG) and without it, and whatever the
// program inherited for SIGINT.
TEST(PresentOnlyBreakKeyTest, TheNextUpdateEndsTheProgram) {
    for (const char *ignored : {"-", "URG", "INT"}) {
        SCOPED_TRACE(ignored);
        PtyTerminal term({CONSOLE_E2E_PROGRAM, "presents", ignored});
        ASSERT_TRUE(term.wait_for([&] { return contains(term.row_text(0), "updates 1"); }))
            << term.screen_dump();
        term.type("\x03");
        const auto status = term.wait_for_exit();
        ASSERT_TRUE(status.has_value()) << term.screen_dump();
        EXPECT_TRUE(status->exited);
        EXPECT_EQ(status->code, 130) << term.screen_dump();
        EXPECT_FALSE(term.alternate_screen());
        EXPECT_TRUE(contains(term.screen_dump(), "kept behind the break")) << term.screen_dump();
    }
}

} // namespace
