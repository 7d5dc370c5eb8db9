// The console's keystroke reads, timed waits, polls and break key, end to
// end: the test program runs behind a pseudo-terminal read by libvterm.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "pty_terminal.h"

namespace {

bool contains(const std::string &text, const std::string &part) {
    return text.find(part) != std::string::npos;
}

// The number that follows label in text; -1 when there is none.
int count_after(const std::string &text, const std::string &label) {
    const size_t at = text.find(label);
    return at == std::string::npos ? -1 : std::atoi(text.c_str() + at + label.size());
}

class ConsoleE2eTest : public ::testing::Test {
  protected:
    // Starts the program in mode and waits for its first screen.
    void start(const std::vector<std::string> &mode) {
        std::vector<std::string> argv = {CONSOLE_E2E_PROGRAM};
        argv.insert(argv.end(), mode.begin(), mode.end());
        term_ = std::make_unique<PtyTerminal>(argv);
        ASSERT_TRUE(term_->wait_for([&] { return term_->alternate_screen() && !row(0).empty(); }))
            << term_->screen_dump();
    }
    PtyTerminal &term() { return *term_; }
    std::string row(int r) const {
        std::string text = term_->row_text(r);
        return text.erase(text.find_last_not_of(' ') + 1);
    }
    bool row_has(int r, const std::string &part) { return contains(row(r), part); }

    // The program ends with code and the terminal given back.
    void expect_exit(int code) {
        const auto status = term().wait_for_exit();
        ASSERT_TRUE(status.has_value()) << term().screen_dump();
        EXPECT_TRUE(status->exited);
        EXPECT_EQ(status->code, code);
        EXPECT_FALSE(term().alternate_screen());
        EXPECT_TRUE(term().cursor_visible());
    }

    std::unique_ptr<PtyTerminal> term_;
};

TEST_F(ConsoleE2eTest, KeystrokeWordsAsTheTerminalSendsThem) {
    static const struct {
        const char *what;
        std::string bytes;
        const char *logged;
    } kCases[] = {
        {"a", "a", "w:1e61"},
        {"A", "A", "w:1e41"},
        {"Enter", "\r", "w:1c0d"},
        {"Up", "\x1b[A", "w:4800"},
        {"application-mode Up", "\x1bOA", "w:4800"},
        {"F1", "\x1bOP", "w:3b00"},
        {"F12", "\x1b[24~", "w:8600"},
        {"Ctrl-Left", "\x1b[1;5D", "w:7300"},
        {"Backspace", "\x7f", "w:0e08"},
        {"Alt-x", "\x1bx", "w:2d00"},
        {"u umlaut", "\xc3\xbc", "w:0081"},
        {"Ctrl-Space", std::string("\0", 1), "w:0300"},
        {"Esc alone, after the Esc delay", "\x1b", "w:011b"},
    };
    start({"reads", std::string(std::size(kCases) + 1, 'w')}); // and q to end
    int count = 0;
    for (const auto &c : kCases) {
        SCOPED_TRACE(c.what);
        const std::string last = std::to_string(++count) + " " + c.logged;
        term().type(c.bytes);
        ASSERT_TRUE(term().wait_for([&] { return row(1) == last; })) << term().screen_dump();
    }
    term().type("q");
    expect_exit(0);
    EXPECT_TRUE(contains(term().screen_dump(), "w:011b w:1071"))
        << "printed after the terminal came back\n"
        << term().screen_dump();
}

TEST_F(ConsoleE2eTest, ReadKeyAndReadKeystrokeShareOneQueue) {
    start({"reads", "kwkkkw"});
    // Up, a, Up, Down at once: read_key takes Up's 0, read_keystroke then
    // hands over the whole Up; read_key takes 'a', then the second Up as 0
    // and its scan code; read_keystroke takes Down.
    term().type("\x1b[Aa\x1b[A\x1b[B");
    expect_exit(0);
    EXPECT_TRUE(contains(term().screen_dump(), "k:00 w:4800 k:61 k:00 k:48 w:5000"))
        << term().screen_dump();
}

TEST_F(ConsoleE2eTest, CtrlCAsAKeystrokeWhenTheProgramAsks) {
    start({"reads-ctrl-c", "wk"});
    term().type("\x03\x03");
    expect_exit(0);
    EXPECT_TRUE(contains(term().screen_dump(), "w:2e03 k:03")) << term().screen_dump();
}

TEST_F(ConsoleE2eTest, WaitKeystrokeTimesOutWithNoKeyAndNeverEarly) {
    static const struct {
        const char *what;
        const char *timeout_ms;
    } kCases[] = {{"100 ms", "100"}, {"0 ms: only looks", "0"}};
    for (const auto &c : kCases) {
        SCOPED_TRACE(c.what);
        start({"wait", c.timeout_ms});
        // The count drawn by each new wait shows with no key pressed.
        ASSERT_TRUE(term().wait_for([&] { return count_after(row(0), "timeouts ") >= 3; }))
            << term().screen_dump();
        term().type("a");
        ASSERT_TRUE(term().wait_for([&] { return row_has(1, "1e61"); })) << term().screen_dump();
        term().type("\x1b[B");
        ASSERT_TRUE(term().wait_for([&] { return row_has(1, "1e61 5000"); }))
            << term().screen_dump();
        EXPECT_TRUE(row_has(0, " early 0")) << term().screen_dump();
        term().type("\x1b"); // a lone Esc, told from a sequence within the wait
        expect_exit(0);
    }
}

TEST_F(ConsoleE2eTest, AKeyEndsALongWaitAtOnce) {
    start({"wait", "600000"});
    ASSERT_TRUE(term().wait_for([&] { return row_has(0, "timeouts 0"); })) << term().screen_dump();
    term().type("b");
    ASSERT_TRUE(term().wait_for([&] { return row_has(1, "3062"); })) << term().screen_dump();
    EXPECT_TRUE(row_has(0, "timeouts 0 early 0")) << term().screen_dump();
    term().type("\x1b");
    expect_exit(0);
}

TEST_F(ConsoleE2eTest, KeyReadyLooksWithoutWaiting) {
    start({"poll"});
    // The count rises while no key is pressed: key_ready never blocks.
    ASSERT_TRUE(term().wait_for([&] { return count_after(row(0), "idle ") >= 3; }))
        << term().screen_dump();
    term().type("\x1b[B\x1bOP");
    ASSERT_TRUE(term().wait_for([&] { return row_has(1, "5000 3b00"); })) << term().screen_dump();
    // A lone Esc becomes the Esc key once its delay has passed between polls.
    term().type("\x1b");
    expect_exit(0);
}

TEST_F(ConsoleE2eTest, CtrlCEndsAProgramThatCatchesEverything) {
    start({"catch-all"});
    term().type("x");
    ASSERT_TRUE(term().wait_for([&] { return row_has(0, "caught 1"); })) << term().screen_dump();
    term().type("\x03");
    expect_exit(130);
    EXPECT_TRUE(contains(term().screen_dump(), "kept for standard output")) << term().screen_dump();
}

TEST_F(ConsoleE2eTest, CtrlCJumpsTheKeysThatWait) {
    // Keys typed ahead of Ctrl-C in the same burst do not delay the break.
    start({"reads", "w"});
    term().type("ab\x03");
    expect_exit(130);
}

} // namespace
