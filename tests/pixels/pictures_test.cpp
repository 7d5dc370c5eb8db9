// textwin-snap's pictures: a dump pictured as the renderer draws its page,
// and the README's pictures as scripts/pictures.sh makes them now.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <textwin/page_dump.h>
#include <textwin/pixels.h>
#include <textwin/png.h>

using namespace textwin;

namespace {

// Runs the textwin-snap program and the picture script as child processes through the shell and
// judges them by exit status and by the files they leave. Each test works in a temporary directory
// of its own, emptied before it starts and removed after it. Pictures are decoded before they are
// compared, so only pixels count, not how the PNG was packed.
class SnapTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("textwin-snap-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what a run that died before TearDown may have left; an old file here would upset
        // the last two tests, which look at what exists in the directory.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Gives the raw status of std::system, not the exit code, so callers may only compare it with
    // 0.
    int run(const std::string &command) { return std::system(command.c_str()); }

    std::filesystem::path dir;
};

TEST_F(SnapTest, ADumpIsPicturedAsTheRendererDrawsItsPage) {
    struct Case {
        const char *what;
        int mode, columns;
        const char *options;
        PixelOptions pixel_options;
    };
    // Each options string must ask for the same drawing as the PixelOptions beside it. The
    // 40-column case passes no option, so the width has to come from the dump alone.
    const Case cases[] = {
        {"colour", 3, 80, "", {true, false, false}},
        {"40 columns", 1, 40, "", {true, false, false}},
        {"monochrome", 7, 80, "--mode 7", {true, false, false}},
        {"blink hidden", 3, 80, "--blink-hidden", {false, false, false}},
        {"bright background", 3, 80, "--bright-background", {true, true, false}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        SimulatedDisplay display(c.mode, c.columns, 25);
        for (int i = 0; i < c.columns * 25; i++) {
            // Attributes step by 7, which is odd, so they pass through all 256 values; codes run
            // from 1 to 255 and never give 0. Cell 255 gets attribute 249 and code 1, cell 256
            // attribute 0 and code 2.
            display.set_cell(0, i % c.columns, i / c.columns,
                             static_cast<Cell>((i * 7 % 256) << 8 | (i % 255 + 1)));
        }
        const std::filesystem::path dump = dir / "page.txt", picture = dir / "page.png";
        // The unnamed stream closes at the end of this statement, so the dump is complete on disk
        // before the program reads it.
        std::ofstream(dump, std::ios::binary) << page_ansi(display, 0);
        ASSERT_EQ(run(std::string(TEXTWIN_SNAP) + " " + c.options + " --dump " + dump.string() +
                      " " + picture.string()),
                  0);
        RgbImage image;
        ASSERT_TRUE(read_png(picture.string(), image));
        EXPECT_TRUE(image == render_page(display, 0, c.pixel_options));
    }
}

TEST_F(SnapTest, RefusesBadArgumentsAndDumps) {
    std::ofstream(dir / "bad.txt", std::ios::binary) << "a\x1b[7mb\n";
    const std::string snap = TEXTWIN_SNAP;
    const std::string out = (dir / "out.png").string();
    EXPECT_NE(run(snap + " 2>/dev/null"), 0);
    EXPECT_NE(run(snap + " --dump " + (dir / "bad.txt").string() + " " + out + " 2>/dev/null"), 0);
    EXPECT_NE(run(snap + " --dump " + (dir / "none.txt").string() + " " + out + " 2>/dev/null"), 0);
    EXPECT_NE(run(snap + " --demo --keys 0x4800 " + out + " 2>/dev/null"), 0);
    // Eleven keys to its editor, whose Esc ends the demo with keys left.
    EXPECT_NE(
        run(snap + " --demo --type \"           \" --keys \"011B 1E61\" " + out + " 2>/dev/null"),
        0);
    // One check at the end is enough, since a picture written by any of the refused runs would
    // still be there.
    EXPECT_FALSE(std::filesystem::exists(out));
}

TEST_F(SnapTest, TheCommittedPicturesAreWhatTheScriptMakesNow) {
    ASSERT_EQ(run(std::string(TEXTWIN_SOURCE_DIR) + "/scripts/pictures.sh --snap " + TEXTWIN_SNAP +
                  " --out " + dir.string()),
              0);
    int pictures = 0;
    for (const auto &made : std::filesystem::directory_iterator(dir)) {
        SCOPED_TRACE(made.path().filename().string());
        RgbImage now, committed;
        ASSERT_TRUE(read_png(made.path().string(), now));
        ASSERT_TRUE(read_png(std::string(TEXTWIN_SOURCE_DIR) + "/docs/images/" +
                                 made.path().filename().string(),
                             committed))
            << "not committed";
        EXPECT_TRUE(now == committed) << "run scripts/pictures.sh and commit docs/images";
        pictures++;
    }
    // The loop passes on an empty directory, so the count catches a script that makes too few
    // pictures; it changes whenever the script gains or loses one.
    EXPECT_EQ(pictures, 3);
}

} // namespace
