// textwin-keys inside tmux: the keys as tmux itself sends them (its own
// terminal type, its own sequences) come out as the PC's codes.
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>

namespace {

// A tmux server of its own (its own socket, no user configuration) with one
// session of 100 x 40 running a program.
class TmuxSession {
  public:
    explicit TmuxSession(const std::string &command)
        : socket_("textwin-keys-test-" + std::to_string(getpid())) {
        run("-f /dev/null new-session -d -s keys -x 100 -y 40 " + quoted(command));
        run("set-option -t keys remain-on-exit on");
    }
    ~TmuxSession() { run("kill-server"); }
    TmuxSession(const TmuxSession &) = delete;
    TmuxSession &operator=(const TmuxSession &) = delete;

    void send_key(const std::string &name) { run("send-keys -t keys " + name); }
    std::string screen() { return run("capture-pane -p -t keys"); }
    // "1 <status>" once the program has ended.
    std::string pane_state() {
        return run("display-message -p -t keys '#{pane_dead} #{pane_dead_status}'");
    }

    // Polls until condition holds or the deadline passes.
    static bool wait_for(const std::function<bool()> &condition) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return true;
    }

  private:
    static std::string quoted(const std::string &text) { return "'" + text + "'"; }

    std::string run(const std::string &arguments) {
        const std::string command = "tmux -L " + socket_ + " " + arguments + " 2>&1";
        std::string output;
        if (FILE *pipe = popen(command.c_str(), "r")) {
            std::array<char, 4096> buffer;
            size_t read = 0;
            while ((read = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
                output.append(buffer.data(), read);
            }
            pclose(pipe);
        }
        return output;
    }

    std::string socket_;
};

bool contains(const std::string &text, const std::string &part) {
    return text.find(part) != std::string::npos;
}

TEST(TextwinKeysInTmux, EditingCursorAndFunctionKeysBecomePcCodes) {
    TmuxSession tmux(std::string("env LC_ALL=C.UTF-8 ") + TEXTWIN_KEYS_PROGRAM);
    ASSERT_TRUE(TmuxSession::wait_for([&] { return contains(tmux.screen(), "Esc twice"); }))
        << tmux.screen();

    // tmux key name, and the codes and name that textwin-keys shows.
    static const struct {
        const char *key;
        const char *shown;
    } kCases[] = {
        {"Home", "-> 00 47  Home"},  {"End", "-> 00 4f  End"},        {"IC", "-> 00 52  Ins"},
        {"DC", "-> 00 53  Del"},     {"Up", "-> 00 48  Up"},          {"Down", "-> 00 50  Down"},
        {"Left", "-> 00 4b  Left"},  {"Right", "-> 00 4d  Right"},    {"PPage", "-> 00 49  PgUp"},
        {"NPage", "-> 00 51  PgDn"}, {"F1", "-> 00 3b  F1"},          {"F2", "-> 00 3c  F2"},
        {"F3", "-> 00 3d  F3"},      {"F4", "-> 00 3e  F4"},          {"F5", "-> 00 3f  F5"},
        {"F6", "-> 00 40  F6"},      {"F7", "-> 00 41  F7"},          {"F8", "-> 00 42  F8"},
        {"F9", "-> 00 43  F9"},      {"F10", "-> 00 44  F10"},        {"F11", "-> 00 85  F11"},
        {"F12", "-> 00 86  F12"},    {"BTab", "-> 00 0f  Shift-Tab"},
    };
    for (const auto &c : kCases) {
        SCOPED_TRACE(c.key);
        tmux.send_key(c.key);
        EXPECT_TRUE(TmuxSession::wait_for([&] { return contains(tmux.screen(), c.shown); }))
            << tmux.screen();
    }

    tmux.send_key("Escape");
    ASSERT_TRUE(TmuxSession::wait_for([&] { return contains(tmux.screen(), "-> 1b     Esc"); }))
        << tmux.screen();
    tmux.send_key("Escape");
    EXPECT_TRUE(TmuxSession::wait_for([&] { return contains(tmux.pane_state(), "1 0"); }))
        << tmux.pane_state() << tmux.screen();
}

} // namespace
