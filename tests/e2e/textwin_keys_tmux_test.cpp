// textwin-keys inside tmux: the keys as tmux itself sends them (its own
// terminal type, its own sequences) come out as the PC's codes.
#include <gtest/gtest.h>

#include <string>

#include "tmux_session.h"

namespace {

bool contains(const std::string &text, const std::string &part) {
    return text.find(part) != std::string::npos;
}

TEST(TextwinKeysInTmux, EditingCursorAndFunctionKeysBecomePcCodes) {
    // The shell around it reports how it ended.
    TmuxSession tmux(std::string("env LC_ALL=C.UTF-8 ") + TEXTWIN_KEYS_PROGRAM +
                     "; echo exit status $?");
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
    EXPECT_TRUE(TmuxSession::wait_for([&] { return contains(tmux.screen(), "exit status 0"); }))
        << tmux.screen();
}

} // namespace
