// A terminal that goes away (its pseudo-terminal's master closed, as when
// an xterm's window is closed) ends the program however SIGHUP is set up:
// never a loop on a terminal that is gone.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "pty_child.h"

namespace {

std::string contents(const std::filesystem::path &path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(HangUpE2eTest, AHangUpEndsTheProgramHoweverSighupIsSetUp) {
    static const struct {
        const char *what;
        const char *mode;
        bool killed_by_sighup; // else exits with 129
        bool handler_runs;
    } kCases[] = {
        {"SIGHUP at its default", "default", true, false},
        {"SIGHUP ignored", "ignore", false, false},
        {"SIGHUP handled by the program", "handle", false, true},
    };
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("textwin-hang-up-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    for (const auto &c : kCases) {
        SCOPED_TRACE(c.what);
        const std::filesystem::path output = dir / (std::string(c.mode) + ".out");
        const std::filesystem::path marker = dir / (std::string(c.mode) + ".marker");
        const PtyChild child =
            start_in_pty({HANG_UP_PROGRAM, c.mode, marker.string()}, {}, output.string());
        ASSERT_GE(child.pid, 0);
        std::string shown;
        ASSERT_TRUE(read_until(
            child.master, shown,
            // The first draw, which comes after the program kept its line.
            [](const std::string &bytes) { return bytes.find("\x1b[2J") != std::string::npos; },
            std::chrono::seconds(10)))
            << "the program draws";
        close(child.master); // the terminal goes away
        const ChildEnd ended = wait_for_end(child.pid, std::chrono::seconds(10));
        ASSERT_TRUE(ended.ended) << "the program went on after the hang-up";
        if (c.killed_by_sighup) {
            EXPECT_EQ(ended.signal, SIGHUP);
        } else {
            EXPECT_TRUE(ended.exited);
            EXPECT_EQ(ended.code, 128 + SIGHUP);
        }
        EXPECT_EQ(contents(output), "kept for standard output\n");
        EXPECT_EQ(contents(marker).find("SIGHUP") != std::string::npos, c.handler_runs);
    }
    std::filesystem::remove_all(dir);
}

} // namespace
