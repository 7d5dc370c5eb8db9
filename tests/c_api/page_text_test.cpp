// A page as UTF-8 text through the video services: the same text as
// page_text, the caller's size of the page, the cursor put back, and
// buffers of every small size.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display_fixture.h"
#include <textwin/page_dump.h>
#include <textwin/screen.h>
#include <textwin/simulated_display.h>

using namespace textwin;

namespace {

std::string page_text_of(int16_t columns, int16_t rows) {
    const size_t needed = scr_page_text_utf8(columns, rows, nullptr, 0);
    std::string text(needed + 1, '#');
    EXPECT_EQ(scr_page_text_utf8(columns, rows, text.data(), text.size()), needed);
    text.resize(needed);
    return text;
}

TEST(PageTextUtf8, GivesWhatPageTextGivesOnEveryPageAndTheCursorStays) {
    SimulatedDisplay display(3, 20, 6);
    display.install();
    for (int page = 0; page < 4; ++page) {
        SCOPED_TRACE(page);
        fill_pattern(display, page);
        display.set_cell(page, 0, 0, 0x0700); // NUL shows as a space
        ASSERT_EQ(scr_select_page(static_cast<int16_t>(page)), page);
        int10_set_cursor_pos(7, 3, static_cast<int16_t>(page));
        EXPECT_EQ(page_text_of(20, 6), page_text(display, page));
        EXPECT_EQ(display.cursor_col(page), 7);
        EXPECT_EQ(display.cursor_row(page), 3);
    }
    scr_select_page(0);
}

TEST(PageTextUtf8, TheCallerNamesThePageSize) {
    SimulatedDisplay display(3, 4, 3);
    display.install();
    scr_page = 0;
    display.set_cell(0, 0, 0, 0x07C9);
    display.set_cell(0, 1, 0, 0x07CD);
    static const struct {
        const char *what;
        int16_t columns, rows;
        std::string text;
    } cases[] = {
        {"the whole page", 4, 3, "\xE2\x95\x94\xE2\x95\x90  \n    \n    \n"},
        {"the top-left corner", 2, 1, "\xE2\x95\x94\xE2\x95\x90\n"},
        {"nothing", 0, 3, "\n\n\n"},
        {"no rows", 4, 0, ""},
        {"negative sizes read nothing", -5, -1, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(page_text_of(c.columns, c.rows), c.text);
    }
}

// A size past 256 is taken as 256: positions are bytes, and a wider read
// would only show the same cells again.
TEST(PageTextUtf8, SizesPast256AreTakenAs256) {
    SimulatedDisplay display(3, 256, 2);
    display.install();
    scr_page = 0;
    EXPECT_EQ(page_text_of(1000, 2), page_text_of(256, 2));
    EXPECT_EQ(page_text_of(1000, 2).size(), 2u * 257u);
}

TEST(PageTextUtf8, BuffersOfEverySmallSizeGetWholeGlyphsAndANul) {
    SimulatedDisplay display(3, 3, 2);
    display.install();
    scr_page = 0;
    display.set_cell(0, 0, 0, 0x0741);
    display.set_cell(0, 1, 0, 0x0782); // e acute, 2 bytes
    display.set_cell(0, 2, 0, 0x07C4); // a line, 3 bytes
    const std::string whole = "A\xC3\xA9\xE2\x94\x80\n   \n";
    const size_t glyph_ends[] = {0, 1, 3, 6, 7, 8, 9, 10, 11};
    for (size_t size = 0; size <= whole.size() + 2; ++size) {
        SCOPED_TRACE(size);
        size_t kept = 0;
        for (const size_t end : glyph_ends) {
            if (end < size) {
                kept = end;
            }
        }
        std::vector<char> buffer(size, '#');
        EXPECT_EQ(scr_page_text_utf8(3, 2, size > 0 ? buffer.data() : nullptr, size), whole.size());
        if (size > 0) {
            EXPECT_EQ(std::string(buffer.data()), whole.substr(0, kept));
        }
    }
}

} // namespace
