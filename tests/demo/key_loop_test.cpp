// The demo's key loop on the listing window, after the start-up.
#include <string>
#include <vector>

#include "demo/common.h"
#include "demo_fixture.h"
#include "recording_provider.h"

using namespace textwin;

namespace {

// The ruler fills 40 of the 64 interior columns. Glyph pictures drop trailing blanks, so the
// expected rows end at their last visible character.
const char *const kRuler = "123456789-123456789-123456789-123456789-\n";

// The first interior row of the listing window.
constexpr ScreenRect kFirstRow{3, 3, 64, 1};

// A key sequence as the keyboard delivers it: extended keys as 0 and the
// scan code.
using Keys = std::vector<uint8_t>;

// A picture of width x height cells that all show c.
std::string uniform(char c, int width, int height) {
    // A width of 0 gives bare newlines, which is how a blank page looks once trailing blanks are
    // dropped: uniform(' ', 0, 25) is 25 empty rows.
    std::string picture;
    for (int row = 0; row < height; ++row) {
        picture += std::string(width, c) + "\n";
    }
    return picture;
}

// Queues one key per byte, so an extended key takes two entries: {0, kHome} is the 0 prefix
// followed by the scan code.
void play(ScriptedConsole &console, const Keys &keys) {
    for (const uint8_t code : keys) {
        console.key(code);
    }
}

// The full-screen listing that ^W opens, with its page number.
const char *const kFullScreenPage1 =
    R"(┌──────────────────────────────────────────────────────────────────────────────┐
│123456789-123456789-123456789-123456789-                                      │
│                                                                              │
│Mail System                                                                   │
│-----------                                                                   │
│Messages Received:  3                                                         │
│From          Date      Time                                                  │
│----         ------     ----                                                  │
│Tovo         1/24/83    0935                                                  │
│Reb          1/23/83    1547                                                  │
│Ulo          1/23/83    1117                                                  │
│Enter characters and use the cursor keys.                                     │
│Also try ^T, ^Y and ^W.                                                       │
│                                                                              │
│                                                                              │
│ Have fun!                                                                    │
│                                                                              │
│                                                                              │
│          Page 1                                                              │
│                                                                              │
│                                                                              │
│                                                                              │
│                                                                              │
│                                                                              │
└──────────────────────────────────────────────────────────────────────────────┘
)";

} // namespace

// The steps build on each other in one run, so a changed step shifts the expected row and cursor
// of those after it. The interior's column 1, row 1 is screen cell (3, 3), hence 0x0303 after
// Home. "Hi" moves the cursor to 0x0305, "AB" to 0x0307, the line glyph to 0x0308 and 'x', which
// replaces the '3' now under the cursor, to 0x0309.
TEST_F(DemoTest, TypingOverwritesAndInsAndInsertsWithTheirCursorShapes) {
    static const struct {
        const char *what;
        Keys keys;
        const char *first_row;
        Shape shape;
        uint16_t cursor;
    } kSteps[] = {
        {"Home from outside the interior", {0, kHome}, kRuler, kOverwriteShape, 0x0303},
        {"overwrite",
         {'H', 'i'},
         "Hi3456789-123456789-123456789-123456789-\n",
         kOverwriteShape,
         0x0305},
        {"Ins shows the insert shape at once",
         {0, kIns},
         "Hi3456789-123456789-123456789-123456789-\n",
         kInsertShape,
         0x0305},
        {"insert pushes the line right",
         {'A', 'B'},
         "HiAB3456789-123456789-123456789-123456789-\n",
         kInsertShape,
         0x0307},
        {"a code above 0x7F is inserted as its glyph",
         {0xC4},
         "HiAB─3456789-123456789-123456789-123456789-\n",
         kInsertShape,
         0x0308},
        {"Ins again is overwrite",
         {0, kIns},
         "HiAB─3456789-123456789-123456789-123456789-\n",
         kOverwriteShape,
         0x0308},
        {"overwrite after insert",
         {'x'},
         "HiAB─x456789-123456789-123456789-123456789-\n",
         kOverwriteShape,
         0x0309},
    };
    // A stale insert mode from before the run is reset by the start-up.
    insert_mode = -1;
    // The start-up consumes these presses. With fewer, the first keys of the test would be spent
    // on the reminder or the tour instead of reaching the key loop.
    console.presses(kStartupWaits);
    for (const auto &step : kSteps) {
        play(console, step.keys);
        // The checks are only queued here and run later, inside run(), between the keys. Capturing
        // step by reference works because the table is static.
        console.then([this, &step] {
            SCOPED_TRACE(step.what);
            EXPECT_EQ(glyphs(kFirstRow), step.first_row);
            EXPECT_EQ(attrs(kFirstRow), std::string(64, 'e') + "\n");
            EXPECT_EQ(shape(), step.shape);
            EXPECT_EQ(cursor_word(), step.cursor);
        });
    }
    // Esc ends the key loop. Without it the demo would ask for a key beyond the script, and run()
    // would fail the test and return -1.
    console.key(kEsc);
    EXPECT_EQ(run(), 0);
    EXPECT_TRUE(console.finished());
    EXPECT_EQ(console.bells(), 0);
    EXPECT_EQ(console.printed(), "");
}

// Window column c is screen column c + 2, so column -3 is screen column -1, stored as 0xFF. "abc"
// advances the cursor to column 0, on the left border at 0x0302, without writing anything, and 'd'
// brings it to column 1. The cursor stays hidden as long as it is outside the interior. Enter does
// not change the row here: the high byte stays 3.
TEST_F(DemoTest, EnterKeepsTheTourOffset) {
    static const struct {
        const char *what;
        const char *keys;
        const char *first_row;
        Shape shape;
        uint16_t cursor;
    } kSteps[] = {
        // Column 1 - 4 = -3: one column left of the screen, as a byte.
        {"Enter", "\r", kRuler, kHiddenShape, 0x03FF},
        {"three characters dropped", "abc", kRuler, kHiddenShape, 0x0302},
        {"the fourth brings the cursor to column 1", "d", kRuler, kOverwriteShape, 0x0303},
        {"the fifth is written at column 1", "e", "e23456789-123456789-123456789-123456789-\n",
         kOverwriteShape, 0x0304},
    };
    // Home brings the cursor to column 1, row 1, so that Enter starts from a known place; it does
    // not clear the offset left by the tour.
    console.presses(kStartupWaits).extended(kHome);
    for (const auto &step : kSteps) {
        console.type(step.keys).then([this, &step] {
            SCOPED_TRACE(step.what);
            EXPECT_EQ(glyphs(kFirstRow), step.first_row);
            EXPECT_EQ(shape(), step.shape);
            EXPECT_EQ(cursor_word(), step.cursor);
        });
    }
    console.key(kEsc);
    EXPECT_EQ(run(), 0);
    EXPECT_TRUE(console.finished());
}

// The tour's offset of 4 shows in two of the pictures. ^T at column 4 leaves three cells of "Mail
// System", and they show its characters 5 to 7, " Sy". ^Y pulls the lower rows up and also 4
// columns left, so "Messages Received:" becomes "ages Received:", while the two rows above the
// cursor keep their text. Del moves the ruler by its one deleted character only.
TEST_F(DemoTest, EditingKeys) {
    static const struct {
        const char *what;
        Keys keys; // after Home
        ScreenRect rect;
        const char *picture;
        uint16_t cursor;
    } kCases[] = {
        {"Del at column 1 closes the ruler up",
         {0, kDel},
         {3, 3, 64, 1},
         "23456789-123456789-123456789-123456789-\n",
         0x0303},
        {"^T at column 4 of row 3 keeps ' Sy'",
         {0, kDown, 0, kDown, 0, kRight, 0, kRight, 0, kRight, kCtrlT},
         {3, 5, 64, 1},
         " Sy\n",
         0x0506},
        {"^Y on row 3 pulls the rows below up",
         {0, kDown, 0, kDown, kCtrlY},
         kListingInterior,
         R"(123456789-123456789-123456789-123456789-

-------
ages Received:  3
          Date      Time
         ------     ----
         1/24/83    0935
         1/23/83    1547
         1/23/83    1117
r characters and use the cursor keys.
 try ^T, ^Y and ^W.


e fun!




)",
         0x0503},
    };
    // Each case gets its own script and a fresh run of the demo, so the edits of one case do not
    // add to the next.
    for (const auto &c : kCases) {
        SCOPED_TRACE(c.what);
        ScriptedConsole script;
        script.presses(kStartupWaits).extended(kHome);
        play(script, c.keys);
        script
            .then([this, &c] {
                EXPECT_EQ(glyphs(c.rect), c.picture);
                // Blanks left by the edits are in the window's attribute.
                EXPECT_EQ(attrs(kListingInterior), uniform('e', 64, 18));
                EXPECT_EQ(shape(), kOverwriteShape);
                EXPECT_EQ(cursor_word(), c.cursor);
            })
            .key(kEsc);
        EXPECT_EQ(run(script), 0);
        EXPECT_TRUE(script.finished());
        EXPECT_EQ(script.bells(), 0);
    }
}

TEST_F(DemoTest, OtherExtendedKeysRingTheBellAndChangeNothing) {
    static const struct {
        const char *what;
        uint8_t scan;
    } kCases[] = {{"F1", kF1}, {"PgUp", kPgUp}, {"PgDn", kPgDn}};
    // Filled by a callback during the run and compared by later ones, so it has to be a local that
    // outlives run().
    DisplaySnapshot before;
    console.presses(kStartupWaits).extended(kHome).then([this, &before] {
        before = snapshot(display);
    });
    int bells = 0;
    for (const auto &c : kCases) {
        // The init-capture is evaluated while the script is being built, which gives the three
        // callbacks 1, 2 and 3. Capturing bells by reference would make each of them see the final
        // 3.
        console.extended(c.scan).then([this, &c, &before, expected = ++bells] {
            SCOPED_TRACE(c.what);
            EXPECT_EQ(console.bells(), expected);
            // Cells, cursors and cursor shape alike.
            EXPECT_TRUE(snapshot(display) == before);
        });
    }
    console.key(kEsc);
    EXPECT_EQ(run(), 0);
    EXPECT_TRUE(console.finished());
    EXPECT_EQ(console.console_output(), "");
}

// The full-screen window has its interior at (1, 1), so the cursor word becomes 0x0101. It is read
// from the page in scr_page, which has to follow the page being shown. The rectangle {1, 18, 78,
// 1} is the one row that holds the page number.
TEST_F(DemoTest, CtrlWMovesTheListingToTheOtherPage) {
    console.presses(kStartupWaits)
        .extended(kIns) // insert mode survives the page switch
        .key(kCtrlW)
        .then([this] {
            EXPECT_EQ(display.active_page(), 1);
            EXPECT_EQ(scr_page, 1);
            EXPECT_EQ(glyphs(), kFullScreenPage1);
            EXPECT_EQ(attr_picture(display, 1, kAttrLegend, {0, 0, 80, 1}),
                      std::string(80, 'f') + "\n");
            EXPECT_EQ(attr_picture(display, 1, kAttrLegend, {1, 1, 78, 23}), uniform('e', 78, 23));
            // The listing's old page is as before the demo.
            EXPECT_EQ(glyph_picture(display, 0), uniform(' ', 0, 25));
            EXPECT_EQ(attr_picture(display, 0, kAttrLegend), uniform(' ', 0, 25));
            EXPECT_EQ(cursor_word(), 0x0101);
            EXPECT_EQ(shape(), kInsertShape);
        })
        .key(kCtrlW)
        .then([this] {
            EXPECT_EQ(display.active_page(), 0);
            EXPECT_EQ(glyphs({1, 18, 78, 1}), "          Page 0\n");
            EXPECT_EQ(glyph_picture(display, 1), uniform(' ', 0, 25));
            EXPECT_EQ(cursor_word(), 0x0101);
        })
        .key(kEsc);
    EXPECT_EQ(run(), 0);
    EXPECT_TRUE(console.finished());
    // Two switches lead back to page 0, and Esc then closes the window there, which leaves the
    // page blank again.
    EXPECT_EQ(display.active_page(), 0);
    EXPECT_EQ(glyph_picture(display, 0), uniform(' ', 0, 25));
}

// Both pages get a pattern and different cursor positions, so text or a cursor left behind, or
// restored to the wrong page, would show. Three ^W go from page 0 to 1, 0 and 1.
TEST_F(DemoTest, EscAfterAnOddNumberOfCtrlWStaysOnPageOne) {
    fill_pattern(display, 0);
    fill_pattern(display, 1);
    int10_set_cursor_pos(9, 3, 0);
    int10_set_cursor_pos(5, 7, 1);
    const DisplaySnapshot before = snapshot(display);
    console.presses(kStartupWaits).key(kCtrlW).key(kCtrlW).key(kCtrlW).key(kEsc);
    EXPECT_EQ(run(), 0);
    EXPECT_TRUE(console.finished());
    EXPECT_EQ(display.active_page(), 1);
    // Every page with its cells and its cursor as before the demo.
    EXPECT_TRUE(snapshot(display).cells == before.cells);
    // Cursors are checked page by page, since the snapshot comparison above covers only the cells.
    for (int page = 0; page < 2; ++page) {
        SCOPED_TRACE(page);
        EXPECT_EQ(display.cursor_col(page), page == 0 ? 9 : 5);
        EXPECT_EQ(display.cursor_row(page), page == 0 ? 3 : 7);
    }
}

// Allocations 1 to 4 serve the start-up, so the fifth, the first one for the reopened listing,
// fails. The script has no Esc because the run has to end by itself with status 1.
TEST_F(DemoTest, FailingReopenOnCtrlWEndsTheRun) {
    // Two allocations for each of the listing and the reminder.
    ShortMemory memory(5);
    console.presses(kStartupWaits).key(kCtrlW);
    EXPECT_EQ(run(), 1);
    EXPECT_TRUE(console.finished());
    EXPECT_EQ(console.printed(), "\n--- Error opening first window\n");
    // Counts the blocks still held before memory goes out of scope, because its destructor would
    // free any leftovers and hide them.
    EXPECT_EQ(ShortMemory::live_blocks(), 0);
    // The old listing was closed and the page switched before the open.
    EXPECT_EQ(display.active_page(), 1);
    EXPECT_EQ(glyph_picture(display, 0), uniform(' ', 0, 25));
    EXPECT_EQ(glyph_picture(display, 1), uniform(' ', 0, 25));
}

class GraphicsModeDemoTest : public DemoTest {
  protected:
    // Mode 4 is a graphics mode, and the display still has 80 x 25 cells, so the fixture's
    // rectangles keep their meaning.
    GraphicsModeDemoTest() : DemoTest(4) {}
};

TEST_F(GraphicsModeDemoTest, UsesTheGraphicsAttributesAndStaysOnPageZero) {
    // This check is queued ahead of any key press, so it runs while the reminder still covers the
    // listing. The rectangle starts at the listing's frame corner, and its 66 columns are the 64
    // of the interior plus both borders.
    console
        .then([this] {
            // The listing window and the reminder over it.
            EXPECT_EQ(attrs({2, 2, 66, 6}),
                      R"(ffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff
fggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggf
fggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggf
fggggggggggggffffffffffffffffffffffffffffffffggggggggggggggggggggf
fggggggggggggfaaaaaaaaaaaaaaaaaaaaaaaaaaaaaafggggggggggggggggggggf
fggggggggggggffffffffffffffffffffffffffffffffggggggggggggggggggggf
)");
        })
        .presses(kStartupWaits);
    for (int i = 0; i < 2; ++i) {
        // i is captured by value because the loop has ended by the time the callback runs.
        console.key(kCtrlW).then([this, i] {
            SCOPED_TRACE(i == 0 ? "first ^W" : "second ^W");
            EXPECT_EQ(display.active_page(), 0);
            EXPECT_EQ(glyphs({1, 18, 78, 1}), "          Page 0\n");
            EXPECT_EQ(attrs({1, 1, 78, 23}), uniform('g', 78, 23));
        });
    }
    console.key(kEsc);
    EXPECT_EQ(run(), 0);
    EXPECT_TRUE(console.finished());
}

// An edit has to hide the cursor in its first recorded call and set the final shape in its last,
// so that nothing is drawn while the cursor is visible. Ins and Right set one shape and never hide
// it; for Right it is the same 10,11 as before.
TEST_F(DemoTest, EditsHideTheCursorWhileTheyDraw) {
    static const struct {
        const char *what;
        Keys keys;                       // from (1, 1) in overwrite mode
        bool edits;                      // hidden before the first call, shown by the last
        std::vector<std::string> shapes; // every cursor shape set, in order
    } kCases[] = {
        {"typing", {'x'}, true, {"cursor_type 15,14", "cursor_type 10,11"}},
        {"Del", {0, kDel}, true, {"cursor_type 15,14", "cursor_type 10,11"}},
        {"^T", {kCtrlT}, true, {"cursor_type 15,14", "cursor_type 10,11"}},
        {"^Y", {kCtrlY}, true, {"cursor_type 15,14", "cursor_type 10,11"}},
        {"Ins", {0, kIns}, false, {"cursor_type 0,11"}},
        {"Right", {0, kRight}, false, {"cursor_type 10,11"}},
    };
    // Takes the place of the display that SetUp installed and records the calls made by the demo.
    RecordingProvider recorder(display);
    recorder.install();
    for (const auto &c : kCases) {
        SCOPED_TRACE(c.what);
        ScriptedConsole script;
        // Throws away the calls recorded during the start-up and Home, so that the later take()
        // returns only those of the keys under test.
        script.presses(kStartupWaits).extended(kHome).then([&recorder] { recorder.take(); });
        play(script, c.keys);
        script
            .then([&recorder, &c] {
                const std::vector<std::string> calls = recorder.take();
                // Keeps the shape calls in order, so an extra hide or show in the middle of an
                // edit fails the comparison too.
                std::vector<std::string> shapes;
                for (const std::string &call : calls) {
                    if (call.starts_with("cursor_type")) {
                        shapes.push_back(call);
                    }
                }
                EXPECT_EQ(shapes, c.shapes);
                ASSERT_FALSE(calls.empty());
                if (c.edits) {
                    EXPECT_EQ(calls.front(), "cursor_type 15,14");
                }
                // Compared with the full list of calls, not the filtered one: a write or cursor
                // move after the final shape would fail here.
                EXPECT_EQ(calls.back(), c.shapes.back());
            })
            .key(kEsc);
        EXPECT_EQ(run(script), 0);
        EXPECT_TRUE(script.finished());
    }
}
