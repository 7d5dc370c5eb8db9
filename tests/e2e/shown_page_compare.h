// Compares what a terminal emulator shows with a display's shown page as
// the front end must draw it for the terminal's type in UTF-8 (the page as
// the terminal must show it, tests/support), and the bells rung.
#ifndef TEXTWIN_TESTS_E2E_SHOWN_PAGE_COMPARE_H
#define TEXTWIN_TESTS_E2E_SHOWN_PAGE_COMPARE_H

#include <string>

#include "pty_terminal.h"
#include "shown_page.h"

// Empty when the terminal shows page exactly; otherwise the first
// difference. A terminal at least as large as the page shows it at its top
// left with blanks around it. A smaller one shows some part of it that
// holds the cursor, with the status line that names that part on its last
// row; any part that matches is taken. extra_bells: bells the terminal rang
// on its own (for characters it dropped), on top of page.bells.
std::string terminal_mismatch(const PtyTerminal &term, const ShownPage &page, int extra_bells = 0);

#endif
