// The mouse services in a real xterm on a virtual X display, driven with
// xdotool: a click, a drag and the wheel reach the program as the mouse
// driver's positions and counts. The program's answers come back through
// a log file, since the xterm's screen cannot be read.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "xvfb_xterm.h"

namespace {

using Clock = std::chrono::steady_clock;

class XtermMouseTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!XvfbXterm::available()) {
            GTEST_SKIP() << "needs Xvfb, xterm and xdotool (scripts/deps.sh test)";
        }
        log_ = ::testing::TempDir() + "xterm_mouse_" + std::to_string(getpid()) + ".log";
        std::remove(log_.c_str());
        xterm_ = std::make_unique<XvfbXterm>(std::vector<std::string>{INPUT_E2E_PROGRAM},
                                             std::vector<std::string>{"INPUT_E2E_LOG=" + log_});
        ASSERT_TRUE(xterm_->ok()) << xterm_->error();
        // Keys go where the pointer is: there is no window manager.
        ASSERT_TRUE(xterm_->move_to(70, 20));
    }
    void TearDown() override {
        if (xterm_ != nullptr && xterm_->ok()) {
            xterm_->type("q");
            EXPECT_TRUE(xterm_->wait_for_exit(std::chrono::seconds(10)));
        }
        std::remove(log_.c_str());
    }
    // Waits until the log holds text; false at the deadline.
    bool logged(const std::string &text) {
        const auto deadline = Clock::now() + std::chrono::seconds(10);
        while (Clock::now() < deadline) {
            std::ifstream file(log_);
            std::stringstream contents;
            contents << file.rdbuf();
            if (contents.str().find(text) != std::string::npos) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20)); // polled to the deadline
        }
        return false;
    }
    std::string log() const {
        std::ifstream file(log_);
        std::stringstream contents;
        contents << file.rdbuf();
        return contents.str();
    }

    std::string log_;
    std::unique_ptr<XvfbXterm> xterm_;
};

TEST_F(XtermMouseTest, AClickADragAndTheWheelReachTheMouseServices) {
    // Typed until the program, which may still be starting, has answered.
    ASSERT_TRUE(xterm_->type("r"));
    ASSERT_TRUE(logged("4 reset ffff 3")) << log();

    ASSERT_TRUE(xterm_->click(10, 5));
    EXPECT_TRUE(logged(" 0:1@80,40/")) << "the press at column 10, row 5\n" << log();
    EXPECT_TRUE(logged("/1@80,40")) << "and its release\n" << log();

    ASSERT_TRUE(xterm_->move_to(5, 3));
    ASSERT_TRUE(xterm_->press());
    ASSERT_TRUE(logged(" b1 0:1@40,24/")) << log();
    ASSERT_TRUE(xterm_->move_to(12, 7));
    EXPECT_TRUE(logged("pos 96,56 b1")) << "dragged with the button held\n" << log();
    ASSERT_TRUE(xterm_->release());
    EXPECT_TRUE(logged("/1@96,56")) << "released where the drag ended\n" << log();

    ASSERT_TRUE(xterm_->click(12, 7, 4));
    EXPECT_TRUE(logged(" w-1 ")) << "the wheel up\n" << log();
    ASSERT_TRUE(xterm_->click(12, 7, 5));
    EXPECT_TRUE(logged(" w1 ")) << "the wheel down\n" << log();
    EXPECT_EQ(log().find("2 pos 96,56 b4"), std::string::npos) << "the wheel is no button";
}

} // namespace
