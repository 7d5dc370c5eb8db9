// The demo's start-up: the listing, the reminder over it, its removal, and
// the offset tour.
#include <functional>

#include "demo/common.h"
#include "demo_fixture.h"
#include "demo_screens.h"

using namespace textwin;

namespace {

// The listing window with the listing at offset 0, alone on the screen.
const char *const kListingScreen = R"(

  ┌────────────────────────────────────────────────────────────────┐
  │123456789-123456789-123456789-123456789-                        │
  │                                                                │
  │Mail System                                                     │
  │-----------                                                     │
  │Messages Received:  3                                           │
  │From          Date      Time                                    │
  │----         ------     ----                                    │
  │Tovo         1/24/83    0935                                    │
  │Reb          1/23/83    1547                                    │
  │Ulo          1/23/83    1117                                    │
  │Enter characters and use the cursor keys.                       │
  │Also try ^T, ^Y and ^W.                                         │
  │                                                                │
  │                                                                │
  │ Have fun!                                                      │
  │                                                                │
  │                                                                │
  │                                                                │
  └────────────────────────────────────────────────────────────────┘



)";

// The attributes that go with kListingScreen, f on the frame and e inside it. The newline right
// after the opening parenthesis is the empty row 0, so the frame starts on row 2 and the interior
// on row 3, column 3.
const char *const kListingAttrs = R"(

  ffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff
  feeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeef
  feeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeef
  feeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeef
  feeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeef
  feeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeef
  feeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeef
  feeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeef
  feeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeef
  feeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeef
  feeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeef
  feeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeef
  feeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeef
  feeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeef
  feeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeef
  feeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeef
  feeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeef
  feeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeef
  feeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeef
  ffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff



)";

// The reminder's frame rectangle.
constexpr ScreenRect kReminderFrame{15, 5, 32, 3};

// Forwards every video service to a display and runs a check just before
// the first scroll-up after it is armed, to see the screen at a moment
// between two key waits.
class BeforeScrollUp {
  public:
    // Registers its own address as the provider's context, so the object has to stay in place
    // while the program under test makes video calls.
    BeforeScrollUp(SimulatedDisplay &display, std::function<void()> check)
        : display_(display), check_(std::move(check)) {
        int10_set_provider(&provide, this);
    }
    void arm() { armed_ = true; }
    bool fired() const { return fired_; }

  private:
    static void provide(VideoRegisters *regs, void *context) {
        auto *self = static_cast<BeforeScrollUp *>(context);
        // The service number is the high byte of ax. Other services, and scroll-ups while unarmed,
        // go straight to the display.
        if (self->armed_ && (regs->ax >> 8) == INT10_SCROLL_UP) {
            // Disarmed before the check runs, so that the check runs once however many scroll-ups
            // follow.
            self->armed_ = false;
            self->fired_ = true;
            // Runs ahead of the forwarding below, while the display still holds what the scroll is
            // about to change.
            self->check_();
        }
        self->display_.service(*regs);
    }

    SimulatedDisplay &display_;
    std::function<void()> check_;
    bool armed_ = false;
    bool fired_ = false;
};

} // namespace

TEST_F(DemoTest, FirstScreenShowsTheReminderOverTheListing) {
    // The lambdas are only queued here; each runs inside run(), at the wait its place in the
    // script leads to. The single press and the kStartupWaits - 1 after it add up to the
    // start-up's waits, and Esc comes after them.
    console
        .then([this] {
            EXPECT_EQ(glyphs(), kFirstScreen);
            EXPECT_EQ(attrs(kReminderFrame), R"(ffffffffffffffffffffffffffffffff
feeeeeeeeeeeeeeeeeeeeeeeeeeeeeef
ffffffffffffffffffffffffffffffff
)");
            // Behind the reminder's text; the listing's cursor is inside.
            EXPECT_EQ(cursor_word(), 0x062B);
            EXPECT_EQ(shape(), kOverwriteShape);
        })
        .presses(1)
        .then([this] {
            // Home and the line insert blank the only row; the frame stays.
            EXPECT_EQ(glyphs(kReminderFrame), R"(┌──────────────────────────────┐
│                              │
└──────────────────────────────┘
)");
            // Blanking the row changes its characters only: the interior keeps its attribute, so
            // this picture is the same as before the key.
            EXPECT_EQ(attrs(kReminderFrame), R"(ffffffffffffffffffffffffffffffff
feeeeeeeeeeeeeeeeeeeeeeeeeeeeeef
ffffffffffffffffffffffffffffffff
)");
            // Row 6, column 16: the first cell inside the frame, whose corner is at column 15, row
            // 5.
            EXPECT_EQ(cursor_word(), 0x0610);
        })
        .presses(kStartupWaits - 1)
        .key(kEsc);
    EXPECT_EQ(run(), 0);
    // A check still in the queue would mean that its expectations were never tried, so this guards
    // the ones above.
    EXPECT_TRUE(console.finished());
}

TEST_F(DemoTest, ClosingTheReminderBringsTheListingBack) {
    // The tour's first clear is the first scroll after the reminder closes.
    BeforeScrollUp tap(display, [this] {
        EXPECT_EQ(glyphs(), kListingScreen);
        EXPECT_EQ(attrs(), kListingAttrs);
        // Where the listing left it when the reminder opened: window (1, 16).
        EXPECT_EQ(cursor_word(), 0x1203);
    });
    // Arming is itself a step of the script, run at the second wait. Scroll-ups made before that
    // moment pass through without setting off the check.
    console.presses(1).then([&tap] { tap.arm(); }).presses(kStartupWaits - 1).key(kEsc);
    EXPECT_EQ(run(), 0);
    // Without a scroll-up after arming, the expectations in the tap would be skipped silently;
    // this makes that a failure.
    EXPECT_TRUE(tap.fired());
    EXPECT_TRUE(console.finished());
}

TEST_F(DemoTest, TourShiftsEveryLineButTheRuler) {
    // Static, and walked by reference below, because the queued lambdas keep &step and use it only
    // later, inside run(). The cursor column is 3 - offset: offset -4 gives 7, offset 3 gives 0,
    // and offset 4 gives -1, which shows as FF in the low byte while the row stays 0x12. From
    // offset 1 on the column lies left of the interior, and the shape expected is the hidden one.
    static const struct {
        const char *what;
        int offset;
        Shape shape;
        uint16_t cursor; // the window cursor (1 - offset, 16) on the screen
    } kSteps[] = {
        {"offset -4", -4, kOverwriteShape, 0x1207}, {"offset -3", -3, kOverwriteShape, 0x1206},
        {"offset -2", -2, kOverwriteShape, 0x1205}, {"offset -1", -1, kOverwriteShape, 0x1204},
        {"offset 0", 0, kOverwriteShape, 0x1203},   {"offset 1", 1, kHiddenShape, 0x1202},
        {"offset 2", 2, kHiddenShape, 0x1201},      {"offset 3", 3, kHiddenShape, 0x1200},
        {"offset 4", 4, kHiddenShape, 0x12FF},
    };
    // The first two waits belong to the reminder, so the tour's first stop is the third wait. With
    // one press for each of the nine steps, 11 keys come before Esc.
    console.presses(2);
    for (const auto &step : kSteps) {
        console
            .then([this, &step] {
                SCOPED_TRACE(step.what);
                // The ruler's row alone, the full 64 columns of the interior. It has to read the
                // same at each offset, and the blanks after its 40 characters are trimmed.
                EXPECT_EQ(glyphs({3, 3, 64, 1}), "123456789-123456789-123456789-123456789-\n");
                EXPECT_EQ(shape(), step.shape);
                EXPECT_EQ(cursor_word(), step.cursor);
                // Only at offset 0 do the shifted lines stand where kListingScreen has them, so
                // the whole screen is compared at this stop alone.
                if (step.offset == 0) {
                    EXPECT_EQ(glyphs(), kListingScreen);
                    EXPECT_EQ(attrs(), kListingAttrs);
                }
            })
            .presses(1);
    }
    console.key(kEsc);
    EXPECT_EQ(run(), 0);
    EXPECT_TRUE(console.finished());
}

TEST_F(DemoTest, TourAtTheOuterOffsets) {
    console.presses(2)
        .then([this] {
            // Offset -4, the first stop: the lines below the ruler stand four columns to the
            // right, with blanks before them.
            EXPECT_EQ(glyphs(kListingInterior), R"(123456789-123456789-123456789-123456789-

    Mail System
    -----------
    Messages Received:  3
    From          Date      Time
    ----         ------     ----
    Tovo         1/24/83    0935
    Reb          1/23/83    1547
    Ulo          1/23/83    1117
    Enter characters and use the cursor keys.
    Also try ^T, ^Y and ^W.


     Have fun!



)");
        })
        .presses(8)
        .then([this] {
            // Eight presses later, at offset 4, each line below the ruler has lost its first four
            // characters: "Messages" is left as "ages", and " Have fun!" with its leading blank as
            // "e fun!".
            EXPECT_EQ(glyphs(kListingInterior), R"(123456789-123456789-123456789-123456789-

 System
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



)");
            // The shift moves characters and not attributes, so the colours match those of the
            // listing at offset 0.
            EXPECT_EQ(attrs(), kListingAttrs);
        })
        .presses(1)
        .key(kEsc);
    EXPECT_EQ(run(), 0);
    EXPECT_TRUE(console.finished());
}

TEST_F(DemoTest, FailingOpensEndTheRunWithTheirMessage) {
    // Each window takes two blocks, so calls 1 and 2 fail the listing and calls 3 and 4 the
    // reminder. In the later cases the listing's two blocks are still live. A count of 2 when call
    // 4 fails also shows that the reminder's record, already allocated, was given back.
    static const struct {
        const char *what;
        int failing_call; // win_open takes the record, then the save buffer
        const char *message;
        const char *screen;
        int live_blocks;
    } kCases[] = {
        {"listing record", 1, "\n--- Error opening first window\n", "", 0},
        {"listing save buffer", 2, "\n--- Error opening first window\n", "", 0},
        {"reminder record", 3, "\n--- Error opening second window\n", kListingScreen, 2},
        {"reminder save buffer", 4, "\n--- Error opening second window\n", kListingScreen, 2},
    };
    for (const auto &c : kCases) {
        SCOPED_TRACE(c.what);
        // Each case gets a display of its own, and the snapshot is taken after install() and
        // before the run, so any difference found later comes from the run.
        SimulatedDisplay screen(3, 80, 25);
        screen.install();
        const DisplaySnapshot before = snapshot(screen);
        ShortMemory memory(c.failing_call);
        // The script is empty, so a demo that went on to read a key would meet OutOfKeys instead
        // of returning 1.
        ScriptedConsole no_keys;
        EXPECT_EQ(run(no_keys), 1);
        EXPECT_EQ(no_keys.printed(), c.message);
        EXPECT_EQ(ShortMemory::live_blocks(), c.live_blocks);
        // No live blocks marks the cases where the listing itself failed to open; there the screen
        // must equal the snapshot, and c.screen is not used.
        if (c.live_blocks == 0) {
            // Nothing drawn, the cursor shape included.
            EXPECT_TRUE(snapshot(screen) == before);
        } else {
            // The listing stays on the screen.
            EXPECT_EQ(glyph_picture(screen, 0), c.screen);
        }
    }
}
