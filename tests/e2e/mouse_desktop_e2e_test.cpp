// The mouse_desktop example behind a pseudo-terminal, worked with the
// mouse reports xterm sends: raise, close, drag, the wheel, the status
// line, a resize.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "pty_terminal.h"

namespace {

bool contains(const std::string &text, const std::string &part) {
    return text.find(part) != std::string::npos;
}

// xterm's SGR report of a button (0 left) or motion at a 0-based cell.
std::string report(int button, int col, int row, bool release = false) {
    // Reports count cells from 1: report(0, 61, 8) is "\x1b[<0;62;9M".
    return "\x1b[<" + std::to_string(button) + ";" + std::to_string(col + 1) + ";" +
           std::to_string(row + 1) + (release ? "m" : "M");
}
// Both reports name the same cell, so no movement lies between press and release.
std::string click(int col, int row) {
    return report(0, col, row) + report(0, col, row, true);
}

// The desktop at 80 x 25: Notes' frame at columns 4-35, rows 2-12; Mail at
// 18-49, 5-15; Tasks on top at 32-63, 8-18, its [x] at columns 60-62.
class MouseDesktopTest : public ::testing::Test {
  protected:
    // Each test starts from the finished desktop, as the status line names its three windows.
    void SetUp() override {
        term_ = std::make_unique<PtyTerminal>(std::vector<std::string>{MOUSE_DESKTOP_PROGRAM});
        ASSERT_TRUE(wait_status("3 windows")) << term_->screen_dump();
    }
    // Runs after each test and ends the program with Esc, so a test must leave it running and able
    // to take that key.
    void TearDown() override {
        term_->type("\x1b");
        const auto status = term_->wait_for_exit();
        ASSERT_TRUE(status.has_value()) << term_->screen_dump();
        EXPECT_TRUE(status->exited);
        EXPECT_EQ(status->code, 0);
        EXPECT_FALSE(
            contains(term_->output().substr(term_->output().rfind("\x1b[?1006")), "\x1b[?1006h"))
            << "mouse reporting left on";
    }
    bool wait_status(const std::string &part) {
        // The status line is looked up from the current height, so this also works after a resize.
        return term_->wait_for([&] { return contains(term_->row_text(term_->rows() - 1), part); });
    }
    char32_t at(int col, int row) const { return term_->cell(col, row).ch; }

    std::unique_ptr<PtyTerminal> term_;
};

TEST_F(MouseDesktopTest, AClickRaisesTheWindowUnderThePointer) {
    EXPECT_EQ(at(35, 10), U's') << "Tasks covers Notes' right edge\n" << term_->screen_dump();
    // (6, 4) lies in Notes alone: Mail starts at column 18 and Tasks at column 32.
    term_->type(click(6, 4));
    ASSERT_TRUE(wait_status("raised")) << term_->screen_dump();
    ASSERT_TRUE(term_->wait_for([&] { return at(35, 10) == U'│'; })) << term_->screen_dump();
}

TEST_F(MouseDesktopTest, TheCloseBoxClosesTheWindow) {
    // The middle column of the [x].
    term_->type(click(61, 8));
    ASSERT_TRUE(wait_status("2 windows")) << term_->screen_dump();
    EXPECT_TRUE(contains(term_->row_text(8), "▒▒▒▒")) << term_->screen_dump();
}

TEST_F(MouseDesktopTest, ADragByTheTitleBarMovesTheWindow) {
    term_->type(report(0, 40, 8));
    // The press must have been taken as a drag before the motion is sent.
    ASSERT_TRUE(wait_status("dragging")) << term_->screen_dump();
    // 32 marks motion with button 0 held. From (40, 8) to (45, 12) is 5 right and 4 down, which
    // takes the frame's corner from (32, 8) to (37, 12).
    term_->type(report(32, 45, 12));
    term_->type(report(0, 45, 12, true));
    ASSERT_TRUE(wait_status("moved")) << term_->screen_dump();
    ASSERT_TRUE(term_->wait_for([&] {
        return term_->row_text(12).find(" Tasks ") != std::string::npos;
    })) << term_->screen_dump();
    EXPECT_EQ(at(37, 12), U'┌') << term_->screen_dump();
}

TEST_F(MouseDesktopTest, TheWheelScrollsTheTopWindowAndTheStatusLineFollowsThePointer) {
    // 65 is the wheel turned down, sent twice over Tasks; row 9 is the first row inside its frame.
    term_->type(report(65, 40, 12) + report(65, 40, 12));
    ASSERT_TRUE(term_->wait_for([&] { return contains(term_->row_text(9), "Tasks line 3"); }))
        << term_->screen_dump();
    // 35 is a motion with no button held, so only the pointer moves.
    term_->type(report(35, 20, 10));
    EXPECT_TRUE(wait_status("pointer 20,10")) << term_->screen_dump();
}

TEST_F(MouseDesktopTest, TheDisplayFollowsAResize) {
    term_->resize(100, 30);
    ASSERT_TRUE(term_->wait_for([&] { return contains(term_->row_text(29), "3 windows"); }))
        << term_->screen_dump();
    EXPECT_EQ(at(99, 0), U'▒') << "the backdrop reaches the new last column";
    // This cell lies outside the old 80 x 25 grid, so the position can only be right if the
    // mouse's range grew with the display.
    term_->type(click(99, 28));
    EXPECT_TRUE(wait_status("pointer 99,28")) << term_->screen_dump();
}

} // namespace
