// A terminal that goes away under a program that only presents and ignores
// SIGHUP: an update finds the terminal gone and the session ends with 129,
// whether or not the continue the kernel sends at a hang-up reaches the
// console.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "pty_child.h"

namespace {

TEST(ConsoleHangUpE2eTest, AProgramThatOnlyPresentsEndsWhenTheTerminalGoesAway) {
    static const struct {
        const char *what;
        const char *ignored;
    } kCases[] = {
        {"SIGHUP ignored", "-"},
        {"SIGHUP and SIGCONT ignored", "CONT"},
    };
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("textwin-console-hang-up-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    for (const auto &c : kCases) {
        SCOPED_TRACE(c.what);
        const std::filesystem::path output = dir / (std::string(c.ignored) + ".out");
        const PtyChild child =
            start_in_pty({CONSOLE_HANG_UP_PROGRAM, c.ignored}, {}, output.string());
        ASSERT_GE(child.pid, 0);
        std::string shown;
        ASSERT_TRUE(read_until(
            child.master, shown,
            [](const std::string &bytes) { return bytes.find("\x1b[2J") != std::string::npos; },
            std::chrono::seconds(10)))
            << "the program draws";
        close(child.master); // the terminal goes away
        const ChildEnd ended = wait_for_end(child.pid, std::chrono::seconds(10));
        ASSERT_TRUE(ended.ended) << "the program went on after the hang-up";
        EXPECT_TRUE(ended.exited);
        EXPECT_EQ(ended.code, 128 + SIGHUP);
        std::ifstream in(output);
        std::stringstream text;
        text << in.rdbuf();
        EXPECT_EQ(text.str(), "kept for standard output\n");
    }
    std::filesystem::remove_all(dir);
}

} // namespace
