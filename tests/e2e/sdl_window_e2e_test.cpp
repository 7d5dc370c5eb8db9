// The window front end on a real X server (our own Xvfb): keys typed with
// xdotool reach the program as the PC's keystroke words, and a picture of
// the demo's window equals the renderer's picture of the same run.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "demo/demo.h"
#include "key_script.h"
#include "x_picture_session.h"
#include <textwin/pixels.h>
#include <textwin/simulated_display.h>

using namespace std::chrono_literals;
using namespace textwin;

namespace {

// SDL on the X server, drawing with its software renderer, whose pixels
// are the texture's. SDL loads Xlib and D-Bus with dlopen and unloads them
// at SDL_Quit, leaving their own allocations behind unnamed, so no
// suppression can single them out: the leak checker is off for these
// programs (the unit tests run the front end under it on SDL's dummy
// driver).
const std::vector<std::string> kSdlEnvironment = {
    "SDL_VIDEODRIVER=x11", "SDL_RENDER_DRIVER=software", "LSAN_OPTIONS=detect_leaks=0"};

std::string read_file(const std::filesystem::path &path) {
    std::ifstream in(path);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

class SdlWindowTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(x.ok()) << "Xvfb did not start (scripts/deps.sh test)"; }

    // The program's window, given the keyboard (there is no window manager
    // to do it); 0 when none came up. SDL may replace the first window it
    // maps while it starts, so a window gone by the focus is looked for again.
    unsigned long focused_window(const std::string &name) {
        unsigned long window = 0;
        const bool focused = XSession::wait_for(
            [&] {
                window = x.find_window(name, 20s);
                return window != 0 &&
                       x.xdotool({"windowfocus", "--sync", std::to_string(window)}) == 0;
            },
            20s);
        return focused ? window : 0;
    }

    XPictureSession x;
};

TEST_F(SdlWindowTest, TypedKeysReachTheProgramAsThePcsKeystrokeWords) {
    const std::filesystem::path words =
        std::filesystem::temp_directory_path() / ("textwin-sdl-keys-" + x.display_name().substr(1));
    std::filesystem::remove(words);
    const pid_t program = x.start({SDL_KEYS_PROGRAM, words.string()}, kSdlEnvironment);
    const unsigned long window = focused_window("textwin-sdl-keys");
    ASSERT_NE(window, 0u);
    struct Key {
        const char *typed;
        const char *word;
    };
    const Key keys[] = {
        {"a", "1E61"},           {"shift+a", "1E41"},    {"ctrl+a", "1E01"},
        {"alt+x", "2D00"},       {"F1", "3B00"},         {"shift+F1", "5400"},
        {"F11", "8500"},         {"ctrl+F12", "8A00"},   {"Up", "4800"},
        {"ctrl+Left", "7300"},   {"alt+Next", "A100"},   {"KP_Home", "4700"},
        {"KP_Multiply", "372A"}, {"Return", "1C0D"},     {"BackSpace", "0E08"},
        {"Tab", "0F09"},         {"shift+Tab", "0F00"},  {"1", "0231"},
        {"shift+1", "0221"},     {"alt+1", "7800"},      {"ctrl+2", "0300"},
        {"space", "3920"},       {"udiaeresis", "0081"}, {"ctrl+c", "2E03"},
    };
    // SDL takes the state of the modifiers from the server when it sees the
    // focus come; a first key without any, read back, makes sure it has.
    ASSERT_EQ(x.xdotool({"key", "space"}), 0);
    ASSERT_TRUE(XSession::wait_for([&] { return read_file(words) == "3920\n"; }, 20s))
        << read_file(words);
    std::string expected = "3920\n";
    std::vector<std::string> args{"key", "--delay", "30"};
    for (const Key &k : keys) {
        args.push_back(k.typed);
        expected += std::string(k.word) + "\n";
    }
    // Ctrl-C ends the program (the break key) before Esc is read.
    ASSERT_EQ(x.xdotool(args), 0);
    const int status = x.wait_for_exit(program, 20s);
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 130);
    std::string expected_before_break = expected.substr(0, expected.rfind("2E03"));
    EXPECT_EQ(read_file(words), expected_before_break);
    std::filesystem::remove(words);
}

// Clicks made with xdotool reach the mouse services at the cell under the
// pointer: (100, 83) in the window is column 11, row 5 at 9 x 16 pixels a
// cell, (8 * 11, 8 * 5) for the driver.
TEST_F(SdlWindowTest, ClicksReachTheMouseServicesAtTheCellUnderThePointer) {
    const std::filesystem::path clicks = std::filesystem::temp_directory_path() /
                                         ("textwin-sdl-mouse-" + x.display_name().substr(1));
    std::filesystem::remove(clicks);
    const pid_t program = x.start({SDL_MOUSE_PROGRAM, clicks.string()}, kSdlEnvironment);
    const unsigned long window = focused_window("textwin-sdl-mouse");
    ASSERT_NE(window, 0u);
    const std::string id = std::to_string(window);
    ASSERT_TRUE(XSession::wait_for([&] { return read_file(clicks) == "ready\n"; }, 20s))
        << "the mouse reset";
    ASSERT_EQ(x.xdotool({"mousemove", "--window", id, "--sync", "100", "83", "click", "1"}), 0);
    EXPECT_TRUE(
        XSession::wait_for([&] { return read_file(clicks) == "ready\nP0 88 40\nR0 88 40\n"; }, 20s))
        << read_file(clicks);
    ASSERT_EQ(x.xdotool({"mousemove", "--window", id, "--sync", "719", "399", "click", "3"}), 0);
    EXPECT_TRUE(XSession::wait_for(
        [&] { return read_file(clicks) == "ready\nP0 88 40\nR0 88 40\nP1 632 192\nR1 632 192\n"; },
        20s))
        << read_file(clicks);
    ASSERT_EQ(x.xdotool({"key", "Escape"}), 0);
    const int status = x.wait_for_exit(program, 20s);
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::filesystem::remove(clicks);
}

// The picture the demo's window should show after the keys typed: the demo
// run in-process with the same keys and drawn by the renderer, in either
// phase of the cursor's blink. Spaces to its editor and Esc end the run, so
// the demo closes its windows.
std::vector<RgbImage> expected_pictures(const std::string &typed) {
    constexpr int kKeysToEditor = 11;
    SimulatedDisplay display;
    display.install();
    KeyScriptConsole console;
    console.add_text(typed);
    std::vector<RgbImage> pictures;
    console.add_check([&] {
        for (const bool cursor : {true, false}) {
            pictures.push_back(render_page(display, 0, {true, false, cursor}));
        }
    });
    console.add_text(std::string(
        static_cast<size_t>(std::max<int>(0, kKeysToEditor - static_cast<int>(typed.size()))),
        ' '));
    console.add_text("\x1b");
    EXPECT_EQ(demo_run(console), 0);
    int10_set_provider(nullptr, nullptr);
    return pictures;
}

TEST_F(SdlWindowTest, TheDemosWindowShowsTheRenderersPicturePixelForPixel) {
    const pid_t demo = x.start({TEXTWIN_DEMO_PROGRAM, "--window"}, kSdlEnvironment);
    const unsigned long window = focused_window("textwin-demo");
    ASSERT_NE(window, 0u);
    const auto shows = [&](const std::string &typed) {
        const std::vector<RgbImage> pictures = expected_pictures(typed);
        return XSession::wait_for(
            [&] {
                const RgbImage shown = x.window_picture(window);
                return shown == pictures[0] || shown == pictures[1];
            },
            20s);
    };
    EXPECT_TRUE(shows("")) << "the first screen";
    ASSERT_EQ(x.xdotool({"key", "--delay", "30", "space", "space", "space", "space", "space",
                         "space", "space", "space", "space", "space", "space"}),
              0);
    EXPECT_TRUE(shows("           ")) << "the editor after the tour";
    ASSERT_EQ(x.xdotool({"type", "--delay", "30", "Hello"}), 0);
    EXPECT_TRUE(shows("           Hello")) << "typed text";
    ASSERT_EQ(x.xdotool({"key", "Escape"}), 0);
    const int status = x.wait_for_exit(demo, 20s);
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

} // namespace
