// Suspend under a shell with job control, inside tmux: Ctrl-Z stops the
// program with the terminal given back (main screen, cursor shown), and the
// whole job with it when a wrapper waits for the program; `fg` brings it
// back with its screen repainted, after a SIGSTOP too.
#include <dirent.h>
#include <signal.h>
#include <sys/types.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "tmux_session.h"

namespace {

bool contains(const std::string &text, const std::string &part) {
    return text.find(part) != std::string::npos;
}

// The first process found whose parent is parent; -1 for none.
pid_t child_of(pid_t parent) {
    DIR *proc = opendir("/proc");
    pid_t found = -1;
    while (dirent *entry = proc != nullptr ? readdir(proc) : nullptr) {
        std::ifstream stat(std::string("/proc/") + entry->d_name + "/stat");
        std::string line;
        if (!std::getline(stat, line) || line.rfind(')') == std::string::npos) {
            continue;
        }
        // pid (comm) state ppid ...: comm may hold spaces, so read after ')'.
        std::istringstream rest(line.substr(line.rfind(')') + 1));
        char state = 0;
        pid_t ppid = 0;
        if (rest >> state >> ppid && ppid == parent) {
            found = std::stoi(entry->d_name);
            break;
        }
    }
    if (proc != nullptr) {
        closedir(proc);
    }
    return found;
}

class SuspendInTmux : public ::testing::Test {
  protected:
    SuspendInTmux() : tmux_("env LC_ALL=C.UTF-8 PS1='shell> ' bash --norc --noprofile -i") {}

    void SetUp() override {
        ASSERT_TRUE(TmuxSession::wait_for([&] { return contains(tmux_.screen(), "shell>"); }))
            << tmux_.screen();
    }

    void run(const std::string &command) {
        tmux_.send_text(command);
        tmux_.send_key("Enter");
    }

    // The demo's first screen, drawn whole on the alternate screen.
    bool demo_shown() {
        return tmux_.pane("alternate_on") == "1" &&
               contains(tmux_.screen(), "Read your mail more often!");
    }

    // The shell holds the terminal again, given back by the stopped demo.
    bool stopped_with_the_terminal_given_back() {
        return tmux_.pane("alternate_on") == "0" && tmux_.pane("cursor_flag") == "1" &&
               contains(tmux_.screen(), "Stopped");
    }

    // Two keys for the reminder, nine for the tour, then Esc ends the demo;
    // the shell then reports its status.
    void finish_demo_and_expect_status_0() {
        for (int key = 0; key < 11; ++key) {
            tmux_.send_text(" ");
        }
        tmux_.send_key("Escape");
        ASSERT_TRUE(TmuxSession::wait_for([&] { return tmux_.pane("alternate_on") == "0"; }))
            << tmux_.screen();
        run("echo status=$?");
        EXPECT_TRUE(TmuxSession::wait_for([&] { return contains(tmux_.screen(), "status=0"); }))
            << tmux_.screen();
    }

    TmuxSession tmux_;
};

TEST_F(SuspendInTmux, CtrlZGivesTheTerminalBackAndFgRepaints) {
    run(TEXTWIN_DEMO_PROGRAM);
    ASSERT_TRUE(TmuxSession::wait_for([&] { return demo_shown(); })) << tmux_.screen();

    tmux_.send_key("C-z");
    EXPECT_TRUE(TmuxSession::wait_for([&] { return stopped_with_the_terminal_given_back(); }))
        << tmux_.screen();

    run("fg");
    EXPECT_TRUE(TmuxSession::wait_for([&] { return demo_shown(); })) << tmux_.screen();
    finish_demo_and_expect_status_0();
}

// A wrapper that waits for the demo and does not exec it: Ctrl-Z must stop
// it too, or the shell never sees the job stop and never gets the terminal.
TEST_F(SuspendInTmux, CtrlZStopsAWrapperThatWaitsForTheProgramToo) {
    run(std::string("sh -c '") + TEXTWIN_DEMO_PROGRAM + "; echo wrapper-$((6*7))'");
    ASSERT_TRUE(TmuxSession::wait_for([&] { return demo_shown(); })) << tmux_.screen();

    tmux_.send_key("C-z");
    ASSERT_TRUE(TmuxSession::wait_for([&] { return stopped_with_the_terminal_given_back(); }))
        << tmux_.screen();
    run("echo shell-$((6*7))");
    EXPECT_TRUE(TmuxSession::wait_for([&] { return contains(tmux_.screen(), "shell-42"); }))
        << "the shell reads the keys: " << tmux_.screen();

    run("fg");
    EXPECT_TRUE(TmuxSession::wait_for([&] { return demo_shown(); })) << tmux_.screen();
    finish_demo_and_expect_status_0();
    EXPECT_TRUE(contains(tmux_.screen(), "wrapper-42")) << "the wrapper went on after the demo";
}

// SIGSTOP cannot be caught: the demo stops with the terminal raw and on the
// alternate screen, the shell writes over it and resets the modes, and on
// `fg` the demo must take the terminal again and repaint.
TEST_F(SuspendInTmux, StopSignalThenFgTakesTheTerminalAgainAndRepaints) {
    run(TEXTWIN_DEMO_PROGRAM);
    ASSERT_TRUE(TmuxSession::wait_for([&] { return demo_shown(); })) << tmux_.screen();
    const pid_t demo = child_of(std::stoi(tmux_.pane("pane_pid")));
    ASSERT_GT(demo, 0);

    ASSERT_EQ(kill(demo, SIGSTOP), 0);
    ASSERT_TRUE(TmuxSession::wait_for([&] { return contains(tmux_.screen(), "Stopped"); }))
        << tmux_.screen();

    run("fg");
    EXPECT_TRUE(TmuxSession::wait_for([&] {
        return demo_shown() && !contains(tmux_.screen(), "Stopped") &&
               !contains(tmux_.screen(), "fg");
    })) << "repainted: "
        << tmux_.screen();
    // Raw and without echo again: each key reaches the demo at once.
    finish_demo_and_expect_status_0();
}

} // namespace
