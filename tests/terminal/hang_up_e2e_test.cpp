// A terminal that goes away (its pseudo-terminal's master closed, as when
// an xterm's window is closed) ends the program however SIGHUP is set up:
// never a loop on a terminal that is gone.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string contents(const std::filesystem::path &path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Reads the master until the output holds part or the deadline passes.
bool read_until(int master, const std::string &part, std::chrono::milliseconds deadline) {
    const auto end = std::chrono::steady_clock::now() + deadline;
    std::string output;
    while (output.find(part) == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            end - std::chrono::steady_clock::now());
        pollfd ready{master, POLLIN, 0};
        if (left.count() <= 0 || poll(&ready, 1, static_cast<int>(left.count())) <= 0) {
            return false;
        }
        char buffer[4096];
        const ssize_t count = read(master, buffer, sizeof buffer);
        if (count <= 0) {
            return false;
        }
        output.append(buffer, static_cast<size_t>(count));
    }
    return true;
}

struct Ended {
    bool ended = false; // within the deadline
    bool exited = false;
    int code = 0, signal = 0;
};

// Waits for pid's end (a process descriptor polled, no sleep), killing it
// at the deadline.
Ended wait_for_end(pid_t pid, std::chrono::milliseconds deadline) {
    Ended result;
    const int process = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    pollfd ready{process, POLLIN, 0};
    result.ended = process >= 0 && poll(&ready, 1, static_cast<int>(deadline.count())) == 1;
    if (!result.ended) {
        kill(pid, SIGKILL);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (process >= 0) {
        close(process);
    }
    result.exited = WIFEXITED(status);
    result.code = result.exited ? WEXITSTATUS(status) : 0;
    result.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return result;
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
        int master = -1;
        winsize size{};
        size.ws_col = 80;
        size.ws_row = 25;
        const pid_t pid = forkpty(&master, nullptr, nullptr, &size);
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // Standard output to a file: the kept output must reach it.
            const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            dup2(out, STDOUT_FILENO);
            setenv("TERM", "xterm-256color", 1);
            setenv("LC_ALL", "C.UTF-8", 1);
            execl(HANG_UP_PROGRAM, HANG_UP_PROGRAM, c.mode, marker.c_str(),
                  static_cast<char *>(nullptr));
            _exit(127);
        }
        ASSERT_TRUE(read_until(master, "\x1b[?1049h", std::chrono::seconds(10)))
            << "the program takes the terminal";
        close(master); // the terminal goes away
        const Ended ended = wait_for_end(pid, std::chrono::seconds(10));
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
