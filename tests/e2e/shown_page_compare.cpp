/*
 * Compares the emulator's screen with the picture that terminal_picture() builds from the page and
 * the terminal's description, after checking the bells. A page that fits is compared once, as a
 * whole; for a smaller terminal each possible viewport is tried, and the first that matches is
 * accepted.
 */
#include "shown_page_compare.h"

#include <algorithm>
#include <map>

#include "terminal_picture.h"

using namespace textwin;
using namespace textwin::detail;

namespace {

// The description of term, read once; nullptr where there is none.
const TerminalCaps *caps_of(const std::string &term) {
    // Elements of a std::map stay in place when others are added, so the pointers returned remain
    // valid.
    static std::map<std::string, TerminalCaps> loaded;
    const auto found = loaded.find(term);
    if (found != loaded.end()) {
        return &found->second;
    }
    TerminalCaps caps;
    // A failed load is not stored, so the next call tries again.
    if (!load_terminal_caps(term.c_str(), -1, caps)) {
        return nullptr;
    }
    return &loaded.emplace(term, std::move(caps)).first->second;
}

} // namespace

std::string terminal_mismatch(const PtyTerminal &term, const ShownPage &page, int extra_bells) {
    if (term.bells() != page.bells + extra_bells) {
        return std::to_string(term.bells()) + " bells, expected " +
               std::to_string(page.bells + extra_bells);
    }
    const TerminalCaps *caps = caps_of(term.term_type());
    if (caps == nullptr) {
        return "no terminfo description for " + term.term_type();
    }
    const ShownScreen shown = term.screen().shown();
    if (term.columns() >= page.columns && term.rows() >= page.rows) {
        const Viewport whole{0, 0, page.columns, page.rows, false};
        return picture_mismatch(
            shown, terminal_picture(page, *caps, true, term.columns(), term.rows(), whole));
    }
    // Too small: the viewport leaves the last row to the status line.
    const int columns = std::min(term.columns(), page.columns);
    // For an 80 x 25 page on a 40 x 10 terminal this gives 40 columns and 9 rows, so left runs
    // from 0 to 40 and top from 0 to 16.
    const int rows = std::min(term.rows() - 1, page.rows);
    std::string first_mismatch;
    for (int top = 0; top + rows <= page.rows; ++top) {
        for (int left = 0; left + columns <= page.columns; ++left) {
            const Viewport view{left, top, columns, rows, true};
            const std::string status =
                hidden_part_message(view, page.columns, page.rows).substr(0, term.columns());
            // rfind from position 0 tests for a prefix only. A narrow terminal cuts the message,
            // so several viewports may pass, and a mismatch in one does not end the search.
            if (shown.row_text(term.rows() - 1).rfind(status, 0) != 0) {
                continue;
            }
            const std::string mismatch = picture_mismatch(
                shown, terminal_picture(page, *caps, true, term.columns(), term.rows(), view));
            if (mismatch.empty()) {
                return {};
            }
            // Only viewports that agree with the status line get here, so the difference reported
            // belongs to a part the terminal may really be showing.
            if (first_mismatch.empty()) {
                first_mismatch =
                    "showing " + std::to_string(left) + "," + std::to_string(top) + ": " + mismatch;
            }
        }
    }
    return first_mismatch.empty() ? "no status line naming a part of the display" : first_mismatch;
}
