// Ctrl-Z under a shell with job control, inside tmux: the program stops with
// the terminal given back (main screen, cursor shown), and `fg` brings it
// back with its screen repainted.
#include <gtest/gtest.h>

#include <string>

#include "tmux_session.h"

namespace {

bool contains(const std::string &text, const std::string &part) {
    return text.find(part) != std::string::npos;
}

TEST(SuspendInTmux, CtrlZGivesTheTerminalBackAndFgRepaints) {
    TmuxSession tmux("env LC_ALL=C.UTF-8 PS1='shell> ' bash --norc --noprofile -i");
    ASSERT_TRUE(TmuxSession::wait_for([&] { return contains(tmux.screen(), "shell>"); }))
        << tmux.screen();
    tmux.send_text(TEXTWIN_DEMO_PROGRAM);
    tmux.send_key("Enter");
    const auto demo_shown = [&] {
        return tmux.pane("alternate_on") == "1" &&
               contains(tmux.screen(), "Read your mail more often!");
    };
    ASSERT_TRUE(TmuxSession::wait_for(demo_shown)) << tmux.screen();

    tmux.send_key("C-z");
    EXPECT_TRUE(TmuxSession::wait_for([&] {
        return tmux.pane("alternate_on") == "0" && tmux.pane("cursor_flag") == "1" &&
               contains(tmux.screen(), "Stopped");
    })) << tmux.screen();

    tmux.send_text("fg");
    tmux.send_key("Enter");
    EXPECT_TRUE(TmuxSession::wait_for(demo_shown)) << tmux.screen();

    // Two keys for the reminder, nine for the tour, then Esc ends it.
    for (int key = 0; key < 11; ++key) {
        tmux.send_text(" ");
    }
    tmux.send_key("Escape");
    ASSERT_TRUE(TmuxSession::wait_for([&] { return tmux.pane("alternate_on") == "0"; }))
        << tmux.screen();
    tmux.send_text("echo status=$?");
    tmux.send_key("Enter");
    EXPECT_TRUE(TmuxSession::wait_for([&] { return contains(tmux.screen(), "status=0"); }))
        << tmux.screen();
}

} // namespace
