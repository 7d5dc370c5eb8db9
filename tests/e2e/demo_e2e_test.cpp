// textwin-demo end to end: the real program behind a pseudo-terminal, keys
// typed as a terminal sends them, and what a user's terminal would show.
#include <signal.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "demo_screens.h"
#include "pty_terminal.h"
#include "terminal/cell_style.h"

using namespace textwin;
using namespace textwin::detail;

namespace {

// The first step of the tour, right after the reminder has closed: offset
// -4, the ruler in place, every later line four columns further right.
const char *const kTourStart = R"(

  ┌────────────────────────────────────────────────────────────────┐
  │123456789-123456789-123456789-123456789-                        │
  │                                                                │
  │    Mail System                                                 │
  │    -----------                                                 │
  │    Messages Received:  3                                       │
  │    From          Date      Time                                │
  │    ----         ------     ----                                │
  │    Tovo         1/24/83    0935                                │
  │    Reb          1/23/83    1547                                │
  │    Ulo          1/23/83    1117                                │
  │    Enter characters and use the cursor keys.                   │
  │    Also try ^T, ^Y and ^W.                                     │
  │                                                                │
  │                                                                │
  │     Have fun!                                                  │
  │                                                                │
  │                                                                │
  │                                                                │
  └────────────────────────────────────────────────────────────────┘



)";

// The last step of the tour, offset 4: the ruler in place, every later line
// four columns short.
const char *const kTourEnd = R"(

  ┌────────────────────────────────────────────────────────────────┐
  │123456789-123456789-123456789-123456789-                        │
  │                                                                │
  │ System                                                         │
  │-------                                                         │
  │ages Received:  3                                               │
  │          Date      Time                                        │
  │         ------     ----                                        │
  │         1/24/83    0935                                        │
  │         1/23/83    1547                                        │
  │         1/23/83    1117                                        │
  │r characters and use the cursor keys.                           │
  │ try ^T, ^Y and ^W.                                             │
  │                                                                │
  │                                                                │
  │e fun!                                                          │
  │                                                                │
  │                                                                │
  │                                                                │
  └────────────────────────────────────────────────────────────────┘



)";

// The keys the program waits for before its key loop: two for the
// reminder, nine for the tour.
constexpr int kStartupKeys = 11;

enum class Look { kHidden, kUnderline, kBlock };

std::string trimmed(std::string text) {
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

// The number of characters in UTF-8 text.
size_t width(const std::string &text) {
    size_t count = 0;
    for (const char c : text) {
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    }
    return count;
}

// A row of the listing window (columns 2 to 67) with text in its interior.
std::string listing_row(const std::string &text) {
    return "  │" + text + std::string(64 - width(text), ' ') + "│";
}

// A row of the full-screen listing that ^W opens.
std::string full_screen_row(const std::string &text) {
    return "│" + text + std::string(78 - width(text), ' ') + "│";
}

class DemoE2eTest : public ::testing::Test {
  protected:
    // Starts the program and waits for its first screen, so that the
    // terminal is set up before anything is typed.
    void start() {
        term_ = std::make_unique<PtyTerminal>(std::vector<std::string>{TEXTWIN_DEMO_PROGRAM});
        ASSERT_TRUE(term().wait_for([&] {
            return picture() == kFirstScreen && cursor_is(43, 6, Look::kUnderline);
        })) << term().screen_dump();
    }

    // Types the startup keys and waits for the end of the tour.
    void through_the_tour() {
        term().type(std::string(kStartupKeys, ' '));
        ASSERT_TRUE(term().wait_for([&] {
            return picture() == kTourEnd && cursor_is(0, 0, Look::kHidden);
        })) << term().screen_dump();
    }

    PtyTerminal &term() { return *term_; }

    // The screen, one line per row, blanks at the ends of rows left off.
    std::string picture() const {
        std::string text;
        for (int row = 0; row < term_->rows(); ++row) {
            text += trimmed(term_->row_text(row)) + "\n";
        }
        return text;
    }

    // The cursor in look, and for a shown one at (col, row).
    bool cursor_is(int col, int row, Look look) const {
        if (look == Look::kHidden) {
            return !term_->cursor_visible();
        }
        const auto shape = look == Look::kBlock ? PtyTerminal::CursorShape::kBlock
                                                : PtyTerminal::CursorShape::kUnderline;
        return term_->cursor_visible() && term_->cursor_shape() == shape &&
               term_->cursor_col() == col && term_->cursor_row() == row;
    }

    // Esc alone ends the program with status 0 and the terminal given back.
    void escape_ends_the_program() {
        term().type("\x1b");
        const auto status = term().wait_for_exit();
        ASSERT_TRUE(status.has_value()) << term().screen_dump();
        EXPECT_TRUE(status->exited);
        EXPECT_EQ(status->code, 0);
        EXPECT_FALSE(term().alternate_screen());
        EXPECT_TRUE(term().cursor_visible());
    }

    std::unique_ptr<PtyTerminal> term_;
};

TEST_F(DemoE2eTest, FirstScreenThenTheReminderGoesAndTheTourStarts) {
    start();
    EXPECT_TRUE(term().alternate_screen());
    static const struct {
        const char *what;
        int col, row;
        uint8_t attribute;
    } kColours[] = {
        {"screen outside the windows", 0, 0, 0x07},
        {"listing frame", 2, 2, 0x02},
        {"listing interior", 3, 3, 0x0E},
        {"reminder frame", 15, 5, 0x02},
        {"reminder text", 17, 6, 0x0E},
    };
    for (const auto &c : kColours) {
        SCOPED_TRACE(c.what);
        const CellStyle style = cell_style(c.attribute, ColorTier::k256, true, false);
        EXPECT_EQ(term().cell(c.col, c.row).foreground.index, style.foreground);
        EXPECT_EQ(term().cell(c.col, c.row).background.index, style.background);
    }

    term().type(" ");
    const std::string blanked = listing_row("----------- │                              │");
    ASSERT_TRUE(term().wait_for([&] { return trimmed(term().row_text(6)) == blanked; }))
        << term().screen_dump();
    EXPECT_EQ(trimmed(term().row_text(5)),
              listing_row("Mail System ┌──────────────────────────────┐"))
        << "the frame stays";

    term().type(" ");
    EXPECT_TRUE(term().wait_for([&] {
        return picture() == kTourStart && cursor_is(7, 18, Look::kUnderline);
    })) << term().screen_dump();
}

TEST_F(DemoE2eTest, KeysActAsTheTerminalSendsThem) {
    start();
    through_the_tour();
    static const struct {
        const char *what;
        const char *bytes;
        int row;              // a screen row the key changes, or shows unchanged
        std::string expected; // that row, blanks at its end left off
        int cursor_col, cursor_row;
        Look look;
        int bells;
    } kSteps[] = {
        {"Home", "\x1b[H", 3, listing_row("123456789-123456789-123456789-123456789-"), 3, 3,
         Look::kUnderline, 0},
        {"Enter with offset 4: the cursor left of the interior", "\r", 3,
         listing_row("123456789-123456789-123456789-123456789-"), 0, 0, Look::kHidden, 0},
        {"four characters dropped, the fifth at column 1", "abcde", 3,
         listing_row("e23456789-123456789-123456789-123456789-"), 4, 3, Look::kUnderline, 0},
        {"Right", "\x1b[C", 3, listing_row("e23456789-123456789-123456789-123456789-"), 5, 3,
         Look::kUnderline, 0},
        {"Ins: the insert shape", "\x1b[2~", 3,
         listing_row("e23456789-123456789-123456789-123456789-"), 5, 3, Look::kBlock, 0},
        {"typing inserts", "X", 3, listing_row("e2X3456789-123456789-123456789-123456789-"), 6, 3,
         Look::kBlock, 0},
        {"Del", "\x1b[3~", 3, listing_row("e2X456789-123456789-123456789-123456789-"), 6, 3,
         Look::kBlock, 0},
        {"Down", "\x1b[B", 4, listing_row(""), 6, 4, Look::kBlock, 0},
        {"Left", "\x1b[D", 4, listing_row(""), 5, 4, Look::kBlock, 0},
        {"Up", "\x1b[A", 3, listing_row("e2X456789-123456789-123456789-123456789-"), 5, 3,
         Look::kBlock, 0},
        {"^T erases to the end of the line", "\x14", 3, listing_row("e2"), 5, 3, Look::kBlock, 0},
        {"^Y deletes the line: the lines below move up", "\x19", 4, listing_row(" System"), 5, 3,
         Look::kBlock, 0},
        {"F1 rings the bell", "\x1bOP", 4, listing_row(" System"), 5, 3, Look::kBlock, 1},
        {"PgUp rings the bell", "\x1b[5~", 4, listing_row(" System"), 5, 3, Look::kBlock, 2},
        {"PgDn rings the bell", "\x1b[6~", 4, listing_row(" System"), 5, 3, Look::kBlock, 3},
        {"^W: page 1, the listing full-screen", "\x17", 18, full_screen_row("          Page 1"), 1,
         1, Look::kBlock, 3},
        {"typing on page 1", "Z", 1, full_screen_row("Z123456789-123456789-123456789-123456789-"),
         2, 1, Look::kBlock, 3},
        {"^W: back to page 0", "\x17", 18, full_screen_row("          Page 0"), 1, 1, Look::kBlock,
         3},
        {"^W: page 1 again", "\x17", 18, full_screen_row("          Page 1"), 1, 1, Look::kBlock,
         3},
    };
    for (const auto &step : kSteps) {
        SCOPED_TRACE(step.what);
        term().type(step.bytes);
        EXPECT_TRUE(term().wait_for([&] {
            return trimmed(term().row_text(step.row)) == step.expected &&
                   cursor_is(step.cursor_col, step.cursor_row, step.look) &&
                   term().bells() == step.bells;
        })) << term().screen_dump()
            << "bells " << term().bells();
    }
    EXPECT_EQ(trimmed(term().row_text(1)),
              full_screen_row("123456789-123456789-123456789-123456789-"))
        << "page 1 had its earlier cells back when its window closed";
    escape_ends_the_program();
}

// Some terminals (those built on libvterm) keep the cursor's visibility with
// the position that ncurses saves around a scroll region and restore it on
// leaving the alternate screen: a scroll drawn with the cursor hidden must
// not leave it hidden once the program has given the terminal back.
TEST_F(DemoE2eTest, TheCursorIsShownAfterAScrollDrawnWithItHidden) {
    static const struct {
        const char *what;
        int signal_number; // 0: Esc
        bool exited;
        int code;
    } kEndings[] = {
        {"Esc", 0, true, 0},
        {"SIGTERM", SIGTERM, false, 0},
    };
    for (const auto &ending : kEndings) {
        SCOPED_TRACE(ending.what);
        start();
        through_the_tour();
        term().type("\x1b[H");
        term().type("\x1b[2~");
        ASSERT_TRUE(term().wait_for([&] { return cursor_is(3, 3, Look::kBlock); }))
            << term().screen_dump();
        // In insert mode Ctrl-J splits the line and moves the lines below
        // down; Enter, drawn in the same update, takes the cursor left of the
        // interior, where it is hidden.
        term().type("\n\r");
        ASSERT_TRUE(term().wait_for([&] {
            return trimmed(term().row_text(4)) ==
                       listing_row("123456789-123456789-123456789-123456789-") &&
                   trimmed(term().row_text(6)) == listing_row(" System") &&
                   cursor_is(0, 0, Look::kHidden);
        })) << term().screen_dump();
        if (ending.signal_number == 0) {
            term().type("\x1b");
        } else {
            term().send_signal(ending.signal_number);
        }
        const auto status = term().wait_for_exit();
        ASSERT_TRUE(status.has_value()) << term().screen_dump();
        EXPECT_EQ(status->exited, ending.exited);
        EXPECT_EQ(status->exited ? status->code : status->signal,
                  ending.exited ? ending.code : ending.signal_number);
        EXPECT_FALSE(term().alternate_screen());
        EXPECT_TRUE(term().cursor_visible());
    }
}

} // namespace
