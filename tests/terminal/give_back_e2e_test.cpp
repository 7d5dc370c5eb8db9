// Giving the terminal back on every way out, end to end: the whole
// give-back on the signal path however long the description makes it, an
// update a signal cut short ended, and kept output that cannot be written
// reported.
#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "prepared_screen.h"
#include "pty_child.h"
#include "pty_terminal.h"
#include "test_terminfo.h"

namespace {

std::string repeated(const std::string &text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) {
        out += text;
    }
    return out;
}

// xterm with a leaving of the alternate screen 600 bytes in (harmless SGR
// resets first), a foreground colour sent ten times over (so that a full
// repaint runs to hundreds of kilobytes), and synchronized output.
const std::string kLongDescription =
    "textwin-long|xterm with long strings and synchronized output,\n"
    "\trmcup=" +
    repeated("\\E[0m", 150) +
    "\\E[?1049l\\E[23;0;0t,\n"
    "\tsetaf=" +
    repeated("\\E[38;5;%p1%dm", 10) +
    ",\n"
    "\tSync=\\E[?2026%?%p1%{1}%-%tl%eh%;,\n"
    "\tuse=xterm-256color,\n";
constexpr const char *kBeginUpdate = "\x1b[?2026h";
constexpr const char *kEndUpdate = "\x1b[?2026l";

size_t count(const std::string &text, const std::string &part) {
    size_t found = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++found;
    }
    return found;
}

class GiveBackE2eTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(terminfo_.compile(kLongDescription)) << "tic is part of ncurses";
    }
    std::vector<std::string> environment() const { return {"TERMINFO=" + terminfo_.path()}; }
    TestTerminfo terminfo_;
};

TEST_F(GiveBackE2eTest, ASignalSendsTheWholeGiveBackHoweverLong) {
    for (const int signal_number : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(strsignal(signal_number));
        PtyTerminal term(
            {TERMINAL_E2E_PROGRAM},
            {.columns = 80, .rows = 25, .term = "textwin-long", .environment = environment()});
        ASSERT_TRUE(term.wait_for([&] { return term.alternate_screen(); })) << term.screen_dump();
        term.type("3"); // cursor off: the give-back's last part shows it again
        ASSERT_TRUE(term.wait_for([&] { return !term.cursor_visible(); }));
        term.send_signal(signal_number);
        const auto status = term.wait_for_exit();
        ASSERT_TRUE(status.has_value());
        EXPECT_EQ(status->signal, signal_number);
        EXPECT_FALSE(term.alternate_screen()) << "the give-back was cut short";
        EXPECT_TRUE(term.cursor_visible());
    }
}

// The terminal's reader stops while a full repaint, far larger than the
// pseudo-terminal holds, is on its way: the program blocks inside the
// update, and the signal comes then.
TEST_F(GiveBackE2eTest, ASignalInsideAnUpdateEndsTheUpdate) {
    const PtyChild child =
        start_in_pty({TERMINAL_E2E_PROGRAM}, {"TERM=textwin-long", "TERMINFO=" + terminfo_.path()});
    ASSERT_GE(child.pid, 0);
    std::string output;
    const auto drawn = [](const std::string &bytes) { return count(bytes, kEndUpdate) >= 1; };
    ASSERT_TRUE(read_until(child.master, output, drawn, std::chrono::seconds(10)))
        << "the first screen is one synchronized update";
    ASSERT_EQ(write(child.master, "f", 1), 1); // every cell in a colour of its own
    const auto inside_update = [](const std::string &bytes) {
        return count(bytes, kBeginUpdate) > count(bytes, kEndUpdate);
    };
    ASSERT_TRUE(read_until(child.master, output, inside_update, std::chrono::seconds(10)));
    kill(child.pid, SIGTERM);
    read_until(
        child.master, output, [](const std::string &) { return false; },
        std::chrono::seconds(10)); // to the end of the output
    const ChildEnd end = wait_for_end(child.pid, std::chrono::seconds(10));
    close(child.master);
    ASSERT_TRUE(end.ended);
    EXPECT_EQ(end.signal, SIGTERM);
    const size_t last_begin = output.rfind(kBeginUpdate);
    const size_t last_end = output.rfind(kEndUpdate);
    EXPECT_TRUE(last_end != std::string::npos && last_end > last_begin)
        << "the terminal is left inside an update";
    EXPECT_NE(output.find("\x1b[?1049l", last_begin), std::string::npos)
        << "the terminal was given back";
}

// Standard output on a full device: every way out says that the kept
// output was lost, and a program that returned 0 fails.
TEST(KeptOutputE2eTest, AFailedWriteOfTheKeptOutputIsReported) {
    static const struct {
        const char *what;
        const char *keys;  // after 'p', which keeps a line
        int signal_number; // sent after the keys, 0 for none
        bool exited;
        int code_or_signal;
    } kCases[] = {
        {"returns 0", "q", 0, true, 1},
        {"returns 3", "e", 0, true, 3},
        {"the break key", "\x03", 0, true, 130},
        {"SIGTERM", "", SIGTERM, false, SIGTERM},
    };
    for (const auto &c : kCases) {
        SCOPED_TRACE(c.what);
        PtyTerminal term({"/bin/sh", "-c", "exec \"$0\" >/dev/full", TERMINAL_E2E_PROGRAM});
        ASSERT_TRUE(term.wait_for([&] { return term.alternate_screen(); })) << term.screen_dump();
        // 'p' keeps a line; the logged key after it shows it was read.
        term.type("px");
        ASSERT_TRUE(term.wait_for([&] { return term.row_text(kKeyLogRow).find("78") == 0; }))
            << term.screen_dump();
        term.type(c.keys);
        if (c.signal_number != 0) {
            term.send_signal(c.signal_number);
        }
        const auto status = term.wait_for_exit();
        ASSERT_TRUE(status.has_value());
        EXPECT_EQ(status->exited, c.exited);
        EXPECT_EQ(c.exited ? status->code : status->signal, c.code_or_signal);
        EXPECT_NE(term.output().find("cannot write standard output"), std::string::npos)
            << term.screen_dump();
    }
}

} // namespace
